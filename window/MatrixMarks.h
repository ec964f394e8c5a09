#pragma once

#include "RotationChart.h"
#include "StringGrid.h"

#include "pairing/StartRun.h"
#include "planner/Choices.h"

#include <string>
#include <vector>

// What the waiting-time matrix marks of a run's results: which pairs are chosen (Start's own
// pairing, or a variant of the planner's, named by flights), the pinned and forbidden pairs, and
// on request the price of every pair over the cell's wait. Matrix row r is Acapulco flight r;
// column c is Mexico City flight (FirstColumn + c) mod n, as the run laid them out; the grid
// shows row r as its column r + 1 and column c as its row c + 1.
struct MatrixMarks {
    const planner::RankedPairing* variant = nullptr; // nothing: Start's pairing
    const std::vector<std::string>* pinned = nullptr;
    const std::vector<std::string>* forbidden = nullptr;
    const planner::PairPrices* prices = nullptr; // nothing: no overlay
};

// Writes every cell's note (the crew it stands for) and the marks into the matrix. O(n^2).
void markMatrix(StringGrid& matrix, const pairing::RunSummary& summary, const pairing::RunState& state, const MatrixMarks& marks);

// The pair of Acapulco flight `row` and matrix column `column`.
planner::Pair pairAt(const pairing::RunSummary& summary, int row, int column);

// The rotation chart of a variant: its rotations on the run's matrix, titled with its number,
// total and extra over the best.
ChartData variantChart(const pairing::RunSummary& summary, const pairing::RunState& state, const planner::RankedPairing& variant,
                       int number, std::int64_t best);
