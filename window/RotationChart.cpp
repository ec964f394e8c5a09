/*
 * Shows rotation data in a window of its own and draws the same chart for print and files. The
 * picture is laid out afresh from the data, area and font metrics at each painting, and the
 * tooltip lookup uses the same inputs to find the bar under the mouse. New data or a changed stale
 * flag only updates the stored state and requests a repaint; saving and copying read that stored
 * data.
 */
#include "RotationChart.h"

#include "windowlogic/WindowTexts.h"

#include "ChartPainting.h"
#include "PictureFile.h"
#include "WrappedToolTip.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

void paintChart(QPainter& painter, const QRectF& area, const windowlogic::RotationData& data)
{
    // The last argument is the stale flag: charts drawn through here, for print or a file, are
    // laid out as current, while paintEvent passes the window's own flag.
    paintPicture(painter, windowlogic::rotationPicture(deskRect(area), measureIn(QFontMetricsF(painter.font())), data, false));
}

RotationChart::RotationChart(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QString::fromUtf8(windowlogic::RotationTitle));
    resize(720, 420);
    setMinimumSize(360, 220);
    auto* save = new QAction(QString::fromUtf8("Сохранить как…"), this);
    save->setShortcut(QKeySequence::Save);
    connect(save, &QAction::triggered, this, &RotationChart::saveAs);
    auto* copy = new QAction(QString::fromUtf8(windowlogic::CopyValuesCaption), this);
    copy->setShortcut(QKeySequence::Copy);
    connect(copy, &QAction::triggered, this, &RotationChart::copy);
    auto* close = new QAction(QString::fromUtf8("Закрыть"), this);
    close->setShortcut(Qt::Key_Escape);
    connect(close, &QAction::triggered, this, &QWidget::close);
    // Adding the actions to the widget makes their shortcuts work and, with ActionsContextMenu,
    // also fills the context menu.
    addActions({save, copy, close});
    setContextMenuPolicy(Qt::ActionsContextMenu);
    setToolTip(QString::fromUtf8("Ctrl+S — сохранить как PNG или SVG; Escape — закрыть"));
    setAccessibleName(QString::fromUtf8(windowlogic::RotationTitle));
    // Must follow setToolTip, because setData appends the tooltip to the accessible description.
    // The empty data gives the window its "no rotation" text before the first run.
    setData({});
}

void RotationChart::setData(windowlogic::RotationData data)
{
    data_ = std::move(data);
    // A screen reader reads the crews and their waits as text, then the keys.
    setAccessibleDescription(QString::fromStdString(data_.crews.empty() ? std::string(windowlogic::NoRotationText)
                                                                        : windowlogic::rotationText(data_)) +
                             QLatin1Char('\n') + toolTip());
    update();
}

void RotationChart::setStale(bool stale)
{
    stale_ = stale;
    setWindowTitle(stale ? QString::fromUtf8(windowlogic::StaleRotationTitle) : QString::fromUtf8(windowlogic::RotationTitle));
    update();
}

void RotationChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintPicture(painter, windowlogic::rotationPicture(deskRect(rect()), measureIn(QFontMetricsF(font())), data_, stale_));
}

bool RotationChart::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        // Each bar explains its crew, as the matrix and the pairs do.
        const auto* help = static_cast<QHelpEvent*>(event);
        // The rectangle, metrics and data must match those in paintEvent, or the tooltip would
        // name a crew other than the one drawn there. A negative result means no crew is under the
        // mouse, and the general tooltip with the keys is shown.
        const int crew = windowlogic::crewAt(deskRect(rect()), measureIn(QFontMetricsF(font())), data_, deskPoint(help->pos()));
        if (crew >= 0)
            QToolTip::showText(help->globalPos(),
                               wrappedToolTip(QString::fromStdString(planner::crewText(
                                                  data_.departures, data_.crews[static_cast<std::size_t>(crew)])),
                                              fontMetrics()),
                               this);
        else
            QToolTip::showText(help->globalPos(), toolTip(), this);
        // Handled here, so QWidget does not show its plain tooltip over the crew's.
        return true;
    }
    return QWidget::event(event);
}

bool RotationChart::saveTo(const QString& path, QString& error) const
{
    // The picture takes the widget's current size, pixel ratio and font, so resizing the window
    // changes the saved file.
    return savePicture(path, size(), devicePixelRatioF(), font(), windowTitle(),
                       [this](QPainter& painter, const QRectF& area) { paintChart(painter, area, data_); }, error);
}

void RotationChart::saveAs()
{
    askAndSavePicture(this, windowTitle(), QString(), [this](const QString& path, QString& error) { return saveTo(path, error); });
}

void RotationChart::copy()
{
    QApplication::clipboard()->setText(QString::fromStdString(windowlogic::rotationTable(data_)));
}
