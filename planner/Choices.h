#pragma once

// Choices among pairings: every equally good pairing, the best pairing under pinned and
// forbidden pairs, the price of every pair, and what the rules of the service cost (crews per
// base, the minimum rest). All on the planner's matrix (the timetable in departure order, pairs
// no crew can fly left out), so each answer agrees with the planner's total. Pairs are named by
// their flights' columns as typed.

#include "Planner.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace planner {

// One rotation's two flights: Acapulco flight `am` and Mexico City flight `ma`, by column as
// typed, from 0.
struct Pair {
    int am = 0;
    int ma = 0;
    bool operator==(const Pair&) const = default;
};

// "am1-ma3".
std::string pairName(const Pair& pair);
// The pair so named within a timetable of `count` flights, or nothing. O(1).
std::optional<Pair> pairNamed(const std::string& name, int count);

// What the scheduler insists on: pairs every pairing must contain, and pairs none may.
struct PairRules {
    std::vector<Pair> pinned;
    std::vector<Pair> forbidden;
    bool empty() const { return pinned.empty() && forbidden.empty(); }
    bool operator==(const PairRules&) const = default;
};

// The rules a typed timetable carries, for `count` flights: a name of a flight beyond the count
// (or no pair's name at all) is left out of `rules` and listed in `outside`, in its order. O(rules).
struct TypedRules {
    PairRules rules;
    std::vector<std::string> outside;
};
TypedRules typedRules(const pairing::TypedTimetable& typed, int count);

// Why no pairing honours the rules, naming the conflict.
struct RuleConflict {
    enum Kind {
        PinnedAndForbidden, // `pairs[0]` is both pinned and forbidden
        TwoPinsOnFlight,    // `pairs[0]` and `pairs[1]` are pinned and share `flight`
        PinOnUnflyablePair, // `pairs[0]` is pinned, and no crew can fly it (a 0 cell)
        NoPairingLeft,      // each rule can be kept, but no pairing keeps them all
    };
    Kind kind = NoPairingLeft;
    std::vector<Pair> pairs;
    Flight flight;
};

// A pairing by column as typed: `mexicoOf[am]` is the Mexico City flight paired with Acapulco
// flight `am`, and its total.
struct RankedPairing {
    std::int64_t total = 0;
    std::array<int, pairing::MaxFlights> mexicoOf{};
};

// The ranking's cap, and how far the pairings of the smallest total are counted exactly.
inline constexpr int MaxAlternatives = 1000;
inline constexpr std::int64_t OptimalCountLimit = 1000;

struct Alternatives {
    // The smallest total under the rules; nothing when the timetable has no pairing without a
    // pair no crew can fly (then `pairings` is empty).
    std::optional<std::int64_t> best;
    // The free optimum: the planner's total, without the rules.
    std::optional<std::int64_t> free;
    // How many pairings have the smallest total: exact up to OptimalCountLimit, that limit and
    // not exact beyond.
    std::int64_t optimalCount = 0;
    bool optimalCountExact = true;
    // The `count` best pairings (fewer when there are fewer), by total, ties in the order in
    // which the Start run's walk over the planner's matrix meets them.
    std::vector<RankedPairing> pairings;
};

// The `count` best pairings honouring `rules`, ranked by partition (Murty's method), the
// partition following the walk's own tree so that ties keep the walk's order: each part is a
// node of the walk with its children from some index on, a contiguous stretch of the walk, whose
// first best leaf is found by one assignment solve and the walk below that node.
// Preconditions: 2 <= departures.count <= 15, 1 <= count <= MaxAlternatives, every pair of
// `rules` within the count. O(count · n · n^3) at worst; the first is the planner's pairing.
// A conflict among the rules is returned instead, checked in the order of RuleConflict's kinds.
std::variant<Alternatives, RuleConflict> alternatives(const Departures& departures, const PairRules& rules, int count);

// The best pairing honouring `rules` (the first in the walk's order) and its extra total over
// the free optimum.
struct RuledPairing {
    RankedPairing pairing;
    std::int64_t extra = 0;
};
// Preconditions as for alternatives. O(n^3) plus the walk.
std::variant<RuledPairing, RuleConflict> ruledPairing(const Departures& departures, const PairRules& rules);

// For every pair, the extra total over the free optimum of the best pairing that honours
// `rules` and contains that pair; nothing where no such pairing exists. 0 marks the pairs of the
// free optimal pairings (under no rules). `extra[am][ma]` by column as typed.
struct PairPrices {
    std::array<std::array<std::optional<std::int64_t>, pairing::MaxFlights>, pairing::MaxFlights> extra{};
};
// One assignment solve, then for each pair one shortest augmenting path over the solve's reduced
// costs (Dijkstra, O(n^2)) mends the optimum around it: O(n^4) in all. Preconditions as for
// alternatives.
std::variant<PairPrices, RuleConflict> pairPrices(const Departures& departures, const PairRules& rules);

// The smallest total with exactly k crews based in Mexico City, for k = 0..n. A crew is based
// where its first flight leaves: in Mexico City when it waits in Acapulco. Each pair may be flown
// with either of its admissible waits. `shown` is the number of crews based in Mexico City in
// the pairing Start shows, each crew's base as the pairs grid shows it; nothing when Start
// refuses the timetable or its pairing holds a pair no crew can fly.
struct CrewsPerBase {
    std::vector<std::optional<std::int64_t>> totals; // n + 1 values, k = 0 first
    std::optional<int> shown;
};
// Exact, by a dynamic programme over the subsets of Mexico City flights already taken, row by
// row: O(2^n · n^2). Precondition: 2 <= departures.count <= 15.
CrewsPerBase crewsPerBase(const Departures& departures);

// The planner's total when the minimum layover is `minLayover` in place of 240 in every rule of
// the matrices; the Start run keeps 240.
struct RestPoint {
    std::int32_t minLayover = 0;
    std::optional<std::int64_t> total;
};
inline constexpr std::int32_t RestSweepHigh = 720;
// One point at 1 and one at every minimum up to RestSweepHigh where the total changes: the
// total stays that of a point until the next. Every minimum is solved, O(720 · n^3).
// Precondition: 2 <= departures.count <= 15.
std::vector<RestPoint> restSweep(const Departures& departures);

} // namespace planner
