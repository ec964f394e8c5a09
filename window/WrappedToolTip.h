#pragma once

#include <QFontMetrics>
#include <QString>

// How wide a tooltip may grow before its text wraps, in pixels.
inline constexpr int ToolTipWidth = 400;

// `text` with line breaks between words, so that no line is wider than `maxWidth` pixels in the
// font of `metrics` (a single word wider than that keeps a line of its own). Plain text, as
// tooltips show it.
QString wrappedToolTip(const QString& text, const QFontMetrics& metrics, int maxWidth = ToolTipWidth);
