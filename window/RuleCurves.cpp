#include "RuleCurves.h"

#include "PictureFile.h"

#include <QAction>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

const QColor CurveColour(0x1F, 0x6F, 0xB4);
const QColor MarkColour(0xC0, 0x60, 0x00);

struct Frame {
    QRectF title;
    QRectF plot;
    QRectF axis;
};

Frame frameOf(const QRectF& area, const QFontMetricsF& metrics, const QString& title)
{
    const qreal line = metrics.height();
    const qreal left = metrics.horizontalAdvance(QStringLiteral("000000")) + 6;
    Frame frame;
    // As many lines as the title wraps to, and half a line below it for the top value's label.
    const QRectF wrapped = metrics.boundingRect(QRectF(area.left(), area.top(), area.width(), 10 * line),
                                                Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, title);
    frame.title = QRectF(area.left(), area.top(), area.width(), std::max(line, wrapped.height()));
    const qreal top = frame.title.bottom() + line / 2 + 4;
    frame.plot = QRectF(area.left() + left, top, area.width() - left - 8, std::max(line, area.bottom() - 2 * line - 4 - top));
    frame.axis = QRectF(area.left(), frame.plot.bottom() + 2, area.width(), 2 * line);
    return frame;
}

// Round values from `low` to `high` for an axis's labels: the finest step of 1, 2 or 5 times a
// power of ten (at least 1, for values are whole minutes and counts) that gives at most `most`.
std::vector<double> roundTicks(double low, double high, int most)
{
    for (double power = 1;; power *= 10)
        for (const double factor : {1.0, 2.0, 5.0}) {
            const double step = power * factor;
            const double first = std::ceil(low / step) * step;
            const int count = static_cast<int>(std::floor((high - first) / step + 1e-9)) + 1;
            if (count <= std::max(most, 1)) {
                std::vector<double> ticks;
                for (int i = 0; i < count; ++i)
                    ticks.push_back(first + i * step);
                return ticks;
            }
        }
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

CurveLayout layOutCurve(const QRectF& area, const QFontMetricsF& metrics, const CurveData& data)
{
    const Frame frame = frameOf(area, metrics, data.title);
    CurveLayout layout;
    layout.title = frame.title;
    layout.plot = frame.plot;
    layout.axis = frame.axis;
    for (const CurveData::Point& point : data.points)
        if (point.total) {
            layout.least = layout.least ? std::min(*layout.least, *point.total) : *point.total;
            layout.most = layout.most ? std::max(*layout.most, *point.total) : *point.total;
        }
    if (data.points.empty() || !layout.least)
        return layout;
    // The lowest total sits a little above the bottom, so that its bar or step still shows.
    const double span = std::max<double>(static_cast<double>(*layout.most - *layout.least), 1.0);
    layout.floor = static_cast<double>(*layout.least) - span * 0.15;
    layout.firstX = data.points.front().x;
    layout.valueCount = data.lastX - layout.firstX + 1;

    // The totals axis: round values, a line of text apart at least.
    const qreal line = metrics.height();
    const int rowsOfLabels = std::max(2, static_cast<int>(frame.plot.height() / (2 * line)));
    for (const double tick : roundTicks(layout.floor, static_cast<double>(*layout.most), rowsOfLabels))
        layout.totalLabels.push_back({QRectF(area.left(), layout.y(tick) - line / 2, frame.plot.left() - area.left() - 4, line),
                                      QString::number(tick, 'f', 0)});
    // The values along the bottom: each bar where the labels fit, else every second or fifth; a
    // step chart at round values.
    if (data.bars) {
        const double slotWidth = frame.plot.width() / layout.valueCount;
        const double labelWidth = metrics.horizontalAdvance(QString::number(data.lastX)) + 4;
        const int every = slotWidth >= labelWidth ? 1 : 2 * slotWidth >= labelWidth ? 2 : 5;
        for (const CurveData::Point& point : data.points)
            if (point.x % every == 0)
                layout.valueLabels.push_back({QRectF(layout.x(point.x + 0.5) - labelWidth / 2, frame.axis.top(), labelWidth, line),
                                              QString::number(point.x)});
    } else {
        const double labelWidth = metrics.horizontalAdvance(QString::number(data.lastX)) + 12;
        const int columnsOfLabels = std::max(2, static_cast<int>(frame.plot.width() / (1.5 * labelWidth)));
        for (const double tick : roundTicks(layout.firstX, data.lastX, columnsOfLabels))
            layout.valueLabels.push_back({QRectF(layout.x(tick) - labelWidth / 2, frame.axis.top() + 2, labelWidth, line),
                                          QString::number(tick, 'f', 0)});
    }
    return layout;
}

void paintCurve(QPainter& painter, const QRectF& area, const CurveData& data)
{
    painter.save();
    painter.fillRect(area, Qt::white);
    const QFontMetricsF metrics(painter.font());
    const CurveLayout layout = layOutCurve(area, metrics, data);
    const QRectF& plot = layout.plot;
    painter.setPen(Qt::black);
    painter.drawText(layout.title, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, data.title);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawRect(plot);
    if (!layout.least) {
        painter.drawText(plot, Qt::AlignCenter, QString::fromUtf8("нет сочетания"));
        painter.restore();
        return;
    }
    const auto y = [&](std::int64_t total) { return layout.y(static_cast<double>(total)); };
    const auto x = [&](double value) { return layout.x(value); };
    for (const auto& [box, text] : layout.totalLabels) {
        painter.setPen(QColor(0xE0, 0xE0, 0xE0)); // a light line across the plot at each labelled total
        painter.drawLine(QPointF(plot.left() + 1, box.center().y()), QPointF(plot.right() - 1, box.center().y()));
        painter.setPen(Qt::black);
        painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, text);
    }
    for (const auto& [box, text] : layout.valueLabels) {
        painter.drawLine(QPointF(box.center().x(), plot.bottom()), QPointF(box.center().x(), plot.bottom() + 3));
        painter.drawText(box, Qt::AlignCenter, text);
    }

    painter.setRenderHint(QPainter::Antialiasing);
    if (data.bars) {
        for (const CurveData::Point& point : data.points) {
            const QRectF slot(QPointF(x(point.x), plot.top()), QPointF(x(point.x + 1), plot.bottom()));
            if (point.total)
                painter.fillRect(QRectF(QPointF(slot.left() + slot.width() * 0.2, y(*point.total)),
                                        QPointF(slot.right() - slot.width() * 0.2, slot.bottom())),
                                 point.x == data.marked ? MarkColour : CurveColour);
            else // no pairing splits the crews so
                painter.drawText(QRectF(slot.left(), slot.bottom() - metrics.height(), slot.width(), metrics.height()),
                                 Qt::AlignCenter, QString::fromUtf8("—"));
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
    }
    if (data.marked && data.covers(*data.marked)) {
        const double at = x(*data.marked + (data.bars ? 0.5 : 0.0));
        painter.setPen(QPen(MarkColour, 1, Qt::DashLine));
        painter.drawLine(QPointF(at, plot.top()), QPointF(at, plot.bottom()));
        painter.drawText(QRectF(at - 60, plot.top(), 120, metrics.height()), Qt::AlignCenter, data.markCaption);
    }
    painter.setPen(Qt::black);
    painter.drawText(QRectF(layout.axis.left(), layout.axis.top() + metrics.height(), layout.axis.width(), metrics.height()),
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
    const QString path = askAndSavePicture(this, data_.title, proposedPath_ ? proposedPath_() : QString(),
                                           [this](const QString& path, QString& error) { return saveTo(path, error); });
    if (!path.isEmpty())
        emit saved(path);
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
        const Frame frame = frameOf(rect(), QFontMetricsF(font()), data_.title);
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
