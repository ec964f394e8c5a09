#pragma once

#include "windowlogic/ChartPicture.h"

#include <QFontMetricsF>
#include <QPointF>
#include <QRectF>

class QPainter;

// The desk's charts in Qt terms: its rectangles and points as Qt's, text measured in a font.
inline QRectF qtRect(const windowlogic::Rect& rect) { return {rect.left, rect.top, rect.width, rect.height}; }
inline windowlogic::Rect deskRect(const QRectF& rect) { return {rect.left(), rect.top(), rect.width(), rect.height()}; }
inline windowlogic::Point deskPoint(const QPointF& point) { return {point.x(), point.y()}; }

// Measures texts as `metrics` (copied) lays them out.
windowlogic::TextMeasure measureIn(const QFontMetricsF& metrics);

// Paints `picture`'s shapes in order with the painter's font, leaving the painter as it was.
void paintPicture(QPainter& painter, const windowlogic::ChartPicture& picture);
