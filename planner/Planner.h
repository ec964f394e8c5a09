#pragma once

// The timetable planner: what each departure costs the crews, and the best timetable within
// reach. It reads a timetable as the Start run would and answers exactly, without changing
// what Start shows.
//
// The planner's total of a timetable is the smallest total, under the Start run's rules, of a
// pairing that uses no waiting-time cell of 0 (a pair no crew can fly), on the timetable with
// each direction in departure order (a stable sort: equal departures keep their columns). There
// is none when every pairing needs such a cell or the Start run refuses the timetable. Flights
// are always named by their column as typed.

#include "pairing/StartRun.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace planner {

// A timetable in minutes, by column as typed: flight i of each direction is entry i.
struct Departures {
    int count = 0;
    std::array<std::int32_t, pairing::MaxFlights> ma{}; // Mexico City -> Acapulco
    std::array<std::int32_t, pairing::MaxFlights> am{}; // Acapulco -> Mexico City
};

// One flight by its direction and its column as typed, from 0.
struct Flight {
    pairing::Direction direction = pairing::Direction::MexicoAcapulco;
    int column = 0;
    bool operator==(const Flight&) const = default;
};

// "ma3", "am1": the flight's timetable and its column counted from 1.
std::string flightName(const Flight& flight);
// The flight named so within a timetable of `count` flights, or nothing.
std::optional<Flight> flightNamed(const std::string& name, int count);

// The departure of `flight` in `departures`.
std::int32_t departureOf(const Departures& departures, const Flight& flight);
// `departures` with `flight` moved by `shift` minutes.
Departures moved(Departures departures, const Flight& flight, std::int32_t shift);
// Whether each direction is in departure order as typed.
bool inDepartureOrder(const Departures& departures);

// The planner's total, and the pairing that gives it: the first of that total in the order of
// the Start run's walk over the matrix of the timetable in departure order. Pairs are by column
// as typed: `mexicoOf[am]` is the Mexico City flight paired with Acapulco flight `am`.
struct PlannedPairing {
    std::int64_t total = 0;
    std::array<int, pairing::MaxFlights> mexicoOf{};
};
// Precondition: 2 <= count <= 15. O(n^3) (one assignment solve and the walk).
std::optional<PlannedPairing> plannerPairing(const Departures& departures);
std::optional<std::int64_t> plannerTotal(const Departures& departures);

// The total of a given pairing (by column as typed) on `departures`, or nothing when it uses a
// pair no crew can fly or the timetable is refused. O(n^2).
std::optional<std::int64_t> pairingTotal(const Departures& departures, const std::array<int, pairing::MaxFlights>& mexicoOf);

// The planner's total of the timetable with one departure moved, for every flight (ma1..man,
// then am1..amn) and every one of `shifts` (in increasing order): what a what-if table and the
// whole-day curves (shifts -720..720 by 1) show. Each value equals a fresh solve's. While a move
// keeps the departure order and the Start run's alignment, only the moved flight's row or
// column changes, and a kept optimum is mended in O(n^2); elsewhere the timetable is solved
// afresh, once per new arrangement. O(flights · shifts · n^2) then, O(n^3) per arrangement.
std::vector<std::vector<std::optional<std::int64_t>>> movedTotals(const Departures& departures,
                                                                  const std::vector<std::int32_t>& shifts);

// A flight's whole day: the planner's total with its departure moved by every minute from -720
// to 720, and its stable range within those bounds.
struct DayCurve {
    Flight flight;
    std::vector<std::optional<std::int64_t>> totals; // 1,441 values, shift -720 first
    std::int32_t stableLow = 0;
    std::int32_t stableHigh = 0;
};
// Every flight's day curve, ma1..man then am1..amn. About 30 ms for fifteen flights.
std::vector<DayCurve> wholeDay(const Departures& departures);

// What if one departure moved: for every flight (ma1..man, then am1..amn) and every shift k·step
// with |k·step| <= range, the planner's total of the timetable with that one departure moved.
struct WhatIf {
    int range = 0;
    int step = 0;
    std::optional<std::int64_t> total; // now
    std::vector<std::int32_t> shifts;  // -range..range in steps, increasing
    struct Row {
        Flight flight;
        std::int32_t departure = 0;
        std::vector<std::optional<std::int64_t>> totals; // one per shift
        // The widest [lo, hi] around 0, in whole minutes within +-range, over which the pairing
        // of now keeps a total equal to the planner's total of the moved timetable.
        std::int32_t stableLow = 0;
        std::int32_t stableHigh = 0;
    };
    std::vector<Row> rows;
    // The shift with the smallest total, when strictly smaller than now. Ties: the smallest
    // |shift|, then the earlier shift, then Mexico City flights first, then the lower column.
    struct Move {
        Flight flight;
        std::int32_t shift = 0;
        std::int64_t total = 0;
    };
    std::optional<Move> best;
};
// Preconditions: 1 <= range <= 720, 1 <= step <= range. O(n · (range/step + range) · n^3).
WhatIf whatIf(const Departures& departures, int range, int step);

// The best timetable within reach: each flight may move by k·step with |k·step| <= window,
// unless locked. Ties: the fewest flights moved, then the least total movement.
struct Improvement {
    std::optional<std::int64_t> before;
    std::optional<std::int64_t> after;
    bool proven = false; // every timetable in reach considered, or the total meets a lower bound
    Departures timetable; // the new departures, by column as typed
    struct Move {
        Flight flight;
        std::int32_t from = 0;
        std::int32_t to = 0;
    };
    std::vector<Move> moves; // only the flights that moved, Mexico City flights first, by column
};
// Every timetable in reach is considered when they number at most ExhaustiveLimit; beyond, a
// seeded search of fixed effort (from the best single moves, improving one and two flights at
// a time, with restarts) gives the same answer on every machine. Never worse than the
// timetable as it is nor than the best single move within the window.
inline constexpr std::int64_t ExhaustiveLimit = 1'000'000;
// Told the share of the search done (0..1) every few thousand timetables; returning false stops
// the search, which then answers with the best found so far, not proven.
using Progress = std::function<bool(double done)>;
// Preconditions: 1 <= window <= 720, 1 <= step <= window; `locked` has `count` entries per
// direction, Mexico City flights first.
Improvement improve(const Departures& departures, int window, int step, const std::vector<bool>& locked,
                    const Progress& progress = {});

// Minutes as a text of hours that reads back to exactly those minutes with `decimalSeparator`
// (the Start run truncates toward zero, so 440 is "7.34", not "7.333333", which reads as 439).
// The shortest such text, of at most nine decimals. Precondition: |minutes| <= MaxAbsMinutes. O(1).
std::string hoursText(std::int32_t minutes, const std::string& decimalSeparator);

// `departures` written into the first `count` columns of `typed`, each direction in departure
// order. A flight whose minute is what its cell in `typed` reads keeps that cell's text as typed
// (it only changes place); a moved one is written as an hours text that reads back to the exact
// minute. The other columns keep what they hold, and the pinned and forbidden pairs are renamed
// after their flights' new columns. What Apply and a move write into the timetables.
// O(n log n + rules).
pairing::TypedTimetable writtenInDepartureOrder(const Departures& departures, pairing::TypedTimetable typed,
                                                const std::string& decimalSeparator);

// Where each flight goes when `departures` are put in departure order (the stable sort that
// writtenInDepartureOrder writes): ma[column as typed] and am[column as typed] are the new
// columns. O(n log n).
struct Places {
    std::array<int, pairing::MaxFlights> ma{};
    std::array<int, pairing::MaxFlights> am{};
};
Places placesInDepartureOrder(const Departures& departures);

// The departures of the first `count` typed columns as the Start run reads them, or the cell
// it refuses. Precondition: 2 <= count <= 15. O(n^3) (it is a whole run).
std::variant<Departures, pairing::InvalidTimetable> readDepartures(const pairing::TypedTimetable& typed, int count,
                                                                   const std::string& decimalSeparator);

} // namespace planner
