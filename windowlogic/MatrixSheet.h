#pragma once

// What the waiting-time matrix grid shows for the pairing on view: Start's own, or a variant of
// the planner's. A variant is worked out on the planner's matrix (the timetable in departure
// order), so where that matrix holds other waits than Start's (a timetable typed out of
// departure order), the grid shows the planner's matrix while the variant is on view, its
// flights named by their timetable labels; otherwise Start's matrix as the run laid it out.

#include "planner/Choices.h"
#include "planner/FlightLabels.h"

#include "pairing/StartRun.h"

#include <cstdint>
#include <string>
#include <vector>

namespace windowlogic {

// Said over the grid while it shows the planner's matrix.
inline constexpr const char* PlannerOrderNote = "матрица в порядке вылета, как у планировщика";

struct MatrixSheet {
    planner::Departures departures; // the run's, by column as typed
    bool plannerOrder = false;      // the planner's matrix, not Start's
    // The grid's headers: its columns are Acapulco flights, its rows Mexico City flights. Start's
    // matrix names them as the results do (Acapulco flights by number, Mexico City flights by
    // the matrix column's letter); the planner's by the timetable's labels (letters for
    // Acapulco flights, numbers for Mexico City ones), both in the matrix's order.
    std::vector<std::string> columnHeaders;
    std::vector<std::string> rowHeaders;
    struct Cell {
        planner::Crew crew; // its pair, wait and base
        bool chosen = false;
        std::string note; // the tooltip: cellNote
    };
    std::vector<std::vector<Cell>> cells; // cells[grid column][grid row], both from 0
    // The crews of the pairing on view, one per Acapulco flight in column order as typed; their
    // waits add up to its total.
    std::vector<planner::Crew> crews;
};

// Start's matrix with Start's pairing marked. Precondition: `state` and `summary` are of one
// completed run. O(n^2).
MatrixSheet startSheet(const pairing::RunSummary& summary, const pairing::RunState& state);

// The sheet of a variant the planner ranked for the run's timetable: Start's matrix with the
// variant's pairs marked when every pair has the same wait and base on both matrices, else the
// planner's matrix. Preconditions: as startSheet's, and `variant.mexicoOf` a permutation of
// 0..n-1 (asserted). O(n^2).
MatrixSheet variantSheet(const pairing::RunSummary& summary, const pairing::RunState& state,
                         const planner::RankedPairing& variant);

// Where Start's total differs from the planner's, both and why in one line: "Start — 12704 мин,
// по порядку вылета — 5720 мин: Start берёт расписание в порядке ввода"; empty where they agree.
// O(n log n).
std::string totalsCompared(const planner::Departures& departures, std::int64_t startTotal, std::int64_t smallestStartTotal,
                           std::int64_t plannerTotal);

} // namespace windowlogic
