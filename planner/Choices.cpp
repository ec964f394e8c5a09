#include "Choices.h"

#include "PlannerMatrix.h"

#include "pairing/Assignment.h"
#include "pairing/PairingSearch.h"
#include "pairing/Rotations.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <limits>
#include <queue>

namespace planner {

using pairing::Direction;
using pairing::MaxFlights;

std::string pairName(const Pair& pair)
{
    return flightName({Direction::AcapulcoMexico, pair.am}) + "-" + flightName({Direction::MexicoAcapulco, pair.ma});
}

std::optional<Pair> pairNamed(const std::string& name, int count)
{
    const std::size_t dash = name.find('-');
    if (dash == std::string::npos)
        return std::nullopt;
    const std::optional<Flight> acapulco = flightNamed(name.substr(0, dash), count);
    const std::optional<Flight> mexico = flightNamed(name.substr(dash + 1), count);
    if (!acapulco || !mexico || acapulco->direction != Direction::AcapulcoMexico ||
        mexico->direction != Direction::MexicoAcapulco)
        return std::nullopt;
    return Pair{acapulco->column, mexico->column};
}

TypedRules typedRules(const pairing::TypedTimetable& typed, int count)
{
    TypedRules result;
    for (const auto& [names, pairs] : {std::pair{&typed.pinnedPairs, &result.rules.pinned},
                                       std::pair{&typed.forbiddenPairs, &result.rules.forbidden}}) {
        for (const std::string& name : *names) {
            if (const std::optional<Pair> pair = pairNamed(name, count))
                pairs->push_back(*pair);
            else
                result.outside.push_back(name);
        }
    }
    return result;
}

namespace {

// The planner's matrix of a timetable with the rules priced in: a forbidden pair, and every
// other cell of a pinned pair's row and column, cost Forbidden like a pair no crew can fly.
struct RuledProblem {
    Matrix matrix;
    int n = 0;
    pairing::WaitTable costs{};
    std::optional<std::int64_t> free; // the planner's total without the rules
};

struct Cell {
    int row = 0;
    int column = 0;
};

Cell cellOf(const Matrix& matrix, const Pair& pair, int n)
{
    return {matrix.order.placeAM[pair.am], matrixColumn(matrix, pair.ma, n)};
}

std::optional<std::int64_t> admissibleTotal(std::int64_t total)
{
    return total < Forbidden ? std::optional<std::int64_t>(total) : std::nullopt;
}

std::optional<RuleConflict> conflictAmong(const Matrix& matrix, const PairRules& rules, int n)
{
    for (const Pair& pin : rules.pinned)
        if (std::find(rules.forbidden.begin(), rules.forbidden.end(), pin) != rules.forbidden.end())
            return RuleConflict{RuleConflict::PinnedAndForbidden, {pin}, {}};
    for (std::size_t i = 0; i < rules.pinned.size(); ++i) {
        for (std::size_t j = i + 1; j < rules.pinned.size(); ++j) {
            const Pair& a = rules.pinned[i];
            const Pair& b = rules.pinned[j];
            if (a.am == b.am && a.ma != b.ma)
                return RuleConflict{RuleConflict::TwoPinsOnFlight, {a, b}, {Direction::AcapulcoMexico, a.am}};
            if (a.ma == b.ma && a.am != b.am)
                return RuleConflict{RuleConflict::TwoPinsOnFlight, {a, b}, {Direction::MexicoAcapulco, a.ma}};
        }
    }
    for (const Pair& pin : rules.pinned) {
        const Cell cell = cellOf(matrix, pin, n);
        if (matrix.wait[cell.row][cell.column] == 0)
            return RuleConflict{RuleConflict::PinOnUnflyablePair, {pin}, {}};
    }
    return std::nullopt;
}

[[maybe_unused]] bool withinCount(const PairRules& rules, int n)
{
    const auto within = [n](const Pair& pair) { return pair.am >= 0 && pair.am < n && pair.ma >= 0 && pair.ma < n; };
    return std::all_of(rules.pinned.begin(), rules.pinned.end(), within) &&
           std::all_of(rules.forbidden.begin(), rules.forbidden.end(), within);
}

// The ruled problem, or the conflict among the rules that needs no solve; nothing when the
// Start run refuses the timetable.
std::optional<std::variant<RuledProblem, RuleConflict>> ruledProblem(const Departures& departures, const PairRules& rules)
{
    const int n = departures.count;
    assert(n >= pairing::MinFlights && n <= MaxFlights);
    assert(withinCount(rules, n));
    std::optional<Matrix> matrix = matrixOf(departures);
    if (!matrix)
        return std::nullopt;
    if (const std::optional<RuleConflict> conflict = conflictAmong(*matrix, rules, n))
        return *conflict;
    RuledProblem problem{*matrix, n, plannerCosts(*matrix, n), std::nullopt};
    problem.free = admissibleTotal(pairing::solveAssignment(problem.costs, n).total);
    for (const Pair& pair : rules.forbidden) {
        const Cell cell = cellOf(problem.matrix, pair, n);
        problem.costs[cell.row][cell.column] = Forbidden;
    }
    for (const Pair& pair : rules.pinned) {
        const Cell cell = cellOf(problem.matrix, pair, n);
        for (int i = 0; i < n; ++i) {
            if (i != cell.column)
                problem.costs[cell.row][i] = Forbidden;
            if (i != cell.row)
                problem.costs[i][cell.column] = Forbidden;
        }
    }
    return problem;
}

RankedPairing byColumnAsTyped(const Matrix& matrix, const pairing::Pairing& columnOfRow, std::int64_t total, int n)
{
    RankedPairing ranked;
    ranked.total = total;
    for (int r = 0; r < n; ++r)
        ranked.mexicoOf[matrix.order.columnAM[r]] = mexicoColumn(matrix, columnOfRow[r], n);
    return ranked;
}

// A child's index in the walk's order (0 for the child that keeps the node's last column, then
// p + 1 for the child that swaps in column p) and the position of the column it fixes.
int childPosition(int child, int level)
{
    return child == 0 ? level - 1 : child - 1;
}

// A part of the walk: the leaves below a node of level `level` (rows level..n-1 fixed, the
// node's arrangement of columns in `node`) in its children firstChild..endChild-1. Such a part
// is a contiguous stretch of the walk's order, so the first of its best leaves is what the walk
// over its rows and columns finds.
struct Part {
    int level = 0;
    pairing::Pairing node{};
    int firstChild = 0;
    int endChild = 0;
    std::array<std::int8_t, MaxFlights> path{}; // child indices from the root to the node
    int depth = 0;
    std::int64_t fixedCost = 0;

    // The first best leaf, once found: its total, its columns and its whole path.
    std::int64_t total = 0;
    pairing::Pairing leaf{};
    std::array<std::int8_t, MaxFlights> leafPath{};
};

// The order in which parts give up their leaves: by total, ties in the walk's order.
struct LaterLeaf {
    bool operator()(const Part& a, const Part& b) const
    {
        return a.total != b.total ? a.total > b.total : a.leafPath > b.leafPath;
    }
};

// One step of the walk below a part's node: the arrangement met at a level (in the part's own
// positions) and the child entered.
struct Step {
    int level = 0;
    pairing::Pairing arrangement{};
    int child = 0;
};

// The walk's steps from the part's node down to `subLeaf` (a pairing of the part's free rows
// onto the positions 0..level-1 of its node): the same rotations of the arrangement as the walk
// makes.
std::vector<Step> stepsTo(const pairing::Pairing& subLeaf, int level)
{
    std::vector<Step> steps;
    pairing::Pairing arrangement{};
    for (int i = 0; i < level; ++i)
        arrangement[i] = i;
    for (int k = level; k > 1; --k) {
        const int column = subLeaf[k - 1];
        int p = -1;
        if (arrangement[k - 1] != column)
            p = static_cast<int>(std::find(arrangement.begin(), arrangement.begin() + k - 1, column) - arrangement.begin());
        assert(p < k - 1);
        steps.push_back({k, arrangement, p + 1});
        if (p >= 0) {
            const int fixed = arrangement[p];
            for (int q = p; q > 0; --q)
                arrangement[q] = arrangement[q - 1];
            arrangement[0] = arrangement[k - 1];
            arrangement[k - 1] = fixed;
        }
    }
    return steps;
}

// Finds the part's first best leaf; false when every leaf of it holds a Forbidden cell.
bool findFirstBestLeaf(Part& part, const pairing::WaitTable& costs, int n)
{
    const int k = part.level;
    pairing::WaitTable sub{};
    for (int i = 0; i < k; ++i)
        for (int j = 0; j < k; ++j)
            sub[i][j] = costs[i][part.node[j]];
    for (int child = 0; child < k; ++child)
        if (child < part.firstChild || child >= part.endChild)
            sub[k - 1][childPosition(child, k)] = Forbidden;
    const pairing::SearchResult found = pairing::search(k, sub);
    if (found.BestTotal >= static_cast<std::uint32_t>(Forbidden))
        return false;
    part.total = part.fixedCost + found.BestTotal;
    for (int i = 0; i < n; ++i)
        part.leaf[i] = i < k ? part.node[found.BestPairing[i]] : part.node[i];
    part.leafPath = part.path;
    int depth = part.depth;
    for (const Step& step : stepsTo(found.BestPairing, k))
        part.leafPath[depth++] = static_cast<std::int8_t>(step.child);
    return true;
}

// The parts that hold the rest of `part` once its first best leaf is taken (Lawler's form of
// Murty's partition): at each node on the way down, the children before and after the one
// entered, within the part's own range at its top.
std::vector<Part> remainderOf(const Part& part, const pairing::WaitTable& costs, int n)
{
    std::vector<Part> parts;
    const int k = part.level;
    // The leaf's columns in the node's positions, as the walk below it met them.
    pairing::Pairing subLeaf{};
    for (int i = 0; i < k; ++i)
        subLeaf[i] = static_cast<int>(std::find(part.node.begin(), part.node.begin() + k, part.leaf[i]) - part.node.begin());
    const std::vector<Step> steps = stepsTo(subLeaf, k);
    for (std::size_t s = 0; s < steps.size(); ++s) {
        const Step& step = steps[s];
        Part rest;
        rest.level = step.level;
        for (int i = 0; i < n; ++i)
            rest.node[i] = i < k ? part.node[step.arrangement[i]] : part.node[i];
        rest.path = part.path;
        rest.depth = part.depth;
        for (std::size_t above = 0; above < s; ++above)
            rest.path[rest.depth++] = static_cast<std::int8_t>(steps[above].child);
        for (int r = rest.level; r < n; ++r)
            rest.fixedCost += costs[r][rest.node[r]];
        const int first = s == 0 ? part.firstChild : 0;
        const int end = s == 0 ? part.endChild : step.level;
        for (const auto& [from, to] : {std::pair{first, step.child}, std::pair{step.child + 1, end}}) {
            if (from >= to)
                continue;
            rest.firstChild = from;
            rest.endChild = to;
            parts.push_back(rest);
        }
    }
    return parts;
}

// How many pairings have the smallest total, as the perfect matchings of the cells whose
// reduced cost is zero (complementary slackness), counted over subsets of columns row by row.
std::int64_t optimalCount(const pairing::WaitTable& costs, const pairing::AssignmentSolution& optimum, int n)
{
    std::vector<std::int64_t> ways(std::size_t{1} << n, 0);
    ways[0] = 1;
    for (std::uint32_t taken = 0; taken + 1 < (std::uint32_t{1} << n); ++taken) {
        if (ways[taken] == 0)
            continue;
        const int row = std::popcount(taken);
        for (int column = 0; column < n; ++column)
            if (!(taken >> column & 1) && costs[row][column] - optimum.rowPotential[row] == optimum.columnPotential[column])
                ways[taken | std::uint32_t{1} << column] += ways[taken];
    }
    return ways.back();
}

} // namespace

std::variant<Alternatives, RuleConflict> alternatives(const Departures& departures, const PairRules& rules, int count)
{
    assert(count >= 1 && count <= MaxAlternatives);
    const auto problem = ruledProblem(departures, rules);
    Alternatives result;
    if (!problem)
        return result;
    if (const auto* conflict = std::get_if<RuleConflict>(&*problem))
        return *conflict;
    const RuledProblem& ruled = std::get<RuledProblem>(*problem);
    const int n = ruled.n;
    result.free = ruled.free;
    const pairing::AssignmentSolution optimum = pairing::solveAssignment(ruled.costs, n);
    result.best = admissibleTotal(optimum.total);
    if (!result.best)
        return rules.empty() ? std::variant<Alternatives, RuleConflict>(result) : RuleConflict{};
    const std::int64_t ties = optimalCount(ruled.costs, optimum, n);
    result.optimalCountExact = ties <= OptimalCountLimit;
    result.optimalCount = std::min(ties, OptimalCountLimit);

    Part root;
    root.level = n;
    root.endChild = n;
    for (int i = 0; i < n; ++i)
        root.node[i] = i;
    std::priority_queue<Part, std::vector<Part>, LaterLeaf> parts;
    if (findFirstBestLeaf(root, ruled.costs, n))
        parts.push(root);
    while (!parts.empty() && static_cast<int>(result.pairings.size()) < count) {
        const Part part = parts.top();
        parts.pop();
        result.pairings.push_back(byColumnAsTyped(ruled.matrix, part.leaf, part.total, n));
        for (Part rest : remainderOf(part, ruled.costs, n)) {
            if (findFirstBestLeaf(rest, ruled.costs, n))
                parts.push(rest);
        }
    }
    return result;
}

std::variant<RuledPairing, RuleConflict> ruledPairing(const Departures& departures, const PairRules& rules)
{
    const auto problem = ruledProblem(departures, rules);
    if (!problem)
        return RuleConflict{};
    if (const auto* conflict = std::get_if<RuleConflict>(&*problem))
        return *conflict;
    const RuledProblem& ruled = std::get<RuledProblem>(*problem);
    const pairing::SearchResult found = pairing::search(ruled.n, ruled.costs);
    if (found.BestTotal >= static_cast<std::uint32_t>(Forbidden))
        return RuleConflict{};
    RuledPairing result;
    result.pairing = byColumnAsTyped(ruled.matrix, found.BestPairing, found.BestTotal, ruled.n);
    result.extra = found.BestTotal - *ruled.free; // a ruled pairing is a free one too
    return result;
}

std::variant<PairPrices, RuleConflict> pairPrices(const Departures& departures, const PairRules& rules)
{
    const auto problem = ruledProblem(departures, rules);
    PairPrices prices;
    if (!problem)
        return prices;
    if (const auto* conflict = std::get_if<RuleConflict>(&*problem))
        return *conflict;
    const RuledProblem& ruled = std::get<RuledProblem>(*problem);
    const int n = ruled.n;
    const pairing::AssignmentSolution optimum = pairing::solveAssignment(ruled.costs, n);
    if (!admissibleTotal(optimum.total))
        return rules.empty() ? std::variant<PairPrices, RuleConflict>(prices) : RuleConflict{};
    pairing::Pairing rowOf{};
    for (int r = 0; r < n; ++r)
        rowOf[optimum.columnOfRow[r]] = r;
    const auto reduced = [&](int r, int c) {
        return ruled.costs[r][c] - optimum.rowPotential[r] - optimum.columnPotential[c];
    };
    constexpr std::int64_t Unreached = std::numeric_limits<std::int64_t>::max();
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            if (ruled.costs[r][c] >= Forbidden)
                continue;
            std::int64_t total = optimum.total;
            const int freed = optimum.columnOfRow[r];
            if (freed != c) {
                // Row r takes column c; the row that had c must reach the column r left by an
                // alternating path, the shortest over reduced costs (Dijkstra, dense).
                const int start = rowOf[c];
                std::array<std::int64_t, MaxFlights> distance;
                std::array<bool, MaxFlights> settled{};
                for (int j = 0; j < n; ++j)
                    distance[j] = j == c ? Unreached : reduced(start, j);
                settled[c] = true;
                for (;;) {
                    int nearest = -1;
                    for (int j = 0; j < n; ++j)
                        if (!settled[j] && (nearest < 0 || distance[j] < distance[nearest]))
                            nearest = j;
                    if (nearest == freed)
                        break;
                    settled[nearest] = true;
                    const int row = rowOf[nearest];
                    for (int j = 0; j < n; ++j)
                        if (!settled[j])
                            distance[j] = std::min(distance[j], distance[nearest] + reduced(row, j));
                }
                total += reduced(r, c) + distance[freed];
            }
            if (total < Forbidden)
                prices.extra[ruled.matrix.order.columnAM[r]][mexicoColumn(ruled.matrix, c, n)] = total - *ruled.free;
        }
    }
    return prices;
}

namespace {

// The number of crews based in Mexico City in the pairing Start shows, as its pairs grid shows
// each crew's base; nothing when Start refuses or its pairing holds a pair no crew can fly.
std::optional<int> shownMexicoCrews(const Departures& departures)
{
    const int n = departures.count;
    pairing::TypedTimetable typed = pairing::TypedTimetable::blank();
    for (int i = 0; i < n; ++i) {
        typed.ma[i] = hoursText(departures.ma[i], ".");
        typed.am[i] = hoursText(departures.am[i], ".");
    }
    pairing::RunState state;
    const pairing::RunOutcome outcome = pairing::computeRun(state, n, typed.ma, typed.am, ".");
    const auto* summary = std::get_if<pairing::RunSummary>(&outcome);
    if (!summary)
        return std::nullopt;
    int inMexico = 0;
    for (const pairing::Rotation& rotation : pairing::chosenRotations(*summary, state)) {
        if (!rotation.admissible)
            return std::nullopt;
        inMexico += rotation.basedInMexico;
    }
    return inMexico;
}

} // namespace

CrewsPerBase crewsPerBase(const Departures& departures)
{
    const int n = departures.count;
    assert(n >= pairing::MinFlights && n <= MaxFlights);
    CrewsPerBase result;
    result.totals.assign(static_cast<std::size_t>(n) + 1, std::nullopt);
    result.shown = shownMexicoCrews(departures);
    const std::optional<Matrix> matrix = matrixOf(departures);
    if (!matrix)
        return result;

    // best[taken · (n+1) + k]: the smallest total of rows 0..|taken|-1 on the columns `taken`
    // with k crews based in Mexico City so far.
    constexpr std::int64_t None = std::numeric_limits<std::int64_t>::max();
    const std::size_t width = static_cast<std::size_t>(n) + 1;
    std::vector<std::int64_t> best((std::size_t{1} << n) * width, None);
    best[0] = 0;
    for (std::uint32_t taken = 0; taken + 1 < (std::uint32_t{1} << n); ++taken) {
        const int row = std::popcount(taken);
        for (int k = 0; k <= row; ++k) {
            const std::int64_t sofar = best[taken * width + k];
            if (sofar == None)
                continue;
            for (int column = 0; column < n; ++column) {
                if (taken >> column & 1)
                    continue;
                const std::size_t next = (taken | std::uint32_t{1} << column) * width;
                // Waiting in Acapulco: the crew left Mexico City first.
                if (const std::int32_t wait = matrix->layovers.WaitInAcapulco[row][column]; wait != 0)
                    best[next + k + 1] = std::min(best[next + k + 1], sofar + wait);
                if (const std::int32_t wait = matrix->layovers.WaitInMexico[row][column]; wait != 0)
                    best[next + k] = std::min(best[next + k], sofar + wait);
            }
        }
    }
    const std::size_t all = ((std::size_t{1} << n) - 1) * width;
    for (int k = 0; k <= n; ++k)
        if (best[all + k] != None)
            result.totals[k] = best[all + k];
    return result;
}

std::vector<RestPoint> restSweep(const Departures& departures)
{
    const int n = departures.count;
    assert(n >= pairing::MinFlights && n <= MaxFlights);
    std::vector<RestPoint> points;
    for (std::int32_t minimum = 1; minimum <= RestSweepHigh; ++minimum) {
        std::optional<std::int64_t> total;
        if (const std::optional<Matrix> matrix = matrixOf(departures, minimum))
            total = admissibleTotal(pairing::solveAssignment(plannerCosts(*matrix, n), n).total);
        if (points.empty() || points.back().total != total)
            points.push_back({minimum, total});
    }
    return points;
}

} // namespace planner
