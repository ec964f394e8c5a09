/*
 * Paints one page from top to bottom: captions and bordered tables share a vertical position, `y`,
 * in points, and each leaves it where the next block starts. The timetables come first; the
 * matrix, pairs, totals and chart follow only when there are results. The grids are read without a
 * null check, so both timetable grids must be set, and the other two whenever `results` is.
 */
#include "ResultsPrintView.h"

#include "StringGrid.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <functional>
#include <vector>

void printPage(QPagedPaintDevice& device, const PrintedPage& page)
{
    QPainter painter(&device);
    const QRectF viewport = painter.viewport();
    // Lay the page out in points of a 72-dpi sheet and let the painter scale it to the device.
    const QSizeF points = device.pageLayout().paintRect(QPageLayout::Point).size();
    // The window is the logical size and the viewport the device's pixels. On a 600-dpi device one
    // unit becomes 600 / 72, about 8.3 pixels.
    painter.setWindow(0, 0, static_cast<int>(points.width()), static_cast<int>(points.height()));
    painter.setViewport(viewport.toRect());
    // Sizes in the page's points: a pixel size, which the painter's scaling turns into points.
    QFont text = page.font;
    text.setPixelSize(9);
    painter.setFont(text);
    const QFontMetricsF metrics(text);
    const double line = metrics.height() + 3;
    double y = 0;

    const auto heading = [&](const QString& caption) {
        QFont bold = text;
        bold.setBold(true);
        painter.setFont(bold);
        y += line * 0.5;
        // drawText at a point takes the baseline, hence the ascent. A heading uses one and a half
        // lines in all, half of it as the gap above.
        painter.drawText(QPointF(0, y + metrics.ascent()), caption);
        painter.setFont(text);
        y += line;
    };
    // A table of texts in equal columns, with grid lines; marked cells get a light background.
    const auto table = [&](const std::vector<std::vector<QString>>& rows, double cellWidth,
                           const std::function<bool(int, int)>& marked) {
        for (std::size_t r = 0; r < rows.size(); ++r) {
            for (std::size_t c = 0; c < rows[r].size(); ++c) {
                const QRectF cell(static_cast<double>(c) * cellWidth, y, cellWidth, line);
                // Row 0 is always shaded as a header; column 0 only when a `marked` function is
                // given, so tables passed nullptr keep a plain first column.
                if (r == 0 || (c == 0 && marked))
                    painter.fillRect(cell, QColor(0xE4, 0xE4, 0xE4));
                else if (marked && marked(static_cast<int>(c), static_cast<int>(r)))
                    painter.fillRect(cell, QColor(0xFF, 0xDE, 0x85));
                painter.setPen(QColor(0x90, 0x90, 0x90));
                painter.drawRect(cell);
                painter.setPen(Qt::black);
                painter.drawText(cell.adjusted(2, 0, -1, 0), Qt::AlignLeft | Qt::AlignVCenter, rows[r][c]);
            }
            y += line;
        }
    };
    // Coordinates count the grid's fixed row and column, so headers come along as row 0 and column
    // 0. Trimming turns a blank cell's single space into empty text.
    const auto gridRows = [](const StringGrid* grid, int cols, int rows) {
        std::vector<std::vector<QString>> out(static_cast<std::size_t>(rows));
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                out[static_cast<std::size_t>(r)].push_back(grid->cell(c, r).trimmed());
        return out;
    };

    heading(page.mexicoCaption);
    table(gridRows(page.GridMA, pairing::TimetableColumns, 2), 34, nullptr);
    heading(page.acapulcoCaption);
    table(gridRows(page.GridAM, pairing::TimetableColumns, 2), 34, nullptr);
    heading(QString::fromUtf8("%1: %2").arg(page.countCaption, page.count));

    if (const pairing::RunState* results = page.results) {
        const int n = results->FlightCount;
        heading(QString::fromUtf8("Матрица ожидания, мин (отмечены выбранные пары)"));
        table(gridRows(page.GridTW, n + 1, n + 1), 34, [&](int col, int row) {
            // Matrix cells start at 1 and BestPairing at 0: BestPairing[2] == 0 marks column 3,
            // row 1.
            return col >= 1 && row >= 1 && results->BestPairing[col - 1] == row - 1;
        });
        heading(QString::fromUtf8("Пары"));
        table(gridRows(page.GridRez, 2, n + 1), 40, nullptr);
        heading(QString::fromUtf8("%1: %2").arg(page.totalCaption, page.total));
        if (!page.smallestTotalNote.isEmpty())
            heading(page.smallestTotalNote);
        y += line;
        // The chart wants 40 points plus 24 per flight but takes no more than is left: 10 flights
        // want 280 and get 200 if only 200 remain. At 80 or less it is left out.
        const double chartHeight = std::min(points.height() - y, 40.0 + 24.0 * n);
        if (chartHeight > 80)
            paintChart(painter, QRectF(0, y, points.width(), chartHeight), page.chart);
    }
}
