/*
 * Holds the planner's answers about pairings against a slow count over all n! of them, or against
 * the Start run for timetables too long to enumerate. Departures are sorted, turned into wait
 * matrices and walked by a literal search; each pairing found is then translated back to flight
 * numbers as typed, so that it can be compared with the planner's result directly. Rules filter
 * that list and a stable sort ranks it, which makes the walk's order part of what is checked and
 * not just the totals. Random timetables come from fixed seeds, so a failing round can be
 * repeated.
 */
#include "planner/Choices.h"

#include "LiteralMatrices.h"
#include "LiteralSearch.h"

#include "pairing/StartRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <sstream>

using namespace planner;
using pairing::Direction;

namespace {

using Columns = std::array<int, pairing::MaxFlights>;

// Every pairing of the planner's matrix, the long way: each direction stably sorted, the
// matrices as first designed, and every one of the n! pairings in the order the Start run's
// walk visits them, named by column as typed.
struct Enumeration {
    int n = 0;
    pairing::LayoverMatrices layovers;
    pairing::WaitTable wait{};
    struct Leaf {
        // The total is the sum of the n combined waits in minutes. It is filled in even when a
        // wait is 0, so it means something only together with flyable.
        std::int64_t total = 0;
        bool flyable = true;
        // Indexed by Acapulco flight as typed, holding the Mexico City flight as typed, both from
        // 0: mexicoOf[0] == 2 is the pair am1-ma3. Places from n on stay 0, so whole arrays can be
        // compared.
        Columns mexicoOf{};
    };
    // Ties are broken by position in this list, so it must not be reordered before the stable sort
    // in ranking().
    std::vector<Leaf> leaves; // walk order
};

// Gives the typed column for each place in departure order: minutes {600, 300} give {1, 0}.
// Flights at the same minute keep their typed order, and places from n on stay 0.
Columns stableOrder(const std::array<std::int32_t, pairing::MaxFlights>& minutes, int n)
{
    Columns columns{};
    std::iota(columns.begin(), columns.begin() + n, 0);
    std::stable_sort(columns.begin(), columns.begin() + n, [&](int a, int b) { return minutes[a] < minutes[b]; });
    return columns;
}

// Place i takes its minute from typed column columnMA[i] or columnAM[i]. The caller keeps both
// orders, since the timetable itself no longer tells which typed flight stands where.
pairing::Timetable sortedTimetable(const Departures& departures, const Columns& columnMA, const Columns& columnAM)
{
    pairing::Timetable timetable;
    timetable.FlightCount = departures.count;
    for (int i = 0; i < departures.count; ++i) {
        timetable.DeparturesMA[i] = departures.ma[columnMA[i]];
        timetable.DeparturesAM[i] = departures.am[columnAM[i]];
    }
    return timetable;
}

// Nothing for a timetable the first design leaves undefined.
std::optional<Enumeration> enumerate(const Departures& departures, std::int32_t minLayover = pairing::MinLayover)
{
    const int n = departures.count;
    const Columns columnMA = stableOrder(departures.ma, n);
    const Columns columnAM = stableOrder(departures.am, n);
    const std::optional<pairing::LayoverMatrices> layovers =
        oracle::literalLayoverMatrices(sortedTimetable(departures, columnMA, columnAM), minLayover);
    if (!layovers)
        return std::nullopt;
    Enumeration all;
    all.n = n;
    all.layovers = *layovers;
    // Both the walk below and the totals of the leaves read this one table, so it has to be filled
    // before the search starts.
    pairing::combineWaits(*layovers, n, all.wait);
    std::vector<pairing::Pairing> visited;
    oracle::LiteralSearch literal{n, &all.wait, 0};
    // The search records the pairings it reaches here, in the order it reaches them; that order
    // becomes the order of the leaves.
    literal.visited = &visited;
    // The walk starts from the identity pairing, row r with column r, over the first n places.
    pairing::Pairing identity{};
    std::iota(identity.begin(), identity.begin() + n, 0);
    literal.search(n, identity);
    for (const pairing::Pairing& leaf : visited) {
        Enumeration::Leaf named;
        for (int r = 0; r < n; ++r) {
            // Row r is the Acapulco flight at place r in departure order, and leaf[r] is the
            // matrix column paired with it.
            named.total += all.wait[r][leaf[r]];
            // A wait of 0 marks a pair no crew can fly, not a free one. One such cell rules out
            // the whole pairing, however low its total.
            named.flyable = named.flyable && all.wait[r][leaf[r]] != 0;
            // Matrix columns begin at FirstColumn and wrap round, so the place in departure order
            // is found first and the typed column after it. With n = 3, FirstColumn = 2 and
            // leaf[r] = 1 the place is (2 + 1) % 3 = 0, so the flight is columnMA[0].
            named.mexicoOf[columnAM[r]] = columnMA[(layovers->FirstColumn + leaf[r]) % n];
        }
        all.leaves.push_back(named);
    }
    return all;
}

// With no rules both scans pass on their empty lists, and being flyable is the one condition left.
// A pin demands its exact partner; a forbid excludes just that one partner.
bool honours(const Enumeration::Leaf& leaf, const PairRules& rules)
{
    return leaf.flyable &&
           std::all_of(rules.pinned.begin(), rules.pinned.end(), [&](const Pair& p) { return leaf.mexicoOf[p.am] == p.ma; }) &&
           std::none_of(rules.forbidden.begin(), rules.forbidden.end(), [&](const Pair& p) { return leaf.mexicoOf[p.am] == p.ma; });
}

// The flyable pairings that honour the rules, by total, ties in walk order.
std::vector<Enumeration::Leaf> ranking(const Enumeration& all, const PairRules& rules)
{
    std::vector<Enumeration::Leaf> ranked;
    std::copy_if(all.leaves.begin(), all.leaves.end(), std::back_inserter(ranked), [&](const auto& leaf) { return honours(leaf, rules); });
    // The sort has to be stable: pairings of equal total must stay in walk order, because the
    // tests compare the ranking position by position.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.total < b.total; });
    return ranked;
}

// Departures within one day, so the first design's two days hold them. Tie-heavy ones sit on a
// coarse grid, where many pairings share a total.
Departures randomTimetable(int n, std::mt19937& random, bool tieHeavy)
{
    Departures departures;
    departures.count = n;
    std::uniform_int_distribution<int> minute(0, 1439);
    // Twelve slots of 120 minutes run from 0 to 1320, so flights often share a minute and
    // different pairings often add up to the same total.
    std::uniform_int_distribution<int> slot(0, 11);
    for (int i = 0; i < n; ++i) {
        departures.ma[i] = tieHeavy ? 120 * slot(random) : minute(random);
        departures.am[i] = tieHeavy ? 120 * slot(random) : minute(random);
    }
    return departures;
}

// Renumbers the flights so that typed order and departure order agree. Matrix places then need no
// translation through a column order, which the comparisons with Start rely on.
void inDepartureOrderAsTyped(Departures& departures)
{
    // The loop below overwrites departures while it still needs the old values, so it reads from
    // this copy.
    const Departures typed = departures;
    const Columns ma = stableOrder(typed.ma, typed.count);
    const Columns am = stableOrder(typed.am, typed.count);
    for (int i = 0; i < typed.count; ++i) {
        departures.ma[i] = typed.ma[ma[i]];
        departures.am[i] = typed.am[am[i]];
    }
}

// No rules, a pin on a pair of some flyable pairing, or that and forbidden pairs besides.
PairRules randomRules(const Enumeration& all, std::mt19937& random)
{
    PairRules rules;
    const int n = all.n;
    std::uniform_int_distribution<int> flight(0, n - 1);
    // Kind 0 gives no rules, 1 a pin alone, 2 a pin with up to two forbids, 3 a pin with up to
    // three. If no pairing is flyable the pin is left out, but the forbids are still drawn.
    const int kind = std::uniform_int_distribution<int>(0, 3)(random);
    std::vector<Enumeration::Leaf> flyable;
    std::copy_if(all.leaves.begin(), all.leaves.end(), std::back_inserter(flyable), [](const auto& leaf) { return leaf.flyable; });
    if (kind >= 1 && !flyable.empty()) {
        const auto& leaf = flyable[std::uniform_int_distribution<std::size_t>(0, flyable.size() - 1)(random)];
        const int am = flight(random);
        // Taken from a flyable pairing, the pin alone leaves at least that pairing, so an empty
        // ranking comes from the forbids.
        rules.pinned.push_back({am, leaf.mexicoOf[am]});
    }
    for (int i = 0; kind >= 2 && i < kind; ++i) {
        const Pair pair{flight(random), flight(random)};
        // A forbid equal to the pin is dropped. It would be a conflict of its own kind,
        // PinnedAndForbidden, whereas the ranking test expects NoPairingLeft whenever the rules
        // leave nothing.
        if (rules.pinned.empty() || !(pair == rules.pinned.front()))
            rules.forbidden.push_back(pair);
    }
    return rules;
}

TEST(Choices, RankingPinsAndPricesAgreeWithEveryPairingInWalkOrder)
{
    std::mt19937 random(20261216);
    int checked = 0;
    for (int round = 0; round < 160; ++round) {
        // The count runs from 2 to 7 flights, so the enumeration stays at 5,040 pairings or fewer
        // a round.
        const int n = 2 + round % 6;
        const bool tieHeavy = round % 2 == 1;
        const Departures departures = randomTimetable(n, random, tieHeavy);
        const std::optional<Enumeration> all = enumerate(departures);
        if (!all)
            continue;
        // Counts the rounds the enumeration could judge, including those that end in a conflict
        // below.
        ++checked;
        const PairRules rules = randomRules(*all, random);
        // The trace spells out the timetable and its rules, so a failure can be rebuilt by hand
        // without replaying the generator up to that round.
        std::ostringstream trace;
        trace << "round " << round << " ma";
        for (int i = 0; i < n; ++i)
            trace << ' ' << departures.ma[i];
        trace << " am";
        for (int i = 0; i < n; ++i)
            trace << ' ' << departures.am[i];
        for (const Pair& pin : rules.pinned)
            trace << " pin " << pairName(pin);
        for (const Pair& forbid : rules.forbidden)
            trace << " forbid " << pairName(forbid);
        SCOPED_TRACE(trace.str());
        const std::vector<Enumeration::Leaf> expected = ranking(*all, rules);
        // The ranking without rules is the baseline for extra minutes. It contains every pairing
        // of the ruled ranking, so free[0] exists whenever expected[0] does.
        const std::vector<Enumeration::Leaf> free = ranking(*all, {});

        const auto ranked = alternatives(departures, rules, 25);
        // Two empty outcomes are told apart: rules that leave nothing must be answered with a
        // conflict, while a timetable with no flyable pairing and no rules gives an ordinary
        // result without a best.
        if (expected.empty() && !rules.empty()) {
            ASSERT_TRUE(std::holds_alternative<RuleConflict>(ranked));
            EXPECT_EQ(std::get<RuleConflict>(ranked).kind, RuleConflict::NoPairingLeft);
            EXPECT_TRUE(std::holds_alternative<RuleConflict>(ruledPairing(departures, rules)));
            continue;
        }
        const Alternatives& found = std::get<Alternatives>(ranked);
        ASSERT_EQ(found.pairings.size(), std::min<std::size_t>(25, expected.size()));
        for (std::size_t i = 0; i < found.pairings.size(); ++i) {
            EXPECT_EQ(found.pairings[i].total, expected[i].total) << "pairing " << i;
            EXPECT_EQ(found.pairings[i].mexicoOf, expected[i].mexicoOf) << "pairing " << i;
        }
        if (expected.empty()) {
            EXPECT_FALSE(found.best);
            continue;
        }
        const std::int64_t ties = std::count_if(expected.begin(), expected.end(), [&](const auto& leaf) { return leaf.total == expected[0].total; });
        EXPECT_EQ(found.optimalCount, std::min<std::int64_t>(ties, OptimalCountLimit));
        // The count is capped at the limit, and a count equal to the limit is still exact; it
        // stops being exact with one tie more.
        EXPECT_EQ(found.optimalCountExact, ties <= OptimalCountLimit);
        EXPECT_EQ(found.best, expected[0].total);
        EXPECT_EQ(found.free, free[0].total);

        const RuledPairing best = std::get<RuledPairing>(ruledPairing(departures, rules));
        EXPECT_EQ(best.pairing.mexicoOf, expected[0].mexicoOf);
        // The extra is what the rules cost: the best total under them minus the best total without
        // any.
        EXPECT_EQ(best.extra, expected[0].total - free[0].total);

        const PairPrices prices = std::get<PairPrices>(pairPrices(departures, rules));
        for (int am = 0; am < n; ++am) {
            for (int ma = 0; ma < n; ++ma) {
                // The price of a pair is the cheapest pairing that holds it and honours the rules,
                // less the best total without rules. If that best is 2010 and the cheapest pairing
                // with the pair is 2130, the price is 120. It stays empty when no such pairing
                // exists, so a missing price is not a price of 0.
                std::optional<std::int64_t> price;
                for (const auto& leaf : expected)
                    if (leaf.mexicoOf[am] == ma && (!price || leaf.total - free[0].total < *price))
                        price = leaf.total - free[0].total;
                EXPECT_EQ(prices.extra[am][ma], price) << pairName({am, ma});
            }
        }
    }
    // Rounds without an enumeration are skipped, so this floor keeps the test from passing with
    // hardly anything compared.
    EXPECT_GT(checked, 120);
}

TEST(Choices, CountsBeyondTheLimitAreMarkedAndTiesKeepTheWalksOrder)
{
    // Every departure at midnight: every cell the same wait, every one of 8! pairings optimal.
    Departures departures;
    // 8! is 40,320 equal pairings, well past the limit, so the count must come back as the limit
    // and be marked inexact.
    departures.count = 8;
    const auto found = std::get<Alternatives>(alternatives(departures, {}, 10));
    EXPECT_EQ(found.optimalCount, OptimalCountLimit);
    EXPECT_FALSE(found.optimalCountExact);

    // Exactly at the limit the count is still exact: seven flights, ten forbids, 1,000 ties.
    Departures seven;
    seven.count = 7;
    PairRules forbids;
    for (const char* name : {"am1-ma2", "am1-ma5", "am2-ma4", "am3-ma3", "am4-ma7", "am5-ma2", "am5-ma4", "am5-ma6",
                             "am6-ma4", "am7-ma1"})
        forbids.forbidden.push_back(*pairNamed(name, 7));
    // One pairing is asked for, yet all 1,000 ties must be counted: the count does not depend on
    // how many pairings are returned.
    const auto atLimit = std::get<Alternatives>(alternatives(seven, forbids, 1));
    EXPECT_EQ(atLimit.optimalCount, 1000);
    EXPECT_TRUE(atLimit.optimalCountExact);

    const std::optional<Enumeration> all = enumerate(departures);
    ASSERT_TRUE(all);
    ASSERT_EQ(found.pairings.size(), 10u);
    // With all totals equal the ranking is the walk order itself, so the leaves serve as the
    // expected list without any sorting.
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_EQ(found.pairings[i].mexicoOf, all->leaves[i].mexicoOf) << i;
}

TEST(Choices, TheFirstAlternativeIsThePairingStartShows)
{
    // Timetables typed in departure order, up to fifteen flights: wherever Start searches and its
    // pairing uses no 0 cell, the ranking begins with that pairing.
    std::mt19937 random(15);
    int compared = 0;
    for (int round = 0; round < 400; ++round) {
        // The count runs from 2 to 14 + 1 flights. Fifteen flights have 15! pairings, too many to
        // list, so Start's own search is the reference here.
        const int n = 2 + round % 14;
        Departures departures = randomTimetable(n, random, round % 2 == 1);
        inDepartureOrderAsTyped(departures);
        pairing::TypedTimetable typed = pairing::TypedTimetable::blank();
        for (int i = 0; i < n; ++i) {
            // Start reads typed text, not minutes, so the departures are written as hours with the
            // same separator that is passed to computeRun.
            typed.ma[i] = hoursText(departures.ma[i], ".");
            typed.am[i] = hoursText(departures.am[i], ".");
        }
        pairing::RunState state;
        const auto outcome = pairing::computeRun(state, n, typed.ma, typed.am, ".");
        const auto* summary = std::get_if<pairing::RunSummary>(&outcome);
        // Without a summary, or with the diagonal taken, there is no searched pairing to compare.
        if (!summary || summary->diagonal)
            continue;
        Columns shown{};
        bool flyable = true;
        for (int r = 0; r < n; ++r) {
            flyable = flyable && state.WaitMatrix[r][state.BestPairing[r]] != 0;
            // The same turn by FirstColumn as in enumerate(), without the step through the typed
            // order, since the flights were put in departure order above.
            shown[r] = (summary->layovers.FirstColumn + state.BestPairing[r]) % n;
        }
        // Start's pairing may use a 0 cell, while the planner ranks flyable pairings only; the two
        // can differ there, so such rounds are left out.
        if (!flyable)
            continue;
        ++compared;
        const auto found = std::get<Alternatives>(alternatives(departures, {}, 1));
        ASSERT_EQ(found.pairings.size(), 1u);
        EXPECT_EQ(found.pairings[0].total, static_cast<std::int64_t>(state.BestTotal)) << "round " << round;
        EXPECT_EQ(found.pairings[0].mexicoOf, shown) << "round " << round;
    }
    EXPECT_GT(compared, 100);
}

TEST(Choices, ConflictingRulesAreNamed)
{
    // Three flights; am1 and ma1 cannot form a rotation (a 0 cell) in this timetable.
    Departures departures;
    departures.count = 3;
    departures.ma = {420, 720, 1140};
    departures.am = {60, 600, 960};
    const std::optional<Enumeration> all = enumerate(departures);
    ASSERT_TRUE(all);
    // Find a pair no crew can fly, by the long way.
    std::optional<Pair> unflyable;
    // Both loop conditions test unflyable, so the search ends at the first pair that no flyable
    // pairing holds.
    for (int am = 0; am < 3 && !unflyable; ++am)
        for (int ma = 0; ma < 3 && !unflyable; ++ma)
            if (std::none_of(all->leaves.begin(), all->leaves.end(), [&](const auto& leaf) { return leaf.flyable && leaf.mexicoOf[am] == ma; }))
                unflyable = Pair{am, ma};

    struct Case {
        const char* what;
        PairRules rules;
        RuleConflict::Kind kind;
        std::vector<Pair> pairs;
    };
    // In each case the first list of rules is pinned and the second forbidden, and a pair is
    // written {am, ma} from 0: {0, 2} is am1-ma3. The pairs at the end are those the conflict must
    // name, in that order; NoPairingLeft names none.
    std::vector<Case> cases = {
        {"pinned and forbidden", {{{0, 1}}, {{0, 1}}}, RuleConflict::PinnedAndForbidden, {{0, 1}}},
        {"two pins on am1", {{{0, 1}, {0, 2}}, {}}, RuleConflict::TwoPinsOnFlight, {{0, 1}, {0, 2}}},
        {"two pins on ma3", {{{0, 2}, {1, 2}}, {}}, RuleConflict::TwoPinsOnFlight, {{0, 2}, {1, 2}}},
        {"every pair of am1 forbidden", {{}, {{0, 0}, {0, 1}, {0, 2}}}, RuleConflict::NoPairingLeft, {}},
    };
    // The case is built from the pair found above, so it follows the departures if they are
    // changed.
    if (unflyable)
        cases.push_back({"a pin on a 0 cell", {{*unflyable}, {}}, RuleConflict::PinOnUnflyablePair, {*unflyable}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& outcome : {alternatives(departures, c.rules, 10)}) {
            ASSERT_TRUE(std::holds_alternative<RuleConflict>(outcome));
            EXPECT_EQ(std::get<RuleConflict>(outcome).kind, c.kind);
            EXPECT_EQ(std::get<RuleConflict>(outcome).pairs, c.pairs);
        }
        // The other two questions must refuse the same rules as well, though only the fact of a
        // conflict is checked for them.
        EXPECT_TRUE(std::holds_alternative<RuleConflict>(ruledPairing(departures, c.rules)));
        EXPECT_TRUE(std::holds_alternative<RuleConflict>(pairPrices(departures, c.rules)));
    }
    // This refers to the two pins on ma3 by their place in the list, so a case inserted before
    // them would shift it. Flight index 2 is the third flight, counted from 0.
    const RuleConflict twoOnMa = std::get<RuleConflict>(alternatives(departures, cases[2].rules, 1));
    EXPECT_EQ(twoOnMa.flight, (Flight{Direction::MexicoAcapulco, 2}));
}

TEST(Choices, RulesFollowTheirFlightsIntoDepartureOrder)
{
    // ma1 leaves after ma2 and am1 after am2: written in order, each pair names the new columns.
    Departures departures;
    departures.count = 2;
    departures.ma = {600, 300};
    departures.am = {100, 50};
    pairing::TypedTimetable typed = pairing::TypedTimetable::blank();
    typed.pinnedPairs = {"am1-ma1"};
    typed.forbiddenPairs = {"am2-ma1", "am3-ma1"}; // the last beyond the count: kept as it is
    // Each of the four flights changes place, 1 for 2. So am1-ma1 becomes am2-ma2 and am2-ma1
    // becomes am1-ma2, while am3 has no place to move to.
    const pairing::TypedTimetable written = writtenInDepartureOrder(departures, typed, ".");
    // The flight at minute 300 now comes first, and 300 minutes are 5 hours.
    EXPECT_EQ(written.ma[0], "5");
    EXPECT_EQ(written.pinnedPairs, std::vector<std::string>{"am2-ma2"});
    EXPECT_EQ(written.forbiddenPairs, (std::vector<std::string>{"am1-ma2", "am3-ma1"}));
    const Places places = placesInDepartureOrder(departures);
    EXPECT_EQ(places.ma[0], 1);
    EXPECT_EQ(places.ma[1], 0);

    // A flight that kept its minute keeps its text as typed, also where it changes place; only
    // the moved one is written anew.
    pairing::TypedTimetable typedHours = pairing::TypedTimetable::blank();
    // Times 60 this is 215.000000004, which counts as minute 215. Writing it anew would change the
    // digits the user typed.
    typedHours.ma[0] = "3.5833333334"; // 215 minutes
    typedHours.ma[1] = "1";
    typedHours.am[0] = "0,5e1"; // not read with ".": written anew
    typedHours.am[1] = "6";
    departures.ma = {215, 240}; // ma2 moved from 1:00 to 4:00, now after ma1
    departures.am = {300, 360};
    const pairing::TypedTimetable moved = writtenInDepartureOrder(departures, typedHours, ".");
    EXPECT_EQ(moved.ma[0], "3.5833333334");
    EXPECT_EQ(moved.ma[1], "4");
    // The departures decide: am1 stands at minute 300 and its text could not be read, so 300 / 60
    // = 5 is written in its place.
    EXPECT_EQ(moved.am[0], "5");
    EXPECT_EQ(moved.am[1], "6");
}

// Names count flights from 1 and pairs from 0. Reading takes the flight count as its bound and
// must match the whole text, so am1-ma4 fails for three flights and a trailing hyphen or leading
// space fails as well.
TEST(Choices, PairNamesReadBack)
{
    EXPECT_EQ(pairName({0, 2}), "am1-ma3");
    EXPECT_EQ(pairNamed("am1-ma3", 3), (Pair{0, 2}));
    EXPECT_EQ(pairNamed("am15-ma15", 15), (Pair{14, 14}));
    for (const char* wrong : {"ma1-am3", "am1-ma4", "am0-ma1", "am1ma3", "am1-ma3-", "am1-", "-ma3", "am1-am2", " am1-ma3"})
        EXPECT_FALSE(pairNamed(wrong, 3)) << wrong;
}

TEST(Choices, CrewsPerBaseAgreeWithEveryPairingAndEveryChoiceOfWaits)
{
    std::mt19937 random(1216);
    for (int round = 0; round < 60; ++round) {
        // At most six flights: 6! pairings times 2^6 choices of city are 46,080 sums a round.
        const int n = 2 + round % 5;
        // In departure order, so that Start's matrix is the planner's.
        Departures departures = randomTimetable(n, random, round % 2 == 1);
        inDepartureOrderAsTyped(departures);
        const std::optional<Enumeration> all = enumerate(departures);
        if (!all)
            continue;
        SCOPED_TRACE("round " + std::to_string(round));
        // Indexed by the number of crews based in Mexico City, from 0 to n, which makes n + 1
        // entries. An entry stays empty when no flyable pairing gives that split.
        std::vector<std::optional<std::int64_t>> expected(static_cast<std::size_t>(n) + 1);
        std::vector<int> columns(static_cast<std::size_t>(n));
        // next_permutation goes through all orders only when it starts from the ascending one.
        // These are matrix columns, left untranslated because only totals are compared.
        std::iota(columns.begin(), columns.end(), 0);
        do {
            for (int choice = 0; choice < 1 << n; ++choice) {
                // Bit r set: row r's crew waits in Acapulco, so it is based in Mexico City.
                std::int64_t total = 0;
                bool flyable = true;
                for (int r = 0; r < n; ++r) {
                    const std::int32_t wait = (choice >> r & 1) ? all->layovers.WaitInAcapulco[r][columns[r]]
                                                                : all->layovers.WaitInMexico[r][columns[r]];
                    flyable = flyable && wait != 0;
                    total += wait;
                }
                // The number of set bits is the number of crews based in Mexico City: with n = 3,
                // choice 5 has bits 0 and 2 set and competes for expected[2].
                auto& best = expected[std::popcount(static_cast<unsigned>(choice))];
                if (flyable && (!best || total < *best))
                    best = total;
            }
        } while (std::next_permutation(columns.begin(), columns.end()));
        const CrewsPerBase found = crewsPerBase(departures);
        EXPECT_EQ(found.totals, expected);
        // Start's pairing has its own split, so the best of that split costs no more than it.
        const std::optional<std::int64_t> total = plannerTotal(departures);
        if (found.shown && total) {
            EXPECT_TRUE(found.totals[*found.shown]);
            // The comparison puts empty entries last, so the minimum is the smallest total
            // present. Over all splits together it must be the planner's own total.
            EXPECT_EQ(*std::min_element(expected.begin(), expected.end(), [](auto a, auto b) { return a && (!b || *a < *b); }), total);
        }
    }
}

TEST(Choices, EqualWaitsCountAsMexicoCityCrewsAsThePairsGridShowsThem)
{
    // Mexico City flights at 12:00 and 13:00, Acapulco flights at 0:00 and 1:00. The diagonal
    // pairs wait 360 minutes in either city; the crossed ones 300 in one city and 420 in the
    // other. Start takes the diagonal (720), and its grid bases both crews in Mexico City.
    Departures departures;
    departures.count = 2;
    departures.ma = {720, 780};
    departures.am = {0, 60};
    const CrewsPerBase found = crewsPerBase(departures);
    // With no crew or both in Mexico City, the diagonal gives 360 + 360 and the crossed pairs 300
    // + 420, 720 either way. With one crew in each city, both crossed pairs can take their shorter
    // wait: 300 + 300 = 600.
    EXPECT_EQ(found.totals, (std::vector<std::optional<std::int64_t>>{720, 600, 720}));
    EXPECT_EQ(found.shown, 2);
}

TEST(Choices, RestSweepAgreesWithTheFirstDesignAtEveryMinimum)
{
    std::mt19937 random(720);
    for (int round = 0; round < 12; ++round) {
        const int n = 2 + round % 4;
        const Departures departures = randomTimetable(n, random, round % 2 == 1);
        SCOPED_TRACE("round " + std::to_string(round));
        // The points form a step function: each total holds from its own minLayover up to the next
        // point's.
        const std::vector<RestPoint> points = restSweep(departures);
        ASSERT_FALSE(points.empty());
        // The first point has to start at 1, or the lowest minimums would have no total to
        // compare.
        EXPECT_EQ(points.front().minLayover, 1);
        std::size_t point = 0;
        for (std::int32_t minimum = 1; minimum <= RestSweepHigh; ++minimum) {
            // The minimum only rises, so the cursor only moves forward. With points at 1 and 300,
            // minimum 299 still reads the first and 300 moves on to the second.
            while (point + 1 < points.size() && points[point + 1].minLayover <= minimum)
                ++point;
            if (point > 0) {
                // A new point must bring a new total; neighbours with the same one should have
                // been a single step.
                EXPECT_NE(points[point].total, points[point - 1].total);
            }
            if (minimum == pairing::MinLayover) {
                EXPECT_EQ(points[point].total, plannerTotal(departures));
            }
            const std::optional<Enumeration> all = enumerate(departures, minimum);
            // The sweep still answers for such a minimum, but the enumeration has no result to
            // hold it against.
            if (!all)
                continue;
            // Stays empty when this minimum leaves no flyable pairing, and the point must then
            // hold an empty total too.
            std::optional<std::int64_t> best;
            for (const auto& leaf : all->leaves)
                if (leaf.flyable && (!best || leaf.total < *best))
                    best = leaf.total;
            ASSERT_EQ(points[point].total, best) << "minimum " << minimum;
        }
    }
}

} // namespace
