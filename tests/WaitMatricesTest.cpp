/*
 * Checks buildLayoverMatrices and combineWaits on timetables in minutes, first against matrices
 * written out by hand, then against a literal reference on random input. A row is a flight from
 * the second list of departures and a column one from the first. Columns start at FirstColumn, a
 * position counted through the flights day after day, and a wait below 240 is stored as 0.
 */
#include "pairing/WaitMatrices.h"

#include "LiteralMatrices.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace pairing;

namespace {

// The flight count comes from ma alone, so am must have the same length.
Timetable timetable(const std::vector<std::int32_t>& ma, const std::vector<std::int32_t>& am)
{
    Timetable t;
    t.FlightCount = static_cast<std::int32_t>(ma.size());
    std::copy(ma.begin(), ma.end(), t.DeparturesMA.begin());
    std::copy(am.begin(), am.end(), t.DeparturesAM.begin());
    return t;
}

using Rows = std::vector<std::vector<std::int32_t>>;

// Crops the fixed-size table to its n × n corner, the part the flight count makes meaningful.
Rows rows(const WaitTable& table, int n)
{
    Rows out(n);
    for (int i = 0; i < n; ++i)
        out[i].assign(table[i].begin(), table[i].begin() + n);
    return out;
}

const Timetable DefaultTimetable = timetable({360, 450, 690, 1140, 1470}, {330, 540, 900, 1110, 1440});

TEST(WaitMatrices, DefaultTimetable)
{
    const auto layovers = buildLayoverMatrices(DefaultTimetable);
    ASSERT_TRUE(layovers);
    EXPECT_EQ(layovers->FirstColumn, 3);
    // Each wait is the column's departure less the row's, less 360. Column 0 is flight d: 1140 -
    // 330 - 360 = 450. Column 2 is flight a a day later: 360 + 1440 - 330 - 360 = 1110.
    EXPECT_EQ(rows(layovers->WaitInMexico, 5), (Rows{{450, 780, 1110, 1200, 1440},
                                                      {240, 570, 900, 990, 1230},
                                                      {0, 0, 540, 630, 870},
                                                      {0, 0, 330, 420, 660},
                                                      {0, 0, 0, 0, 330}}));
    // The other way round, with the row's flight on the next day: 330 + 1440 - 1140 - 360 = 270.
    EXPECT_EQ(rows(layovers->WaitInAcapulco, 5), (Rows{{270, 0, 0, 0, 0},
                                                        {480, 0, 0, 0, 0},
                                                        {840, 510, 0, 0, 0},
                                                        {1050, 720, 390, 300, 0},
                                                        {1380, 1050, 720, 630, 390}}));
    WaitTable combined{};
    // Takes the smaller of the two waits, but a 0 means no admissible wait and gives way: 450 and
    // 270 give 270, 780 and 0 give 780.
    combineWaits(*layovers, 5, combined);
    EXPECT_EQ(rows(combined, 5), (Rows{{270, 780, 1110, 1200, 1440},
                                       {240, 570, 900, 990, 1230},
                                       {840, 510, 540, 630, 870},
                                       {1050, 720, 330, 300, 660},
                                       {1380, 1050, 720, 630, 330}}));
    EXPECT_EQ(ColumnLetter(3, 5, 0), 'd');
    // Letters wrap round the flight count: (3 + 2) mod 5 = 0, which is a.
    EXPECT_EQ(ColumnLetter(3, 5, 2), 'a');
}

TEST(WaitMatrices, LayoverBounds)
{
    // Row 0 begins at an exact 240; row 1's 239 at the same column is stored as 0.
    const auto layovers = buildLayoverMatrices(timetable({600, 1000}, {0, 1}));
    ASSERT_TRUE(layovers);
    EXPECT_EQ(rows(layovers->WaitInMexico, 2), (Rows{{240, 640}, {0, 639}}));

    // Row 0 may begin with exactly 1440.
    EXPECT_EQ(buildLayoverMatrices(timetable({1800, 100}, {0, 0}))->FirstColumn, 0);
}

TEST(WaitMatrices, FirstColumnBeyondOneDayOfPositions)
{
    // The 1441 of flight a is skipped; the first admissible wait is flight b on the second day,
    // position 3, which a two-day list could not fill n columns from.
    const auto layovers = buildLayoverMatrices(timetable({1801, 300}, {0, 0}));
    ASSERT_TRUE(layovers);
    EXPECT_EQ(layovers->FirstColumn, 3);
    // 4321 is kept although it is over 1440: the upper bound only decides where the columns begin.
    EXPECT_EQ(rows(layovers->WaitInMexico, 2), (Rows{{1380, 4321}, {1380, 4321}}));
    EXPECT_EQ(ColumnLetter(layovers->FirstColumn, 2, 0), 'b');
    EXPECT_EQ(ColumnLetter(layovers->FirstColumn, 2, 1), 'a');
}

TEST(WaitMatrices, RejectsATimetableWithNoFirstColumn)
{
    // Flight a waits 239, then 1679; flight b 1640: nothing on any day is 240..1440.
    EXPECT_FALSE(buildLayoverMatrices(timetable({599, 2000}, {0, 0})));
    // Extreme but accepted times still find their column, many days ahead.
    const auto far = buildLayoverMatrices(timetable({-10'000'000, -10'000'000}, {10'000'000, 10'000'000}));
    ASSERT_TRUE(far);
    // The first day that fits is 13890 days ahead: 13890 × 1440 - 20000000 - 360 = 1240. With two
    // flights a day that is position 27780.
    EXPECT_GT(far->FirstColumn, 20000);
    EXPECT_GE(far->WaitInMexico[0][0], MinLayover);
    EXPECT_LE(far->WaitInMexico[0][0], MaxLayover);
}

TEST(WaitMatrices, LaterRowMovesFirstColumnBack)
{
    const auto layovers = buildLayoverMatrices(timetable({400, 1300}, {600, -200}));
    ASSERT_TRUE(layovers);
    // Row 0 finds its first wait at position 1 (1300 - 600 - 360 = 340), then row 1 finds one at
    // position 0 (400 + 200 - 360 = 240). Row 0 keeps the waits it took from position 1, while the
    // second matrix uses position 0 for both rows.
    EXPECT_EQ(layovers->FirstColumn, 0);
    EXPECT_EQ(rows(layovers->WaitInMexico, 2), (Rows{{340, 880}, {240, 1140}}));
    EXPECT_EQ(rows(layovers->WaitInAcapulco, 2), (Rows{{1280, 380}, {480, 0}}));
}

// Wherever the two-day design is defined, the day-after-day list gives the same matrices.
TEST(WaitMatrices, MatchesTheTwoDayDesignWhereItIsDefined)
{
    std::mt19937 random(7);
    int compared = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        const int n = std::uniform_int_distribution<int>(2, 15)(random);
        const bool halfHours = trial % 2;
        std::uniform_int_distribution<int> minutes(-300, 2400);
        std::vector<std::int32_t> ma(n), am(n);
        for (int i = 0; i < n; ++i) {
            ma[i] = halfHours ? minutes(random) / 30 * 30 : minutes(random);
            am[i] = halfHours ? minutes(random) / 30 * 30 : minutes(random);
        }
        // Together with the parity of trial this covers sorted and unsorted lists, each with free
        // minutes and with half hours.
        if (trial % 4 < 2) {
            std::sort(ma.begin(), ma.end());
            std::sort(am.begin(), am.end());
        }
        const Timetable t = timetable(ma, am);
        const auto expected = oracle::literalLayoverMatrices(t);
        // The reference gives no result where its two-day list is not enough; such trials are
        // skipped.
        if (!expected)
            continue;
        ++compared;
        const auto actual = buildLayoverMatrices(t);
        ASSERT_TRUE(actual);
        ASSERT_EQ(actual->FirstColumn, expected->FirstColumn);
        ASSERT_EQ(rows(actual->WaitInMexico, n), rows(expected->WaitInMexico, n));
        ASSERT_EQ(rows(actual->WaitInAcapulco, n), rows(expected->WaitInAcapulco, n));
    }
    // Guards against a loop that skips nearly everything and passes. It is a bound, not an exact
    // count, because the standard distributions may draw different numbers in different libraries.
    EXPECT_GT(compared, 5000);
}

} // namespace
