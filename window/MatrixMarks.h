#pragma once

#include "windowlogic/RotationLayout.h"
#include "StringGrid.h"

#include "planner/Choices.h"
#include "windowlogic/MatrixSheet.h"

#include <string>
#include <vector>

// What the waiting-time matrix grid marks of a sheet (windowlogic/MatrixSheet.h): its headers
// and waits, which pairs are chosen (Start's own pairing, or the variant numbered
// `variantNumber`), the pinned and forbidden pairs, and on request the price of every pair over
// the cell's wait. The grid shows the sheet's column c as its column c + 1 and its row r as its
// row r + 1.
struct MatrixMarks {
    int variantNumber = 0; // 0: Start's pairing
    const std::vector<std::string>* pinned = nullptr; // never null
    const std::vector<std::string>* forbidden = nullptr;
    const planner::PairPrices* prices = nullptr; // nothing: no overlay
};

// Writes the sheet into the matrix grid: headers, waits, every cell's note and the marks. O(n^2).
void markMatrix(StringGrid& matrix, const windowlogic::MatrixSheet& sheet, const MatrixMarks& marks);

// The rotation chart of the sheet's crews with the total line `total`.
windowlogic::RotationData chartOf(const windowlogic::MatrixSheet& sheet, const QString& total);
