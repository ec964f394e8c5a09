#include "planner/Planner.h"

#include "pairing/Hours.h"
#include "pairing/StartRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <tuple>

using namespace planner;
using pairing::Direction;

namespace {

// The planner's total the long way: the timetable sorted and typed as hours, a whole Start run
// for its matrix, then every pairing without a 0 cell.
std::optional<std::int64_t> bruteForceTotal(const Departures& departures)
{
    const int n = departures.count;
    pairing::TypedTimetable typed = pairing::TypedTimetable::blank();
    std::vector<std::int32_t> ma(departures.ma.begin(), departures.ma.begin() + n);
    std::vector<std::int32_t> am(departures.am.begin(), departures.am.begin() + n);
    std::sort(ma.begin(), ma.end());
    std::sort(am.begin(), am.end());
    for (int i = 0; i < n; ++i) {
        typed.ma[i] = hoursText(ma[i], ".");
        typed.am[i] = hoursText(am[i], ".");
    }
    pairing::RunState state;
    const auto outcome = pairing::computeRun(state, n, typed.ma, typed.am, ".");
    if (!std::holds_alternative<pairing::RunSummary>(outcome))
        return std::nullopt;
    std::vector<int> columns(static_cast<std::size_t>(n));
    std::iota(columns.begin(), columns.end(), 0);
    std::optional<std::int64_t> best;
    do {
        std::int64_t total = 0;
        bool flyable = true;
        for (int r = 0; r < n && flyable; ++r) {
            flyable = state.WaitMatrix[r][columns[r]] != 0;
            total += state.WaitMatrix[r][columns[r]];
        }
        if (flyable && (!best || total < *best))
            best = total;
    } while (std::next_permutation(columns.begin(), columns.end()));
    return best;
}

Departures randomTimetable(int n, std::mt19937& random, int spread = 1440)
{
    Departures departures;
    departures.count = n;
    std::uniform_int_distribution<int> minute(0, spread);
    for (int i = 0; i < n; ++i) {
        departures.ma[i] = minute(random);
        departures.am[i] = minute(random);
    }
    return departures;
}

Departures timetableOf(std::vector<double> maHours, std::vector<double> amHours)
{
    Departures departures;
    departures.count = static_cast<int>(maHours.size());
    for (std::size_t i = 0; i < maHours.size(); ++i) {
        departures.ma[i] = static_cast<std::int32_t>(maHours[i] * 60);
        departures.am[i] = static_cast<std::int32_t>(amHours[i] * 60);
    }
    return departures;
}

TEST(Planner, TotalIsTheBestPairingWithoutImpossiblePairs)
{
    std::mt19937 random(15);
    int differing = 0;
    for (int trial = 0; trial < 300; ++trial) {
        const int n = 2 + trial % 6;
        // Half within a day, half over three days and unsorted, where 0 cells appear.
        const Departures departures = randomTimetable(n, random, trial % 2 ? 1440 : 4320);
        const auto expected = bruteForceTotal(departures);
        EXPECT_EQ(plannerTotal(departures), expected) << trial;
        if (const auto planned = plannerPairing(departures)) {
            EXPECT_EQ(pairingTotal(departures, planned->mexicoOf), planned->total);
        }
        differing += expected.has_value();
    }
    EXPECT_GT(differing, 100);

    // Unsorted as typed: Start's own pairing uses a pair no crew can fly; the planner's does not.
    const Departures odd = timetableOf({11.5, 1.5, 20}, {17, 7.5, 7.5});
    EXPECT_FALSE(inDepartureOrder(odd));
    EXPECT_EQ(plannerTotal(odd), bruteForceTotal(odd));
}

TEST(Planner, WhatIfValuesAreThoseOfTheMovedTimetables)
{
    std::mt19937 random(19);
    for (int trial = 0; trial < 13; ++trial) {
        // The last: a Mexico City flight whose row starts on the day before the other's.
        const Departures departures = trial < 12 ? randomTimetable(2 + trial % 4, random) : timetableOf({0, 47}, {9, 22});
        const WhatIf table = whatIf(departures, 60, 15);
        ASSERT_EQ(table.shifts, (std::vector<std::int32_t>{-60, -45, -30, -15, 0, 15, 30, 45, 60}));
        ASSERT_EQ(table.rows.size(), static_cast<std::size_t>(2 * departures.count));
        EXPECT_EQ(table.total, bruteForceTotal(departures));
        for (const WhatIf::Row& row : table.rows) {
            for (std::size_t i = 0; i < table.shifts.size(); ++i)
                EXPECT_EQ(row.totals[i], bruteForceTotal(moved(departures, row.flight, table.shifts[i])))
                    << flightName(row.flight) << " " << table.shifts[i];
            // Within the stable range the pairing of now stays optimal; just beyond it, it does not.
            EXPECT_LE(row.stableLow, 0);
            EXPECT_GE(row.stableHigh, 0);
            const auto planned = plannerPairing(departures);
            if (!planned)
                continue;
            for (const std::int32_t edge : {row.stableLow, row.stableHigh}) {
                const Departures at = moved(departures, row.flight, edge);
                EXPECT_EQ(pairingTotal(at, planned->mexicoOf), plannerTotal(at));
            }
            if (row.stableHigh < 60) {
                const Departures beyond = moved(departures, row.flight, row.stableHigh + 1);
                EXPECT_NE(pairingTotal(beyond, planned->mexicoOf), plannerTotal(beyond));
            }
        }
        // The best single move is the smallest total, strictly below now, by the tie rules.
        std::optional<WhatIf::Move> expected;
        for (const WhatIf::Row& row : table.rows)
            for (std::size_t i = 0; i < table.shifts.size(); ++i) {
                const auto& total = row.totals[i];
                if (!total || (table.total && *total >= *table.total))
                    continue;
                const std::int32_t shift = table.shifts[i];
                if (!expected || *total < expected->total ||
                    (*total == expected->total && std::abs(shift) < std::abs(expected->shift)) ||
                    (*total == expected->total && std::abs(shift) == std::abs(expected->shift) && shift < expected->shift))
                    expected = WhatIf::Move{row.flight, shift, *total};
            }
        ASSERT_EQ(table.best.has_value(), expected.has_value());
        if (expected) {
            EXPECT_EQ(table.best->flight, expected->flight);
            EXPECT_EQ(table.best->shift, expected->shift);
            EXPECT_EQ(table.best->total, expected->total);
        }
        if (trial == 12) {
            using Totals = std::vector<std::optional<std::int64_t>>;
            EXPECT_EQ(table.rows[0].totals, (Totals{1380, 1500, 1500, 1500, 1500, 1500, 1500, 1500, 1500}));
            ASSERT_TRUE(table.best);
            EXPECT_EQ(flightName(table.best->flight), "ma1");
            EXPECT_EQ(table.best->shift, -60);
            EXPECT_EQ(table.best->total, 1380);
        }
    }
}

// The whole-day curves mend a kept optimum where a move changes one row or column of the matrix;
// every value must be a fresh solve's, also where the move changes the order or the alignment.
TEST(Planner, MovedTotalsEqualFreshSolves)
{
    std::mt19937 random(31);
    std::vector<std::int32_t> shifts;
    for (int shift = -720; shift <= 720; shift += shift > -40 && shift < 40 ? 1 : 7)
        shifts.push_back(shift); // every minute near the departure, where order and alignment hold
    for (int trial = 0; trial < 13; ++trial) {
        const int n = trial < 4 ? 15 : trial < 8 ? trial : trial == 8 ? 2 : 3 + trial % 4 * 4;
        // Half-hour departures, as airlines list them, and any minute; the last four span two
        // days, so that rows start apart and moves need the repair of one column.
        Departures departures = randomTimetable(n, random, trial < 9 ? 1440 : 2880);
        if (trial % 4 < 2)
            for (int i = 0; i < n; ++i) {
                departures.ma[i] = departures.ma[i] / 30 * 30;
                departures.am[i] = departures.am[i] / 30 * 30;
            }
        if (trial == 8) { // rows that start at position 0, then none at all: refused, not mended
            departures.ma[0] = 3618;
            departures.ma[1] = 1908;
            departures.am[0] = 1326;
            departures.am[1] = 4015;
        }
        if (trial % 2 == 0) { // listed in departure order, as airlines do
            std::sort(departures.ma.begin(), departures.ma.begin() + n);
            std::sort(departures.am.begin(), departures.am.begin() + n);
        }
        const auto totals = movedTotals(departures, shifts);
        ASSERT_EQ(totals.size(), static_cast<std::size_t>(2 * n));
        for (int f = 0; f < 2 * n; ++f) {
            const Flight flight{f < n ? Direction::MexicoAcapulco : Direction::AcapulcoMexico, f % n};
            for (std::size_t i = 0; i < shifts.size(); ++i)
                ASSERT_EQ(totals[f][i], plannerTotal(moved(departures, flight, shifts[i])))
                    << trial << " " << flightName(flight) << " " << shifts[i];
        }
    }
}

TEST(Planner, WholeDayCurvesAgreeWithTheWhatIfTable)
{
    std::mt19937 random(37);
    const Departures departures = randomTimetable(6, random);
    const std::vector<DayCurve> curves = wholeDay(departures);
    const WhatIf table = whatIf(departures, 60, 5);
    ASSERT_EQ(curves.size(), table.rows.size());
    for (std::size_t f = 0; f < curves.size(); ++f) {
        ASSERT_EQ(curves[f].totals.size(), 1441u);
        for (std::size_t i = 0; i < table.shifts.size(); ++i)
            EXPECT_EQ(curves[f].totals[static_cast<std::size_t>(table.shifts[i] + 720)], table.rows[f].totals[i]);
        // Within ±60 the day's stable range is the table's, cut to the table's bounds.
        EXPECT_EQ(std::max(curves[f].stableLow, -60), table.rows[f].stableLow);
        EXPECT_EQ(std::min(curves[f].stableHigh, 60), table.rows[f].stableHigh);
    }
}

// The stable ranges of the day curves and of the what-if table, against their meaning: minute by
// minute outward from the departure, the pairing of now keeps the moved timetable's total (and,
// in the table, is a pairing at all). On timetables in and out of departure order, over two days.
TEST(Planner, StableRangesAreWhereThePairingOfNowStaysBest)
{
    std::mt19937 random(41);
    std::vector<Departures> timetables;
    for (const auto& [n, span, sorted] : {std::tuple{15, 1440, true}, std::tuple{15, 1440, false}, std::tuple{5, 2880, false}}) {
        Departures departures = randomTimetable(n, random, span);
        if (sorted) {
            std::sort(departures.ma.begin(), departures.ma.begin() + n);
            std::sort(departures.am.begin(), departures.am.begin() + n);
        }
        timetables.push_back(departures);
    }
    // Here a move of ma1 or am1 the wrong way leaves the pairing of now no total at all, while
    // the best total stays the same: the table's range ends there.
    const Departures noTotal = timetableOf({10, 8}, {0, 16.5});
    timetables.push_back(noTotal);
    for (const Departures& departures : timetables) {
        const int n = departures.count;
        const std::optional<PlannedPairing> now = plannerPairing(departures);
        ASSERT_TRUE(now);
        const auto reference = [&](const Flight& flight, std::int32_t range, bool pairingNeeded) {
            const auto holds = [&](std::int32_t shift) {
                const Departures movedTimetable = moved(departures, flight, shift);
                const auto kept = pairingTotal(movedTimetable, now->mexicoOf);
                return (kept || !pairingNeeded) && kept == plannerTotal(movedTimetable);
            };
            std::int32_t low = 0;
            std::int32_t high = 0;
            while (high < range && holds(high + 1))
                ++high;
            while (low > -range && holds(low - 1))
                --low;
            return std::pair{low, high};
        };
        const std::vector<DayCurve> curves = wholeDay(departures);
        const WhatIf table = whatIf(departures, 60, 5);
        for (std::size_t f = 0; f < curves.size(); ++f) {
            const Flight& flight = curves[f].flight;
            EXPECT_EQ(std::pair(curves[f].stableLow, curves[f].stableHigh), reference(flight, 720, false))
                << n << " " << flightName(flight);
            EXPECT_EQ(std::pair(table.rows[f].stableLow, table.rows[f].stableHigh), reference(flight, 60, true))
                << n << " " << flightName(flight);
        }
    }
    for (const WhatIf::Row& row : whatIf(noTotal, 60, 5).rows) {
        const std::string name = flightName(row.flight);
        if (name == "ma1" || name == "am1") {
            EXPECT_EQ(std::pair(row.stableLow, row.stableHigh), name == "ma1" ? std::pair(0, 60) : std::pair(-60, 0));
        }
    }
}

// n = 2 and 3 with a window of 30 and a step of 15: 625 and 15,625 timetables, all considered.
TEST(Planner, ImproveFindsTheBestTimetableInReach)
{
    std::mt19937 random(23);
    for (int trial = 0; trial < 6; ++trial) {
        const int n = 2 + trial % 2;
        const Departures departures = randomTimetable(n, random);
        std::vector<bool> locked(static_cast<std::size_t>(2 * n), false);
        if (trial >= 4)
            locked[0] = true;
        const Improvement found = improve(departures, 30, 15, locked);
        EXPECT_TRUE(found.proven);
        // Brute force: every combination of -30..30 in steps of 15.
        std::optional<std::int64_t> best = bruteForceTotal(departures);
        std::vector<int> digit(static_cast<std::size_t>(2 * n), 0);
        for (bool more = true; more;) {
            if (trial < 4 || digit[0] == 2) { // a locked flight stays where it is
                Departures candidate = departures;
                for (int i = 0; i < 2 * n; ++i)
                    (i < n ? candidate.ma[i] : candidate.am[i - n]) += (digit[i] - 2) * 15;
                const auto total = bruteForceTotal(candidate);
                if (total && (!best || *total < *best))
                    best = total;
            }
            int f = 0;
            while (f < 2 * n && ++digit[f] == 5)
                digit[f++] = 0;
            more = f < 2 * n;
        }
        EXPECT_EQ(found.after, best) << trial;
        EXPECT_EQ(found.before, bruteForceTotal(departures));
        EXPECT_EQ(plannerTotal(found.timetable), found.after);
        for (const Improvement::Move& move : found.moves) {
            EXPECT_LE(std::abs(move.to - move.from), 30);
            EXPECT_FALSE(trial >= 4 && move.flight == (Flight{Direction::MexicoAcapulco, 0}));
        }
    }
}

// The larger search: never worse than now or than the best single move, the same every time.
TEST(Planner, ImproveBeyondExhaustiveIsDeterministicAndNoWorse)
{
    std::mt19937 random(29);
    const Departures departures = randomTimetable(6, random);
    const std::vector<bool> locked(12, false);
    const Improvement first = improve(departures, 60, 5, locked);
    const Improvement again = improve(departures, 60, 5, locked);
    EXPECT_EQ(first.after, again.after);
    EXPECT_EQ(first.moves.size(), again.moves.size());

    // 121^4 timetables in reach, so a search of fixed effort; it reaches the bound of 240 minutes
    // a crew, and that proves its answer.
    const Improvement bounded = improve(timetableOf({10.25, 22}, {0, 12}), 60, 1, std::vector<bool>(4, false));
    EXPECT_EQ(bounded.after, 480);
    EXPECT_TRUE(bounded.proven);
    ASSERT_EQ(bounded.moves.size(), 1u);
    EXPECT_EQ(flightName(bounded.moves[0].flight), "ma1");
    EXPECT_EQ(bounded.moves[0].from, 615);
    EXPECT_EQ(bounded.moves[0].to, 600);
    const WhatIf single = whatIf(departures, 60, 5);
    ASSERT_TRUE(first.after);
    if (first.before) {
        EXPECT_LE(*first.after, *first.before);
    }
    if (single.best) {
        EXPECT_LE(*first.after, single.best->total);
    }
}

// A search told to stop answers at once with the best found so far, not proven.
TEST(Planner, ImproveStopsWhenToldTo)
{
    std::mt19937 random(41);
    const Departures departures = randomTimetable(3, random); // 9^6 = 531,441 timetables in reach
    const std::vector<bool> unlocked(6, false);
    std::vector<double> told;
    const Improvement stopped = improve(departures, 60, 15, unlocked, [&](double done) {
        told.push_back(done);
        return told.size() < 3;
    });
    EXPECT_EQ(told.size(), 3u);
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_LT(told.back(), 0.1);
    EXPECT_TRUE(!stopped.proven || (stopped.after && *stopped.after == 3 * 240));
    if (stopped.before) {
        ASSERT_TRUE(stopped.after);
        EXPECT_LE(*stopped.after, *stopped.before);
    }
    EXPECT_EQ(plannerTotal(stopped.timetable), stopped.after);
}

TEST(Planner, HoursTextsReadBackToTheSameMinute)
{
    for (const char* separator : {".", ","})
        for (std::int32_t minute = -1440; minute <= 2880; ++minute) {
            const std::string text = hoursText(minute, separator);
            ASSERT_EQ(pairing::hoursToMinutes(text, separator), minute) << text;
        }
    EXPECT_EQ(hoursText(450, "."), "7.5");
    EXPECT_EQ(hoursText(440, ","), "7,34"); // 440.4 minutes, truncated to 440
    EXPECT_EQ(hoursText(1023, "."), "17.06");  // 17.05 reads as 1022
    EXPECT_EQ(hoursText(-30, "."), "-0.5");
}

TEST(Planner, FlightNames)
{
    EXPECT_EQ(flightName({Direction::MexicoAcapulco, 2}), "ma3");
    EXPECT_EQ(flightNamed("am1", 5), (Flight{Direction::AcapulcoMexico, 0}));
    for (const char* bad : {"ma0", "ma6", "xx1", "am", "ma01", "ma1x"})
        EXPECT_FALSE(flightNamed(bad, 5)) << bad;
}

} // namespace
