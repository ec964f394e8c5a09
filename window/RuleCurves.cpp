#include "RuleCurves.h"

#include "PictureFile.h"

#include <QAction>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>

namespace {

const QColor CurveColour(0x1F, 0x6F, 0xB4);
const QColor MarkColour(0xC0, 0x60, 0x00);

struct Frame {
    QRectF title;
    QRectF plot;
    QRectF axis;
};

Frame frameOf(const QRectF& area, const QFontMetricsF& metrics)
{
    const qreal line = metrics.height();
    const qreal left = metrics.horizontalAdvance(QStringLiteral("000000")) + 6;
    Frame frame;
    frame.title = QRectF(area.left(), area.top(), area.width(), 2 * line); // wraps to a second line when narrow
    frame.plot = QRectF(area.left() + left, frame.title.bottom() + 4, area.width() - left - 8, area.height() - 4 * line - 8);
    frame.axis = QRectF(area.left(), frame.plot.bottom() + 2, area.width(), 2 * line);
    return frame;
}

} // namespace

std::optional<std::int64_t> CurveData::totalAt(int x) const
{
    std::optional<std::int64_t> total;
    for (const Point& point : points)
        if (point.x <= x)
            total = point.total;
    return total;
}

QString CurveData::described() const
{
    QStringList parts;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point& point = points[i];
        const int to = i + 1 < points.size() ? points[i + 1].x - 1 : lastX;
        const QString where = bars || to == point.x ? QString::number(point.x) : QStringLiteral("%1–%2").arg(point.x).arg(to);
        parts << QStringLiteral("%1: %2").arg(where, point.total ? QString::fromUtf8("%1 мин").arg(*point.total)
                                                                 : QString::fromUtf8("нет сочетания"));
    }
    QString text = title + QStringLiteral(" (") + axis + QStringLiteral(") — ") + parts.join(QStringLiteral("; "));
    if (marked)
        text += QString::fromUtf8(". Отмечено: %1 (%2)").arg(*marked).arg(markCaption);
    return text;
}

void paintCurve(QPainter& painter, const QRectF& area, const CurveData& data)
{
    painter.save();
    painter.fillRect(area, Qt::white);
    const QFontMetricsF metrics(painter.font());
    const Frame frame = frameOf(area, metrics);
    painter.setPen(Qt::black);
    painter.drawText(frame.title, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, data.title);
    std::optional<std::int64_t> least;
    std::optional<std::int64_t> most;
    for (const CurveData::Point& point : data.points)
        if (point.total) {
            least = least ? std::min(*least, *point.total) : *point.total;
            most = most ? std::max(*most, *point.total) : *point.total;
        }
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawRect(frame.plot);
    if (data.points.empty() || !least) {
        painter.drawText(frame.plot, Qt::AlignCenter, QString::fromUtf8("нет сочетания"));
        painter.restore();
        return;
    }
    // The lowest total sits a little above the bottom, so that its bar or step still shows.
    const double span = std::max<double>(static_cast<double>(*most - *least), 1.0);
    const double floor = static_cast<double>(*least) - span * 0.15;
    const auto y = [&](std::int64_t total) {
        return frame.plot.bottom() - frame.plot.height() * (static_cast<double>(total) - floor) / (static_cast<double>(*most) - floor);
    };
    const int firstX = data.points.front().x;
    const int valueCount = data.lastX - firstX + 1;
    const auto x = [&](double value) { return frame.plot.left() + frame.plot.width() * (value - firstX) / valueCount; };
    painter.drawText(QRectF(area.left(), y(*most) - metrics.height() / 2, frame.plot.left() - area.left() - 4, metrics.height()),
                     Qt::AlignRight | Qt::AlignVCenter, QString::number(*most));
    painter.drawText(QRectF(area.left(), y(*least) - metrics.height() / 2, frame.plot.left() - area.left() - 4, metrics.height()),
                     Qt::AlignRight | Qt::AlignVCenter, QString::number(*least));

    painter.setRenderHint(QPainter::Antialiasing);
    if (data.bars) {
        for (const CurveData::Point& point : data.points) {
            const QRectF slot(QPointF(x(point.x), frame.plot.top()), QPointF(x(point.x + 1), frame.plot.bottom()));
            painter.setPen(Qt::black);
            if (point.total)
                painter.fillRect(QRectF(QPointF(slot.left() + slot.width() * 0.2, y(*point.total)),
                                        QPointF(slot.right() - slot.width() * 0.2, slot.bottom())),
                                 point.x == data.marked ? MarkColour : CurveColour);
            else // no pairing splits the crews so
                painter.drawText(QRectF(slot.left(), slot.bottom() - metrics.height(), slot.width(), metrics.height()),
                                 Qt::AlignCenter, QString::fromUtf8("—"));
            painter.drawText(QRectF(slot.left(), frame.axis.top(), slot.width(), metrics.height()), Qt::AlignCenter,
                             QString::number(point.x));
        }
    } else {
        QPainterPath path;
        for (std::size_t i = 0; i < data.points.size(); ++i) {
            const CurveData::Point& point = data.points[i];
            const int end = i + 1 < data.points.size() ? data.points[i + 1].x : data.lastX + 1;
            if (!point.total)
                continue;
            path.moveTo(x(point.x), y(*point.total));
            path.lineTo(x(end), y(*point.total));
            if (i + 1 < data.points.size() && data.points[i + 1].total)
                path.lineTo(x(end), y(*data.points[i + 1].total));
        }
        painter.setPen(QPen(CurveColour, 1.5));
        painter.drawPath(path);
        painter.setPen(Qt::black);
        for (const int value : {firstX, data.lastX})
            painter.drawText(QRectF(x(value) - 30, frame.axis.top(), 60, metrics.height()), Qt::AlignCenter, QString::number(value));
    }
    if (data.marked && data.covers(*data.marked)) {
        const double at = x(*data.marked + (data.bars ? 0.5 : 0.0));
        painter.setPen(QPen(MarkColour, 1, Qt::DashLine));
        painter.drawLine(QPointF(at, frame.plot.top()), QPointF(at, frame.plot.bottom()));
        painter.drawText(QRectF(at - 60, frame.plot.top(), 120, metrics.height()), Qt::AlignCenter, data.markCaption);
    }
    painter.setPen(Qt::black);
    painter.drawText(QRectF(frame.axis.left(), frame.axis.top() + metrics.height(), frame.axis.width(), metrics.height()),
                     Qt::AlignCenter, data.axis);
    painter.restore();
}

RuleCurve::RuleCurve(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(200, 9 * fontMetrics().height());
    auto* save = new QAction(QString::fromUtf8("Сохранить как…"), this);
    save->setShortcut(QKeySequence::Save);
    save->setShortcutContext(Qt::WidgetShortcut);
    connect(save, &QAction::triggered, this, &RuleCurve::saveAs);
    addAction(save);
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

void RuleCurve::setData(CurveData data)
{
    data_ = std::move(data);
    setAccessibleName(data_.title);
    setAccessibleDescription(data_.described());
    update();
}

bool RuleCurve::saveTo(const QString& path, QString& error) const
{
    return savePicture(path, size(), devicePixelRatioF(), font(), data_.title,
                       [this](QPainter& painter, const QRectF& area) { paintCurve(painter, area, data_); }, error);
}

void RuleCurve::saveAs()
{
    askAndSavePicture(this, data_.title, [this](const QString& path, QString& error) { return saveTo(path, error); });
}

void RuleCurve::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintCurve(painter, rect(), data_);
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

bool RuleCurve::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const Frame frame = frameOf(rect(), QFontMetricsF(font()));
        if (!data_.points.empty() && frame.plot.contains(help->pos())) {
            const int firstX = data_.points.front().x;
            const int at = firstX + static_cast<int>((help->pos().x() - frame.plot.left()) * (data_.lastX - firstX + 1) / frame.plot.width());
            const std::optional<std::int64_t> total = data_.totalAt(at);
            QToolTip::showText(help->globalPos(), QStringLiteral("%1 %2: %3").arg(data_.axis).arg(at).arg(
                                                      total ? QString::fromUtf8("%1 мин").arg(*total) : QString::fromUtf8("нет сочетания")),
                               this);
        } else {
            QToolTip::showText(help->globalPos(), data_.described(), this);
        }
        return true;
    }
    return QWidget::event(event);
}
