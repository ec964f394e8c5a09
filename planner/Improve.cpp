#include "Improve.h"

#include "PlannerTotal.h"

#include "pairing/WaitMatrices.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <random>

namespace planner {

using pairing::Direction;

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

} // namespace planner
