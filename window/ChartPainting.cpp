/*
 * Draws a chart picture, already laid out as a list of shapes, through a QPainter, and measures
 * text with Qt font metrics. Each shape's role is turned into its own pen or fill colour, so none
 * is inherited from the shape before. List order is paint order: a later shape covers an earlier
 * one.
 */
#include "ChartPainting.h"

#include <QPainter>
#include <QPainterPath>

#include <type_traits>

namespace {

QColor colour(windowlogic::ChartRole role)
{
    const windowlogic::Rgba rgba = windowlogic::colourOf(role);
    return QColor(rgba.red, rgba.green, rgba.blue, rgba.alpha);
}

int alignment(const windowlogic::ChartText& text)
{
    using windowlogic::Across;
    const int across = text.across == Across::Left ? Qt::AlignLeft : text.across == Across::Right ? Qt::AlignRight : Qt::AlignHCenter;
    const int down = text.down == windowlogic::Down::Top ? Qt::AlignTop : Qt::AlignVCenter;
    // TextDontClip lets an overflowing text run past its box instead of being cut at the edge.
    return across | down | (text.overflows ? Qt::TextDontClip : 0);
}

} // namespace

windowlogic::TextMeasure measureIn(const QFontMetricsF& metrics)
{
    // The lambda holds its own copy of the metrics, so the measure may outlive the argument.
    return {[metrics](std::string_view text) {
                return metrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
            },
            metrics.height(), metrics.ascent()};
}

void paintPicture(QPainter& painter, const windowlogic::ChartPicture& picture)
{
    painter.save();
    // Without a brush, drawRect and drawPath give outlines only; filled boxes pass their colour to
    // fillRect.
    painter.setBrush(Qt::NoBrush);
    for (std::size_t i = 0; i < picture.shapes.size(); ++i) {
        // Smoothing stays on from this index to the restore: with smoothFrom 3, shapes 0 to 2 are
        // drawn before it is set.
        if (i == picture.smoothFrom)
            painter.setRenderHint(QPainter::Antialiasing);
        std::visit(
            [&](const auto& shape) {
                using Shape = std::decay_t<decltype(shape)>;
                if constexpr (std::is_same_v<Shape, windowlogic::ChartLine>) {
                    painter.setPen(QPen(colour(shape.role), shape.width, shape.dashed ? Qt::DashLine : Qt::SolidLine));
                    painter.drawLine(QPointF(shape.from.x, shape.from.y), QPointF(shape.to.x, shape.to.y));
                } else if constexpr (std::is_same_v<Shape, windowlogic::ChartBox>) {
                    if (shape.filled) {
                        painter.fillRect(qtRect(shape.box), colour(shape.role));
                    } else {
                        painter.setPen(colour(shape.role));
                        painter.drawRect(qtRect(shape.box));
                    }
                } else if constexpr (std::is_same_v<Shape, windowlogic::ChartPath>) {
                    QPainterPath path;
                    // Each run begins with a moveTo, so separate runs are not joined by a line; an
                    // empty run adds nothing.
                    for (const std::vector<windowlogic::Point>& run : shape.runs)
                        for (std::size_t at = 0; at < run.size(); ++at)
                            at == 0 ? path.moveTo(run[at].x, run[at].y) : path.lineTo(run[at].x, run[at].y);
                    painter.setPen(QPen(colour(shape.role), shape.width));
                    painter.drawPath(path);
                } else {
                    painter.setPen(colour(shape.role));
                    painter.drawText(qtRect(shape.box), alignment(shape), QString::fromStdString(shape.text));
                }
            },
            picture.shapes[i]);
    }
    painter.restore();
}
