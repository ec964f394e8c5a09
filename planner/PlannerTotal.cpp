#include "PlannerTotal.h"

#include "MovedCurves.h"
#include "PlannerMatrix.h"

#include "pairing/Assignment.h"
#include "pairing/Hours.h"
#include "pairing/PairingSearch.h"
#include "pairing/WaitMatrices.h"

#include <algorithm>
#include <cstdlib>
#include <future>
#include <limits>
#include <thread>

namespace planner {

using pairing::Direction;
using pairing::MaxFlights;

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

} // namespace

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

} // namespace planner
