#pragma once

#include "RotationChart.h"

#include "pairing/StartRun.h"

#include <QFont>
#include <QString>

class QPagedPaintDevice;
class StringGrid;

// What the printed page shows: both timetables with the count, and, after a run, the matrix with
// the chosen pairs marked, the pairs, the total and the rotation chart.
struct PrintedPage {
    QFont font;
    QString mexicoCaption;
    const StringGrid* GridMA = nullptr;
    QString acapulcoCaption;
    const StringGrid* GridAM = nullptr;
    QString countCaption;
    QString count;
    // The run whose results are shown, if any, with its grids, total and chart.
    const pairing::RunState* results = nullptr;
    const StringGrid* GridTW = nullptr;
    const StringGrid* GridRez = nullptr;
    QString totalCaption;
    QString total;
    QString smallestTotalNote; // when the total shown is not the smallest
    windowlogic::RotationData chart;
};

// Draws `page` on one page of any paged device (a printer, a PDF file), laid out in points of
// the page's printable area.
void printPage(QPagedPaintDevice& device, const PrintedPage& page);
