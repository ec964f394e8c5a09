#include "Planner.h"

#include "Choices.h"
#include "PlannerMatrix.h"

#include "pairing/Assignment.h"
#include "pairing/Hours.h"
#include "pairing/PairingSearch.h"
#include "pairing/WaitMatrices.h"

#include <algorithm>
#include <future>
#include <thread>
#include <tuple>
#include <cassert>
#include <cstdlib>
#include <limits>
#include <numeric>
#include <random>

namespace planner {

using pairing::Direction;
using pairing::MaxFlights;

std::string flightName(const Flight& flight)
{
    return (flight.direction == Direction::MexicoAcapulco ? "ma" : "am") + std::to_string(flight.column + 1);
}

std::optional<Flight> flightNamed(const std::string& name, int count)
{
    if (name.size() < 3 || name.size() > 4 || (name.rfind("ma", 0) != 0 && name.rfind("am", 0) != 0))
        return std::nullopt;
    const std::string digits = name.substr(2);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) || digits[0] == '0')
        return std::nullopt;
    const int number = std::stoi(digits);
    if (number < 1 || number > count)
        return std::nullopt;
    return Flight{name[0] == 'm' ? Direction::MexicoAcapulco : Direction::AcapulcoMexico, number - 1};
}

std::int32_t departureOf(const Departures& departures, const Flight& flight)
{
    return flight.direction == Direction::MexicoAcapulco ? departures.ma[flight.column] : departures.am[flight.column];
}

Departures moved(Departures departures, const Flight& flight, std::int32_t shift)
{
    (flight.direction == Direction::MexicoAcapulco ? departures.ma : departures.am)[flight.column] += shift;
    return departures;
}

bool inDepartureOrder(const Departures& departures)
{
    return std::is_sorted(departures.ma.begin(), departures.ma.begin() + departures.count) &&
           std::is_sorted(departures.am.begin(), departures.am.begin() + departures.count);
}

std::optional<PlannedPairing> plannerPairing(const Departures& departures)
{
    const int n = departures.count;
    const std::optional<Matrix> matrix = matrixOf(departures);
    if (!matrix)
        return std::nullopt;
    const pairing::WaitTable costs = plannerCosts(*matrix, n);
    const pairing::SearchResult best = pairing::search(n, costs);
    if (best.BestTotal >= static_cast<std::uint32_t>(Forbidden))
        return std::nullopt;
    PlannedPairing planned;
    planned.total = best.BestTotal;
    for (int r = 0; r < n; ++r)
        planned.mexicoOf[matrix->order.columnAM[r]] = mexicoColumn(*matrix, best.BestPairing[r], n);
    return planned;
}

std::optional<std::int64_t> plannerTotal(const Departures& departures)
{
    // The total alone needs one assignment solve, not the walk that picks Start's pairing.
    const int n = departures.count;
    const std::optional<Matrix> matrix = matrixOf(departures);
    if (!matrix)
        return std::nullopt;
    const pairing::WaitTable costs = plannerCosts(*matrix, n);
    const std::int64_t total = pairing::solveAssignment(costs, n).total;
    return total < Forbidden ? std::optional<std::int64_t>(total) : std::nullopt;
}

std::optional<std::int64_t> pairingTotal(const Departures& departures, const std::array<int, MaxFlights>& mexicoOf)
{
    const int n = departures.count;
    const std::optional<Matrix> matrix = matrixOf(departures);
    if (!matrix)
        return std::nullopt;
    std::int64_t total = 0;
    for (int am = 0; am < n; ++am) {
        const int row = matrix->order.placeAM[am];
        const int column = matrixColumn(*matrix, mexicoOf[am], n);
        const std::int32_t wait = matrix->wait[row][column];
        if (wait == 0)
            return std::nullopt;
        total += wait;
    }
    return total;
}

namespace {

std::vector<Flight> allFlights(int n)
{
    std::vector<Flight> flights;
    for (const Direction direction : {Direction::MexicoAcapulco, Direction::AcapulcoMexico})
        for (int column = 0; column < n; ++column)
            flights.push_back({direction, column});
    return flights;
}

} // namespace

namespace {

pairing::WaitTable transposed(const pairing::WaitTable& costs, int n)
{
    pairing::WaitTable result{};
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            result[c][r] = costs[r][c];
    return result;
}

// An optimal assignment kept with the dual potentials that prove it (reduced costs
// cost - u[row] - v[column] >= 0, zero on the matching). A matrix that differs from it in one
// row alone is solved again by one shortest augmenting path from that row, O(n^2), instead of
// afresh, O(n^3): the other rows' pairs stay tight and their reduced costs stay non-negative,
// so Dijkstra's search over reduced costs from the changed row reaches an optimum (the
// successive shortest path argument of the Hungarian method).
class KeptOptimum {
public:
    KeptOptimum(const pairing::WaitTable& costs, int n) : costs_(costs), n_(n)
    {
        const pairing::AssignmentSolution solved = pairing::solveAssignment(costs, n);
        total_ = solved.total;
        u_ = solved.rowPotential;
        v_ = solved.columnPotential;
        colOf_ = solved.columnOfRow;
        for (int r = 0; r < n; ++r)
            rowOf_[colOf_[r]] = r;
    }

    std::int64_t total() const { return total_; }
    const pairing::WaitTable& costs() const { return costs_; }

    // The optimal total of this one's costs with row `changed` replaced by `row`.
    std::int64_t withRowChanged(const std::array<std::int32_t, MaxFlights>& row, int changed) const
    {
        constexpr std::int64_t unreached = std::numeric_limits<std::int64_t>::max();
        std::array<int, MaxFlights> colOf = colOf_;
        std::array<int, MaxFlights> rowOf = rowOf_;
        const std::int64_t uChanged = [&] {
            std::int64_t least = unreached;
            for (int c = 0; c < n_; ++c)
                least = std::min(least, row[c] - v_[c]);
            return least;
        }();
        // Most moves keep the changed row's column tight: the pairing stands, and only its cost moves.
        const int matched = colOf_[changed];
        if (row[matched] - v_[matched] == uChanged)
            return total_ - costs_[changed][matched] + row[matched];
        const auto cost = [&](int r, int c) -> std::int64_t { return r == changed ? row[c] : costs_[r][c]; };
        const auto reduced = [&](int r, int c) { return cost(r, c) - (r == changed ? uChanged : u_[r]) - v_[c]; };
        rowOf[colOf[changed]] = -1; // the one free column the path must reach
        std::array<std::int64_t, MaxFlights> distance;
        std::array<int, MaxFlights> from;
        std::array<bool, MaxFlights> scanned{};
        for (int c = 0; c < n_; ++c) {
            distance[c] = reduced(changed, c);
            from[c] = changed;
        }
        for (;;) {
            int nearest = -1;
            for (int c = 0; c < n_; ++c)
                if (!scanned[c] && (nearest < 0 || distance[c] < distance[nearest]))
                    nearest = c;
            if (rowOf[nearest] < 0) {
                // Augment along the path back to the changed row.
                for (int c = nearest;;) {
                    const int r = from[c];
                    const int next = colOf[r];
                    rowOf[c] = r;
                    colOf[r] = c;
                    if (r == changed)
                        break;
                    c = next;
                }
                break;
            }
            scanned[nearest] = true;
            const int r = rowOf[nearest];
            for (int c = 0; c < n_; ++c)
                if (!scanned[c]) {
                    const std::int64_t through = distance[nearest] + reduced(r, c);
                    if (through < distance[c]) {
                        distance[c] = through;
                        from[c] = r;
                    }
                }
        }
        std::int64_t total = 0;
        for (int r = 0; r < n_; ++r)
            total += cost(r, colOf[r]);
        return total;
    }

private:
    pairing::WaitTable costs_;
    int n_;
    std::int64_t total_ = 0;
    std::array<std::int64_t, MaxFlights> u_{};
    std::array<std::int64_t, MaxFlights> v_{};
    std::array<int, MaxFlights> colOf_{};
    std::array<int, MaxFlights> rowOf_{};
};

// The planner's total of a moved timetable, and the total of one pairing held fixed (by column as
// typed) on it; nothing where the Start run refuses the timetable or the pairing needs a pair no
// crew can fly.
struct MovedTotal {
    std::optional<std::int64_t> best;
    std::optional<std::int64_t> kept;
};

std::optional<std::int64_t> admissibleTotal(std::int64_t total)
{
    return total < Forbidden ? std::optional<std::int64_t>(total) : std::nullopt;
}

// Solves timetables that differ from a base one in one flight's departure, from the base's
// optimum. A move that keeps the departure order and the start of every row (the Start run's
// alignment of the day-after-day list) changes only the moved flight's cells: its row, for an
// Acapulco flight; for a Mexico City flight one cell in each row, a single column when every
// row starts at the first column. Those cells are worked out alone, in O(n), and a single
// changed row or column is mended by one augmenting path (columns through the transposed
// problem), O(n^2); the fixed pairing's total changes by its cells among them. Other moves are
// the caller's to solve, from a new base.
class MovedSolver {
public:
    // A base for moves of flights of `direction`; `kept`, when given, is the pairing held fixed.
    MovedSolver(const Departures& departures, Direction direction, const std::array<int, MaxFlights>* kept)
        : departures_(departures), n_(departures.count)
    {
        const std::optional<Matrix> matrix = matrixOf(departures);
        if (!matrix)
            return;
        base_ = *matrix;
        costs_ = plannerCosts(*matrix, n_);
        if (direction == Direction::AcapulcoMexico)
            byRows_.emplace(costs_, n_);
        else
            byColumns_.emplace(transposed(costs_, n_), n_);
        if (kept) {
            keptColumn_.emplace();
            keptTotal_ = 0;
            for (int am = 0; am < n_; ++am) {
                const int row = matrix->order.placeAM[am];
                const int column = matrixColumn(*matrix, (*kept)[am], n_);
                (*keptColumn_)[row] = column;
                keptTotal_ += costs_[row][column];
            }
        }
        const pairing::Timetable& t = base_->order.timetable;
        for (int r = 0; r < n_; ++r) {
            ready_[r] = std::int64_t(t.DeparturesAM[r]) + pairing::FlightTime;
            // Each row's admissible position, and the best without its best flight, so that a
            // Mexico City flight's move finds every row's new one in O(1).
            best_[r] = secondBest_[r] = -1;
            bestFlight_[r] = -1;
            for (int s = 0; s < n_; ++s) {
                const std::int64_t position = candidate(t.DeparturesMA[s], s, ready_[r]);
                if (position < 0)
                    continue;
                if (best_[r] < 0 || position < best_[r]) {
                    secondBest_[r] = best_[r];
                    best_[r] = position;
                    bestFlight_[r] = s;
                } else if (secondBest_[r] < 0 || position < secondBest_[r]) {
                    secondBest_[r] = position;
                }
            }
        }
        // The base has a matrix, so its first row has a start.
        starts_ = *chain(best_);
        for (int r = 0; r < n_; ++r) {
            startFlight_[r] = static_cast<int>(starts_[r] % n_);
            startDay_[r] = starts_[r] / n_;
        }
    }

    // The totals of the base timetable.
    MovedTotal baseTotals() const
    {
        if (!base_)
            return {};
        return {admissibleTotal((byRows_ ? byRows_ : byColumns_)->total()), keptOf(keptTotal_)};
    }

    // The totals with `flight` leaving at `departure` instead, when the move keeps the order and
    // every row's start; nothing when it does not, and the caller solves afresh.
    std::optional<MovedTotal> movedTotals(const Flight& flight, std::int32_t departure) const
    {
        if (!base_ || std::abs(departure) > pairing::MaxAbsMinutes)
            return std::nullopt;
        return flight.direction == Direction::MexicoAcapulco ? mexicoMoved(flight, departure) : acapulcoMoved(flight, departure);
    }

private:
    std::optional<std::int64_t> keptOf(std::int64_t total) const
    {
        return keptColumn_ ? admissibleTotal(total) : std::nullopt;
    }

    // The position of sorted Mexico City flight `s`, leaving at `departure`, that is admissible
    // after `ready`, or -1 (as the Start run finds it).
    std::int64_t candidate(std::int64_t departure, int s, std::int64_t ready) const
    {
        const std::int64_t wait = departure - ready;
        const std::int64_t day = wait >= pairing::MinLayover
                                     ? 0
                                     : (pairing::MinLayover - wait + pairing::MinutesPerDay - 1) / pairing::MinutesPerDay;
        if (wait + pairing::MinutesPerDay * day > pairing::MaxLayover)
            return -1;
        return day * n_ + s;
    }

    // Each row's start from the rows' admissible positions, as the Start run chains them; nothing
    // when the first row has none (the timetable has no first column).
    std::optional<std::array<std::int64_t, MaxFlights>> chain(const std::array<std::int64_t, MaxFlights>& admissible) const
    {
        std::array<std::int64_t, MaxFlights> starts{};
        std::int64_t first = -1;
        for (int r = 0; r < n_; ++r) {
            std::int64_t start = admissible[r];
            if (r == 0 && start < 0)
                return std::nullopt;
            if (start < 0 || (r > 0 && first < start))
                start = first;
            first = starts[r] = start;
        }
        return starts;
    }

    static std::int32_t admissibleOrZero(std::int64_t wait)
    {
        return wait >= pairing::MinLayover ? static_cast<std::int32_t>(wait) : 0;
    }

    // The combined wait of one cell, as combineWaits takes it, priced as the planner does.
    static std::int32_t cost(std::int32_t inMexico, std::int32_t inAcapulco)
    {
        const bool takeAcapulco = (inAcapulco < inMexico && inAcapulco != 0) || inMexico == 0;
        const std::int32_t wait = takeAcapulco ? inAcapulco : inMexico;
        return wait == 0 ? Forbidden : wait;
    }

    // The Mexico City departure `c` places after row `r`'s start in the day-after-day list, with
    // `s` leaving at `departure` instead. Positions are kept as a flight and a day, so that no
    // division runs here: this is the innermost work of every move.
    std::int64_t departureAfter(int r, int c, int s, std::int64_t departure) const
    {
        int flight = startFlight_[r] + c;
        std::int64_t day = startDay_[r];
        if (flight >= n_) {
            flight -= n_;
            ++day;
        }
        const std::int64_t minutes = flight == s ? departure : base_->order.timetable.DeparturesMA[flight];
        return minutes + pairing::MinutesPerDay * day;
    }

    // Whether `departure` keeps sorted flight `s` between its neighbours (else the whole matrix may move).
    bool keepsOrder(const std::array<std::int32_t, MaxFlights>& sorted, int s, std::int32_t departure) const
    {
        return (s == 0 || sorted[s - 1] < departure) && (s + 1 >= n_ || sorted[s + 1] > departure);
    }

    // An Acapulco flight: its row's start must stay; then only its row changes.
    std::optional<MovedTotal> acapulcoMoved(const Flight& flight, std::int32_t departure) const
    {
        const Ordered& order = base_->order;
        const int s = order.placeAM[flight.column];
        if (!keepsOrder(order.timetable.DeparturesAM, s, departure))
            return std::nullopt;
        const std::int64_t ready = std::int64_t(departure) + pairing::FlightTime;
        std::array<std::int64_t, MaxFlights> admissible = best_;
        admissible[s] = -1;
        for (int m = 0; m < n_; ++m) {
            const std::int64_t position = candidate(order.timetable.DeparturesMA[m], m, ready);
            if (position >= 0 && (admissible[s] < 0 || position < admissible[s]))
                admissible[s] = position;
        }
        if (chain(admissible) != std::optional(starts_))
            return std::nullopt;
        const int last = n_ - 1; // the last row's start is the first column once every row is placed
        const std::int64_t leave = std::int64_t(departure) + pairing::MinutesPerDay;
        std::array<std::int32_t, MaxFlights> row{};
        for (int c = 0; c < n_; ++c) {
            const std::int32_t inMexico = admissibleOrZero(departureAfter(s, c, -1, 0) - ready);
            const std::int32_t inAcapulco = admissibleOrZero(leave - (departureAfter(last, c, -1, 0) + pairing::FlightTime));
            row[c] = cost(inMexico, inAcapulco);
        }
        std::int64_t kept = keptTotal_;
        if (keptColumn_)
            kept += row[(*keptColumn_)[s]] - costs_[s][(*keptColumn_)[s]];
        return MovedTotal{admissibleTotal(byRows_->withRowChanged(row, s)), keptOf(kept)};
    }

    // A Mexico City flight: every row's start must stay; then only its cells change, one in each
    // row, and usually all in one column.
    std::optional<MovedTotal> mexicoMoved(const Flight& flight, std::int32_t departure) const
    {
        const Ordered& order = base_->order;
        const int s = order.placeMA[flight.column];
        if (!keepsOrder(order.timetable.DeparturesMA, s, departure))
            return std::nullopt;
        std::array<std::int64_t, MaxFlights> admissible{};
        for (int r = 0; r < n_; ++r) {
            const std::int64_t others = bestFlight_[r] == s ? secondBest_[r] : best_[r];
            const std::int64_t mine = candidate(departure, s, ready_[r]);
            admissible[r] = others < 0 ? mine : mine < 0 ? others : std::min(others, mine);
        }
        if (chain(admissible) != std::optional(starts_))
            return std::nullopt;
        const int last = n_ - 1;
        const pairing::Timetable& t = order.timetable;
        // Each row's changed cells: where the flight stands in the row, and where it stands for
        // the waits in Acapulco.
        const auto placesAfter = [&](int r) { return s >= startFlight_[r] ? s - startFlight_[r] : s - startFlight_[r] + n_; };
        std::array<std::int32_t, MaxFlights> inRowCost{}, inFirstCost{};
        std::array<int, MaxFlights> inRow{};
        const int inFirst = placesAfter(last);
        bool oneColumn = true;
        for (int r = 0; r < n_; ++r) {
            const std::int64_t leave = std::int64_t(t.DeparturesAM[r]) + pairing::MinutesPerDay;
            inRow[r] = placesAfter(r);
            oneColumn = oneColumn && inRow[r] == inFirst;
            for (const int c : {inRow[r], inFirst}) {
                const std::int32_t inMexico = admissibleOrZero(departureAfter(r, c, s, departure) - ready_[r]);
                const std::int32_t inAcapulco =
                    admissibleOrZero(leave - (departureAfter(last, c, s, departure) + pairing::FlightTime));
                (c == inFirst ? inFirstCost : inRowCost)[r] = cost(inMexico, inAcapulco);
            }
        }
        if (oneColumn) {
            std::int64_t kept = keptTotal_;
            for (int r = 0; r < n_; ++r)
                if (keptColumn_ && (*keptColumn_)[r] == inFirst)
                    kept += inFirstCost[r] - costs_[r][inFirst];
            return MovedTotal{admissibleTotal(byColumns_->withRowChanged(inFirstCost, inFirst)), keptOf(kept)};
        }
        pairing::WaitTable costs = costs_;
        for (int r = 0; r < n_; ++r) {
            costs[r][inRow[r]] = inRowCost[r];
            costs[r][inFirst] = inFirstCost[r];
        }
        std::int64_t kept = 0;
        if (keptColumn_)
            for (int r = 0; r < n_; ++r)
                kept += costs[r][(*keptColumn_)[r]];
        return MovedTotal{admissibleTotal(pairing::solveAssignment(costs, n_).total), keptOf(kept)};
    }

    Departures departures_;
    int n_;
    std::optional<Matrix> base_;
    pairing::WaitTable costs_{};
    std::optional<KeptOptimum> byRows_;
    std::optional<KeptOptimum> byColumns_;
    std::optional<std::array<int, MaxFlights>> keptColumn_; // the fixed pairing: row -> column
    std::int64_t keptTotal_ = 0;
    std::array<std::int64_t, MaxFlights> ready_{};
    std::array<std::int64_t, MaxFlights> best_{};
    std::array<std::int64_t, MaxFlights> secondBest_{};
    std::array<int, MaxFlights> bestFlight_{};
    std::array<std::int64_t, MaxFlights> starts_{}; // each row's start: a position day * n + flight
    std::array<int, MaxFlights> startFlight_{};
    std::array<std::int64_t, MaxFlights> startDay_{};
};

// Both totals of every flight moved by every shift, the flights shared between the cores.
// Row f is flight f of allFlights(). Without `kept`, every kept total is nothing.
std::vector<std::vector<MovedTotal>> movedCurves(const Departures& departures, const std::vector<std::int32_t>& shifts,
                                                 const std::optional<std::array<int, MaxFlights>>& kept)
{
    const std::vector<Flight> flights = allFlights(departures.count);
    std::vector<std::vector<MovedTotal>> curves(flights.size());
    const auto work = [&](std::size_t first, std::size_t stride) {
        for (std::size_t f = first; f < flights.size(); f += stride) {
            const Flight& flight = flights[f];
            std::vector<MovedTotal>& row = curves[f];
            row.reserve(shifts.size());
            // Shift after shift from a base that is solved afresh only where the order or the
            // alignment changes, once per new arrangement.
            std::optional<MovedSolver> solver;
            for (const std::int32_t shift : shifts) {
                const std::int32_t departure = departureOf(departures, flight) + shift;
                if (solver)
                    if (const auto mended = solver->movedTotals(flight, departure)) {
                        row.push_back(*mended);
                        continue;
                    }
                solver.emplace(moved(departures, flight, shift), flight.direction, kept ? &*kept : nullptr);
                row.push_back(solver->baseTotals());
            }
        }
    };
    // Flights alternate between the two workers: each direction's cost is shared evenly.
    if (std::thread::hardware_concurrency() >= 2 && flights.size() >= 2) {
        std::future<void> other = std::async(std::launch::async, work, 1, 2);
        work(0, 2);
        other.get();
    } else {
        work(0, 1);
    }
    return curves;
}

// The stable range within ±`range`: outward from shift 0 while `holds(shift)`.
template <typename Holds>
std::pair<std::int32_t, std::int32_t> stableRange(std::int32_t range, const Holds& holds)
{
    std::int32_t low = 0;
    std::int32_t high = 0;
    while (high < range && holds(high + 1))
        ++high;
    while (low > -range && holds(low - 1))
        --low;
    return {low, high};
}

} // namespace

std::vector<std::vector<std::optional<std::int64_t>>> movedTotals(const Departures& departures,
                                                                  const std::vector<std::int32_t>& shifts)
{
    std::vector<std::vector<std::optional<std::int64_t>>> totals;
    for (const std::vector<MovedTotal>& curve : movedCurves(departures, shifts, std::nullopt)) {
        std::vector<std::optional<std::int64_t>>& row = totals.emplace_back();
        row.reserve(curve.size());
        for (const MovedTotal& moved : curve)
            row.push_back(moved.best);
    }
    return totals;
}

std::vector<DayCurve> wholeDay(const Departures& departures)
{
    std::vector<std::int32_t> shifts;
    for (int shift = -720; shift <= 720; ++shift)
        shifts.push_back(shift);
    const std::optional<PlannedPairing> now = plannerPairing(departures);
    const std::vector<std::vector<MovedTotal>> moved =
        movedCurves(departures, shifts, now ? std::optional(now->mexicoOf) : std::nullopt);
    const std::vector<Flight> flights = allFlights(departures.count);
    std::vector<DayCurve> curves;
    for (std::size_t f = 0; f < flights.size(); ++f) {
        DayCurve curve{flights[f], {}, 0, 0};
        curve.totals.reserve(shifts.size());
        for (const MovedTotal& total : moved[f])
            curve.totals.push_back(total.best);
        // Outward minute by minute while the pairing of now keeps the day's total.
        if (now)
            std::tie(curve.stableLow, curve.stableHigh) = stableRange(720, [&](std::int32_t shift) {
                const MovedTotal& at = moved[f][static_cast<std::size_t>(shift + 720)];
                return at.kept == at.best;
            });
        curves.push_back(std::move(curve));
    }
    return curves;
}

WhatIf whatIf(const Departures& departures, int range, int step)
{
    assert(range >= 1 && range <= 720 && step >= 1 && step <= range);
    const int n = departures.count;
    WhatIf result;
    result.range = range;
    result.step = step;
    const std::optional<PlannedPairing> now = plannerPairing(departures);
    if (now)
        result.total = now->total;
    for (int shift = -(range / step) * step; shift <= range; shift += step)
        result.shifts.push_back(shift);

    // Every minute of the range, for the stable ranges; the table takes its shifts from them.
    std::vector<std::int32_t> minutes;
    for (int shift = -range; shift <= range; ++shift)
        minutes.push_back(shift);
    const std::vector<std::vector<MovedTotal>> moved =
        movedCurves(departures, minutes, now ? std::optional(now->mexicoOf) : std::nullopt);
    const std::vector<Flight> flights = allFlights(n);
    for (std::size_t f = 0; f < flights.size(); ++f) {
        const Flight& flight = flights[f];
        const auto at = [&](std::int32_t shift) -> const MovedTotal& { return moved[f][static_cast<std::size_t>(shift + range)]; };
        WhatIf::Row row{flight, departureOf(departures, flight), {}, 0, 0};
        for (const std::int32_t shift : result.shifts)
            row.totals.push_back(at(shift).best);
        // The stable range: minute by minute outward while the pairing of now stays optimal.
        if (now)
            std::tie(row.stableLow, row.stableHigh) =
                stableRange(range, [&](std::int32_t shift) { return at(shift).kept && at(shift).kept == at(shift).best; });
        for (std::size_t i = 0; i < result.shifts.size(); ++i) {
            const auto& total = row.totals[i];
            if (!total || (result.total && *total >= *result.total))
                continue;
            const std::int32_t shift = result.shifts[i];
            const auto better = [&](const WhatIf::Move& best) {
                if (*total != best.total)
                    return *total < best.total;
                if (std::abs(shift) != std::abs(best.shift))
                    return std::abs(shift) < std::abs(best.shift);
                return shift < best.shift; // flights come in order, so the first found wins later ties
            };
            if (!result.best || better(*result.best))
                result.best = WhatIf::Move{flight, shift, *total};
        }
        result.rows.push_back(std::move(row));
    }
    return result;
}

namespace {

// A candidate of improve(): the shift of every flight (Mexico City flights first) and its total.
struct Candidate {
    std::vector<std::int32_t> shifts;
    std::optional<std::int64_t> total;
    int movedFlights = 0;
    std::int64_t movement = 0;
};

Departures shiftedBy(const Departures& departures, const std::vector<std::int32_t>& shifts)
{
    Departures result = departures;
    for (int i = 0; i < departures.count; ++i) {
        result.ma[i] += shifts[i];
        result.am[i] += shifts[departures.count + i];
    }
    return result;
}

Candidate evaluate(const Departures& departures, std::vector<std::int32_t> shifts)
{
    Candidate candidate{std::move(shifts), std::nullopt, 0, 0};
    candidate.total = plannerTotal(shiftedBy(departures, candidate.shifts));
    for (const std::int32_t shift : candidate.shifts) {
        candidate.movedFlights += shift != 0;
        candidate.movement += std::abs(shift);
    }
    return candidate;
}

// Whether `a` is better than `b`: a total (any total beats none), then fewer flights moved,
// then less movement.
bool better(const Candidate& a, const Candidate& b)
{
    if (a.total.has_value() != b.total.has_value())
        return a.total.has_value();
    if (a.total && *a.total != *b.total)
        return *a.total < *b.total;
    if (a.movedFlights != b.movedFlights)
        return a.movedFlights < b.movedFlights;
    return a.movement < b.movement;
}

} // namespace

Improvement improve(const Departures& departures, int window, int step, const std::vector<bool>& locked,
                    const Progress& progress)
{
    assert(window >= 1 && window <= 720 && step >= 1 && step <= window);
    const int n = departures.count;
    const int flights = 2 * n;
    assert(static_cast<int>(locked.size()) == flights);
    std::vector<std::vector<std::int32_t>> choices(static_cast<std::size_t>(flights));
    std::int64_t reach = 1;
    for (int f = 0; f < flights; ++f) {
        // Zero first, so that an unmoved flight is tried before any move of it.
        choices[f].push_back(0);
        if (!locked[f])
            for (int k = 1; k * step <= window; ++k) {
                choices[f].push_back(-k * step);
                choices[f].push_back(k * step);
            }
        reach = std::min<std::int64_t>(reach * static_cast<std::int64_t>(choices[f].size()), ExhaustiveLimit + 1);
    }

    Improvement result;
    Candidate best = evaluate(departures, std::vector<std::int32_t>(flights, 0));
    result.before = best.total;
    const auto consider = [&](Candidate candidate) {
        if (better(candidate, best))
            best = std::move(candidate);
    };

    bool stopped = false;
    std::int64_t considered = 0;
    // Asks whether to go on every 4,096 timetables, telling how far the search has come.
    const auto goOn = [&](double done) {
        if (!progress || ++considered % 4096 != 0)
            return true;
        stopped = stopped || !progress(done);
        return !stopped;
    };
    if (reach <= ExhaustiveLimit) {
        // Every timetable in reach, as an odometer over the flights' choices.
        std::vector<std::size_t> digit(static_cast<std::size_t>(flights), 0);
        std::vector<std::int32_t> shifts(static_cast<std::size_t>(flights), 0);
        for (std::int64_t tried = 0; goOn(static_cast<double>(tried) / static_cast<double>(reach)); ++tried) {
            int f = 0;
            while (f < flights && ++digit[f] == choices[f].size()) {
                digit[f] = 0;
                shifts[f] = choices[f][0];
                ++f;
            }
            if (f == flights)
                break;
            shifts[f] = choices[f][digit[f]];
            consider(evaluate(departures, shifts));
        }
        result.proven = !stopped;
    } else {
        // Single moves, then pairs of moves among the most promising flights, from the best so
        // far; restarts from seeded random timetables in reach keep it from one valley.
        std::mt19937 random(20261216);
        int round = 0;
        const auto descend = [&](Candidate start) {
            bool improved = true;
            while (improved && !stopped) {
                improved = false;
                for (int f = 0; f < flights; ++f)
                    for (const std::int32_t shift : choices[f]) {
                        if (shift == start.shifts[f] || !goOn(round / 4.0))
                            continue;
                        std::vector<std::int32_t> shifts = start.shifts;
                        shifts[f] = shift;
                        Candidate candidate = evaluate(departures, shifts);
                        if (better(candidate, start)) {
                            start = std::move(candidate);
                            improved = true;
                        }
                    }
            }
            // Two flights at once: each pair of flights, each moved one step either way.
            for (int f = 0; f < flights; ++f)
                for (int g = f + 1; g < flights; ++g)
                    for (const int df : {-step, step})
                        for (const int dg : {-step, step}) {
                            std::vector<std::int32_t> shifts = start.shifts;
                            shifts[f] += df;
                            shifts[g] += dg;
                            if (std::abs(shifts[f]) > window || std::abs(shifts[g]) > window || locked[f] || locked[g] ||
                                !goOn(round / 4.0))
                                continue;
                            Candidate candidate = evaluate(departures, shifts);
                            if (better(candidate, start))
                                start = std::move(candidate);
                        }
            return start;
        };
        // The best single move within the window, so the answer is never worse than it.
        const Candidate unmoved = best;
        for (int f = 0; f < flights && !stopped; ++f)
            for (const std::int32_t shift : choices[f])
                if (shift != 0 && goOn(0)) {
                    std::vector<std::int32_t> shifts = unmoved.shifts;
                    shifts[f] = shift;
                    consider(evaluate(departures, shifts));
                }
        consider(descend(unmoved));
        consider(descend(best));
        for (int restart = 0; restart < 3 && !stopped; ++restart) {
            ++round;
            std::vector<std::int32_t> shifts = best.shifts;
            for (int f = 0; f < flights; ++f)
                if (!locked[f] && random() % 4 == 0)
                    shifts[f] = choices[f][random() % choices[f].size()];
            consider(descend(evaluate(departures, shifts)));
        }
        // No pairing can wait less than the shortest admissible wait per crew.
        result.proven = false;
    }

    // No pairing waits less than the shortest admissible wait per crew: a total that meets it is
    // the best, however the search ended.
    if (best.total && *best.total == static_cast<std::int64_t>(n) * pairing::MinLayover)
        result.proven = true;
    result.after = best.total;
    result.timetable = shiftedBy(departures, best.shifts);
    for (int f = 0; f < flights; ++f)
        if (best.shifts[f] != 0) {
            const Flight flight{f < n ? Direction::MexicoAcapulco : Direction::AcapulcoMexico, f % n};
            result.moves.push_back({flight, departureOf(departures, flight), departureOf(result.timetable, flight)});
        }
    return result;
}

std::string hoursText(std::int32_t minutes, const std::string& decimalSeparator)
{
    assert(std::abs(minutes) <= pairing::MaxAbsMinutes);
    const std::int64_t magnitude = std::abs(static_cast<std::int64_t>(minutes));
    const std::string sign = minutes < 0 ? "-" : "";
    std::int64_t scale = 1;
    for (int decimals = 0; decimals <= 9; ++decimals, scale *= 10) {
        const std::int64_t scaled = magnitude * scale / 60;
        // Truncated first, then one unit further from zero, which truncation brings back: the
        // conversion rounds 17.05 to the nearest 80-bit number, just below, and 60 times that
        // truncates to 1022, so 1023 minutes are "17.06".
        for (const std::int64_t value : {scaled, scaled + 1}) {
            std::string digits = std::to_string(value / scale);
            if (decimals > 0) {
                std::string fraction = std::to_string(value % scale);
                fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
                while (!fraction.empty() && fraction.back() == '0')
                    fraction.pop_back();
                if (!fraction.empty())
                    digits += decimalSeparator + fraction;
            }
            const std::string text = sign + digits;
            if (pairing::hoursToMinutes(text, decimalSeparator) == minutes)
                return text;
        }
    }
    assert(false && "nine decimals always suffice");
    return sign + std::to_string(magnitude / 60);
}

pairing::TypedTimetable writtenInDepartureOrder(const Departures& departures, pairing::TypedTimetable typed,
                                                const std::string& decimalSeparator)
{
    const int n = departures.count;
    const Ordered order = ordered(departures);
    const pairing::TypedTimetable before = typed;
    // A flight that kept its minute keeps its text as typed, "3.5833333334" say; a moved one is
    // written anew.
    const auto written = [&](const std::string& was, std::int32_t minutes) {
        const std::optional<std::int32_t> read = pairing::hoursToMinutes(was, decimalSeparator);
        return read && *read == minutes ? was : hoursText(minutes, decimalSeparator);
    };
    for (int i = 0; i < n; ++i) {
        typed.ma[i] = written(before.ma[static_cast<std::size_t>(order.columnMA[i])], order.timetable.DeparturesMA[i]);
        typed.am[i] = written(before.am[static_cast<std::size_t>(order.columnAM[i])], order.timetable.DeparturesAM[i]);
    }
    // The pairs the rules name follow their flights to their new columns.
    for (auto* names : {&typed.pinnedPairs, &typed.forbiddenPairs})
        for (std::string& name : *names)
            if (const std::optional<Pair> pair = pairNamed(name, n))
                name = pairName({order.placeAM[pair->am], order.placeMA[pair->ma]});
    return typed;
}

Places placesInDepartureOrder(const Departures& departures)
{
    const Ordered order = ordered(departures);
    return {order.placeMA, order.placeAM};
}

std::variant<Departures, pairing::InvalidTimetable> readDepartures(const pairing::TypedTimetable& typed, int count,
                                                                   const std::string& decimalSeparator)
{
    pairing::RunState state;
    const pairing::RunOutcome outcome = pairing::computeRun(state, count, typed.ma, typed.am, decimalSeparator);
    if (const auto* invalid = std::get_if<pairing::InvalidTimetable>(&outcome))
        return *invalid;
    const pairing::Timetable& read = std::get<pairing::RunSummary>(outcome).timetable;
    Departures departures;
    departures.count = count;
    departures.ma = read.DeparturesMA;
    departures.am = read.DeparturesAM;
    return departures;
}

} // namespace planner
