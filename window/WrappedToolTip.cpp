/*
 * Breaks text greedily: a word joins the current line while the result fits maxWidth, otherwise it
 * starts the next. Runs of spaces shrink to one, and blank text gives an empty string.
 */
#include "WrappedToolTip.h"

#include <QStringList>

QString wrappedToolTip(const QString& text, const QFontMetrics& metrics, int maxWidth)
{
    QStringList lines;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (!line.isEmpty() && metrics.horizontalAdvance(longer) > maxWidth) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
    }
    if (!line.isEmpty())
        lines << line;
    return lines.join(QLatin1Char('\n'));
}
