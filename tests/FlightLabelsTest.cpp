/*
 * Checks the Russian texts that name flights, pairs, crews and matrix cells, and the crews worked
 * out from a pairing. The tests move from clock times up to flights and pairs, then to crews and
 * cell notes, with expected strings written out in full. Two tests compare numbers instead: crews
 * against the rotations of the Start run, and the sum of crew waits against the total of a ranked
 * pairing. No state is shared between tests; several just begin from the same default timetable.
 */
#include "planner/FlightLabels.h"

#include "pairing/Rotations.h"
#include "pairing/StartRun.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>

using namespace planner;
using pairing::Direction;

namespace {

// The default timetable: Mexico City 6, 7.5, 11.5, 19, 24.5; Acapulco 5.5, 9, 15, 18.5, 24.
Departures defaultDepartures()
{
    // Count first, then Mexico City's departures and Acapulco's, in minutes: 7.5 hours is 450. The
    // crew comparison types the same times as hours, so a change here must be made there too.
    return {5, {360, 450, 690, 1140, 1470}, {330, 540, 900, 1110, 1440}};
}

TEST(FlightLabels, ClockTimesCarryTheirDay)
{
    // Days are counted by rounding down, also below zero: −1441 is two days back plus 1439
    // minutes, hence 23:59 (−2). The minus in the expected text is the typographic sign, not an
    // ASCII hyphen.
    const std::pair<std::int64_t, const char*> cases[] = {
        {590, "9:50"},        {0, "0:00"},           {1439, "23:59"},      {1440 + 330, "5:30 (+1)"},
        {-30, "23:30 (−1)"},  {-1440, "0:00 (−1)"},  {-1441, "23:59 (−2)"}, {3 * 1440 + 120, "2:00 (+3)"},
        {370, "6:10"},        {1450, "0:10 (+1)"},   {369, "6:09"},
    };
    for (const auto& [minute, text] : cases)
        EXPECT_EQ(clockWithDay(minute), text) << minute;
    EXPECT_EQ(shiftText(-5), "−5 мин");
    EXPECT_EQ(shiftText(30), "+30 мин");
    EXPECT_EQ(shiftText(0), "0 мин");
}

TEST(FlightLabels, FlightsAndPairsByCityTimeAndGridLabel)
{
    const Departures departures = defaultDepartures();
    EXPECT_EQ(flightLabel(departures, {Direction::MexicoAcapulco, 2}), "Мехико 11:30 (3)");
    EXPECT_EQ(flightLabel(departures, {Direction::AcapulcoMexico, 1}), "Аккапулько 9:00 (b)");
    EXPECT_EQ(flightLabel(departures, {Direction::MexicoAcapulco, 4}), "Мехико 0:30 (+1) (5)");
    // A pair holds the Acapulco index first and the Mexico City index second, both from zero,
    // while the text puts Mexico City first. The stored form counts from one, so am2-ma4 is {1,
    // 3}.
    EXPECT_EQ(pairLabel(departures, {1, 3}), "Мехико 19:00 (4) + Аккапулько 9:00 (b)");
    EXPECT_EQ(storedPairLabel(departures, "am2-ma4"), "Мехико 19:00 (4) + Аккапулько 9:00 (b)");
    EXPECT_EQ(storedPairLabel(departures, "am2-ma9"), "am2-ma9"); // no such flight: kept as stored
}

// Each crew's base and wait are the pairs grid's: the Start run's own rotations agree with the
// planner's crews for Start's pairing, on a timetable already in departure order.
TEST(FlightLabels, CrewsAgreeWithTheStartRunsRotations)
{
    const Departures departures = defaultDepartures();
    pairing::RunState state;
    const auto outcome = pairing::computeRun(state, 5, {"6", "7.5", "11.5", "19", "24.5"}, {"5.5", "9", "15", "18.5", "24"}, ".");
    const auto& summary = std::get<pairing::RunSummary>(outcome);
    RankedPairing start;
    // Turns the run's choice into the planner's form, where the Acapulco row is the index and the
    // Mexico City flight the value.
    for (const pairing::Rotation& rotation : pairing::chosenRotations(summary, state))
        start.mexicoOf[static_cast<std::size_t>(rotation.row)] = rotation.mexicoFlight;
    const std::vector<Crew> crews = crewsOf(departures, start);
    // Must stop the test on a mismatch, since rows index into the crews below.
    ASSERT_EQ(crews.size(), 5u);
    for (const pairing::Rotation& rotation : pairing::chosenRotations(summary, state)) {
        const Crew& crew = crews[static_cast<std::size_t>(rotation.row)];
        EXPECT_EQ(crew.pair, (Pair{rotation.row, rotation.mexicoFlight}));
        EXPECT_EQ(crew.basedInMexico, rotation.basedInMexico) << rotation.row;
        EXPECT_EQ(crew.wait, rotation.wait) << rotation.row;
    }
    EXPECT_EQ(crewText(departures, crews[0]).rfind("Экипаж из ", 0), 0u);

    // Equal waits either way round: the crew is based in Mexico City.
    const Departures even{2, {720, 780}, {0, 60}};
    RankedPairing diagonal;
    diagonal.mexicoOf[0] = 0;
    diagonal.mexicoOf[1] = 1;
    const std::vector<Crew> evenCrews = crewsOf(even, diagonal);
    ASSERT_EQ(evenCrews.size(), 2u);
    EXPECT_TRUE(evenCrews[0].basedInMexico);
    EXPECT_EQ(crewText(even, evenCrews[0]), "Экипаж из Мехико: Мехико 12:00 (1) → Аккапулько 0:00 (+1) (a), ожидание 360 мин");
}

// A crew's flights are named at the times it flies them, a later day marked, as the rotation
// chart marks it; a text that points at a matrix cell gives the grid's headers and the flights.
TEST(FlightLabels, CrewsAndCellsAreNamedByTheirFlightsWithTheDay)
{
    const Departures departures = defaultDepartures();
    struct Case {
        Crew crew;
        const char* text;
    };
    // The return time follows from the crew's wait, not from the timetable: 9:00 + 360 + 270
    // minutes gives 19:30, although flight 3 is listed at 11:30. A zero wait means no shift, so no
    // base is named.
    const Case cases[] = {
        {{{0, 3}, true, 270}, "Экипаж из Мехико: Мехико 19:00 (4) → Аккапулько 5:30 (+1) (a), ожидание 270 мин"},
        {{{1, 2}, false, 270}, "Экипаж из Аккапулько: Аккапулько 9:00 (b) → Мехико 19:30 (3), ожидание 270 мин"},
        {{{4, 0}, false, 1440}, "Экипаж из Аккапулько: Аккапулько 0:00 (+1) (e) → Мехико 6:00 (+2) (1), ожидание 1440 мин"},
        {{{2, 4}, true, 0}, "Мехико 0:30 (+1) (5) + Аккапулько 15:00 (c): смену не составить"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(crewText(departures, c.crew), c.text);
    const Departures pointed{3, {600, 348, 900}, {60, 120, 1254}};
    // The headers are quoted as passed, while flight labels come from timetable positions, so
    // column 3 can point at flight 2.
    EXPECT_EQ(cellPointer(pointed, {2, 1}, "b", "3"), "строка b, столбец 3: Мехико 5:48 (2) и Аккапулько 20:54 (c)");
    EXPECT_EQ(cellNote(pointed, {{2, 1}, true, 300}, "b", "3"),
              "строка b, столбец 3: Мехико 5:48 (2) и Аккапулько 20:54 (c) — экипаж из Мехико ждёт в Аккапулько "
              "300 мин: вылет в 5:48, обратно в 16:48");
    EXPECT_EQ(cellNote(pointed, {{2, 1}, false, 0}, "b", "3"),
              "строка b, столбец 3: Мехико 5:48 (2) и Аккапулько 20:54 (c) — смену не составить: ни в одном городе "
              "ожидание не достигает 240 мин");
}

// On timetables out of departure order, every ranked pairing's crews add up to its total.
TEST(FlightLabels, CrewsAddUpToEachRankedTotal)
{
    // A fixed seed repeats the same timetables on every run.
    std::mt19937 random(2026);
    for (int trial = 0; trial < 40; ++trial) {
        Departures departures;
        // Sizes run from 2 to 15 flights; times are multiples of five from 0 to 1435, unsorted and
        // possibly repeated.
        departures.count = 2 + trial % 14;
        for (int i = 0; i < departures.count; ++i) {
            departures.ma[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(random() % 288) * 5;
            departures.am[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(random() % 288) * 5;
        }
        const auto ranked = alternatives(departures, {}, 5);
        ASSERT_TRUE(std::holds_alternative<Alternatives>(ranked));
        for (const RankedPairing& pairing : std::get<Alternatives>(ranked).pairings) {
            const std::vector<Crew> crews = crewsOf(departures, pairing);
            const std::int64_t sum = std::accumulate(crews.begin(), crews.end(), std::int64_t{0},
                                                     [](std::int64_t total, const Crew& crew) { return total + crew.wait; });
            EXPECT_EQ(sum, pairing.total) << "trial " << trial;
        }
    }
}

} // namespace
