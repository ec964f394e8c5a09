/*
 * Draws a curve in a focusable widget and lets the user save or copy it. One layout call serves
 * both the screen and the saved picture, and the tooltip is computed from the same rectangle,
 * metrics and data. Setting data refreshes the accessible texts and requests a repaint. Save as
 * builds a proposed name from the timetable's file, asks for a path and then emits `saved`.
 */
#include "RuleCurves.h"

#include "ChartPainting.h"
#include "PictureFile.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace {

void paintCurve(QPainter& painter, const QRectF& area, const windowlogic::CurveData& data)
{
    paintPicture(painter, windowlogic::curvePicture(deskRect(area), measureIn(QFontMetricsF(painter.font())), data));
}

} // namespace

RuleCurve::RuleCurve(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(200, 9 * fontMetrics().height());
    auto* save = new QAction(QString::fromUtf8("Сохранить как…"), this);
    save->setShortcut(QKeySequence::Save);
    // Limits the shortcut to the curve that has the focus. With the default window-wide context,
    // two curves in one window would make Ctrl+S ambiguous and neither action would trigger.
    save->setShortcutContext(Qt::WidgetShortcut);
    connect(save, &QAction::triggered, this, &RuleCurve::saveAs);
    auto* copy = new QAction(QString::fromUtf8(windowlogic::CopyValuesCaption), this);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    connect(copy, &QAction::triggered, this, &RuleCurve::copy);
    addActions({save, copy});
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

void RuleCurve::setData(windowlogic::CurveData data)
{
    data_ = std::move(data);
    // Reads data_, since the argument has just been moved from.
    setAccessibleName(QString::fromStdString(data_.title));
    setAccessibleDescription(QString::fromStdString(windowlogic::curveDescription(data_)));
    update();
}

bool RuleCurve::saveTo(const QString& path, QString& error) const
{
    return savePicture(path, size(), devicePixelRatioF(), font(), QString::fromStdString(data_.title),
                       [this](QPainter& painter, const QRectF& area) { paintCurve(painter, area, data_); }, error);
}

void RuleCurve::saveAs()
{
    // "рейсы.mexico" proposes "рейсы-экипажи.png" beside it; an unsaved timetable "расписание-экипажи.png".
    const QString file = timetableFile_ ? timetableFile_() : QString();
    // completeBaseName drops only the last suffix, so "a.b.mexico" gives "a.b". With no file name
    // the curve's name gets an empty base and is proposed without a directory.
    const QFileInfo info(file);
    const QString name = QString::fromStdString(windowlogic::curveFileName(data_, file.isEmpty() ? std::string() : info.completeBaseName().toStdString()));
    const QString path = askAndSavePicture(this, QString::fromStdString(data_.title), file.isEmpty() ? name : info.dir().filePath(name),
                                           [this](const QString& path, QString& error) { return saveTo(path, error); });
    // An empty path means there is no file to announce, so listeners get no signal.
    if (!path.isEmpty())
        emit saved(path);
}

void RuleCurve::copy()
{
    QApplication::clipboard()->setText(QString::fromStdString(windowlogic::curveTable(data_)));
}

void RuleCurve::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintCurve(painter, rect(), data_);
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        // The half-pixel inset keeps the one-pixel frame inside the widget: at a width of 100 its
        // lines run at 0.5 and 99.5, where a line on the edge itself would be partly clipped.
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

bool RuleCurve::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        QToolTip::showText(help->globalPos(),
                           QString::fromStdString(windowlogic::curveTip(deskRect(rect()), measureIn(QFontMetricsF(font())), data_,
                                                                        deskPoint(help->pos()))),
                           this);
        return true;
    }
    return QWidget::event(event);
}
