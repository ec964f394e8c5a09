/*
 * Drives a whole Start run through window controls held in memory and checks what it leaves in the
 * grids, the total line and the run state. Each fixture test starts from the loaded default
 * timetable of five flights, may overwrite it with setTimetable, then calls start, which keeps the
 * full outcome beside the summary it returns. Several tests run Start more than once on the same
 * window and state, because what a later or refused run clears, and what it keeps, is part of what
 * they check. The last two tests need no window and check the text formatting alone.
 */
#include "pairing/DefaultTimetable.h"
#include "pairing/MemoryWindow.h"
#include "pairing/ResultDisplay.h"
#include "pairing/Rotations.h"
#include "pairing/StartRun.h"

#include "ExpectedResults.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace pairing;

namespace {

using expected::Texts;

// The window's controls in memory, labelled and loaded as at start-up.
class StartRunTest : public ::testing::Test, public MemoryWindow {
protected:
    StartRunTest()
    {
        labelGrids(GridMA, GridAM, GridRez);
        // The separator must be the one given to the run controls below: with "." in force, a cell
        // such as "7,5" is refused as not a number.
        loadDefaultTimetable(EditKol, GridMA, GridAM, ".");
    }

    // Writes the values into row 1, one column per flight. Columns past the given values keep
    // their old text, so after a longer timetable only the smaller count keeps the leftovers out
    // of the run.
    void setTimetable(int count, const std::vector<std::string>& ma, const std::vector<std::string>& am)
    {
        EditKol.setText(std::to_string(count));
        for (std::size_t i = 0; i < ma.size(); ++i)
            GridMA.setCell(int(i), 1, ma[i]);
        for (std::size_t i = 0; i < am.size(); ++i)
            GridAM.setCell(int(i), 1, am[i]);
    }

    // Gives the summary only when the run succeeded. On a refusal it returns nothing, and the
    // reason stays in outcome, where the tests fetch it with std::get, which throws if the outcome
    // is of another kind.
    std::optional<RunSummary> start()
    {
        outcome = BtnStartClick(state, controls);
        if (const auto* summary = std::get_if<RunSummary>(&outcome))
            return *summary;
        return std::nullopt;
    }

    // Rows 0..rows-1 of columns 0..cols-1, as text rows.
    static Texts shown(const TextGrid& grid, int cols, int rows)
    {
        // The grid is addressed column first, but the result is indexed row first, so that it
        // compares directly with the expected tables, which are written row by row.
        Texts out(rows);
        for (int row = 0; row < rows; ++row)
            for (int col = 0; col < cols; ++col)
                out[row].push_back(grid.cell(col, row));
        return out;
    }

    // Tests against BlankCell and not against an empty string: the two differ for the run, which
    // reports the first as Blank and the second as NotANumber.
    static bool blankFrom(const TextGrid& grid, int firstRow)
    {
        for (int col = 0; col < grid.colCount(); ++col)
            for (int row = firstRow; row < grid.rowCount(); ++row)
                if (grid.cell(col, row) != BlankCell)
                    return false;
        return true;
    }

    RunState state;
    // The qualification is needed because this member hides the base class function of the same
    // name. The base is built before the members, so the window's controls already exist here.
    RunControls controls = MemoryWindow::controls(".");
    RunOutcome outcome;
};

// The reference timetables, through the grids: matrix grid, pairs grid, total, run state.
TEST_F(StartRunTest, ReferenceTimetables)
{
    for (const expected::Run* run : {&expected::DefaultTimetable, &expected::ThreeFlights}) {
        SCOPED_TRACE(run->count);
        setTimetable(run->count, run->ma, run->am);
        const auto summary = start();
        ASSERT_TRUE(summary);
        const int n = run->count;
        EXPECT_EQ(summary->diagonal, run->diagonal);
        EXPECT_EQ(summary->layovers.FirstColumn, run->firstColumn);
        EXPECT_EQ(state.BestTotal, run->total);
        // Only the first n entries belong to this run; the array has room for the largest count,
        // so the rest is left out of the comparison.
        EXPECT_EQ(std::vector<int>(state.BestPairing.begin(), state.BestPairing.begin() + n), run->pairing);
        // One more than n each way, for the heading row and column.
        EXPECT_EQ(shown(GridTW, n + 1, n + 1), run->matrixGrid);
        const Texts pairs = shown(GridRez, 2, n + 1);
        EXPECT_EQ(pairs[0], (std::vector<std::string>{"Отпр", "Возвр"}));
        EXPECT_EQ(Texts(pairs.begin() + 1, pairs.end()), run->pairs);
        EXPECT_TRUE(blankFrom(GridRez, n + 1));
        EXPECT_EQ(LabeledEdit.text(), run->totalLine);
    }
}

TEST_F(StartRunTest, PairingChoiceCases)
{
    // An empty pairs means that the case does not check the pairs grid.
    struct Case {
        std::vector<std::string> ma, am;
        bool diagonal;
        std::uint32_t total;
        std::vector<int> pairing;
        Texts pairs;
    };
    // The last case traced: 8 and 20 o'clock lie 720 minutes apart either way, and less 360 of
    // flight that leaves a wait of 360. The other two crews wait at least 810 (18 to 13.5 the next
    // day) and 840 (14.5 to 10.5 the next day), so the total is 810 + 840 + 360 = 2010.
    const Case cases[] = {
        // the row-0 test takes the diagonal although 2880 is possible
        {{"8", "12", "16", "20"}, {"7", "11", "15", "19"}, true, 3000, {0, 1, 2, 3}, {}},
        // two pairings total 2100: the first visited is kept
        {{"8", "12", "20", "20"}, {"8", "11", "15", "19"}, false, 2100, {1, 0, 3, 2}, {}},
        // the third crew waits 360 minutes in either city: equal waits show the letter first
        {{"13.5", "10.5", "8"}, {"18", "14.5", "20"}, true, 2010, {0, 1, 2}, {{"1", "a"}, {"2", "b"}, {"c", "3"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ma[0]);
        const int n = static_cast<int>(c.ma.size());
        setTimetable(n, c.ma, c.am);
        const auto summary = start();
        ASSERT_TRUE(summary);
        EXPECT_EQ(summary->diagonal, c.diagonal);
        EXPECT_EQ(state.BestTotal, c.total);
        EXPECT_EQ(std::vector<int>(state.BestPairing.begin(), state.BestPairing.begin() + n), c.pairing);
        if (!c.pairs.empty()) {
            const Texts rows = shown(GridRez, 2, n + 1);
            EXPECT_EQ(Texts(rows.begin() + 1, rows.end()), c.pairs);
        }
    }
}

TEST_F(StartRunTest, InvalidTimetableKeepsWhatThePartsSay)
{
    // A good run first, so that there is a matrix, a pairing and a total line which the refused
    // runs below could wrongly disturb.
    ASSERT_TRUE(start());
    const WaitTable matrixBefore = state.WaitMatrix;
    const Pairing pairingBefore = state.BestPairing;

    struct Case {
        std::string ma;
        std::string am;
        Direction timetable;
        InvalidTimetable::Reason reason;
    };
    // "7,5" fails because the separator is a point. "1e4932" is far beyond what a double holds,
    // yet must be reported as too large and not as unreadable.
    const Case cases[] = {
        {"7.5", BlankCell, Direction::AcapulcoMexico, InvalidTimetable::Blank},
        {"7.5", "", Direction::AcapulcoMexico, InvalidTimetable::NotANumber},
        {"7.5", "abc", Direction::AcapulcoMexico, InvalidTimetable::NotANumber},
        {"7.5", "7,5", Direction::AcapulcoMexico, InvalidTimetable::NotANumber},
        {"7.5", "166667", Direction::AcapulcoMexico, InvalidTimetable::BeyondLimit},
        {"7.5", "1e4932", Direction::AcapulcoMexico, InvalidTimetable::BeyondLimit},
        {"x", "9", Direction::MexicoAcapulco, InvalidTimetable::NotANumber},
        // Both cells of a column are checked for blanks before either is read as a number.
        {"x", BlankCell, Direction::AcapulcoMexico, InvalidTimetable::Blank},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("cells '" + c.ma + "', '" + c.am + "'");
        // The bad cell stands in the middle column between good ones, so the reported column must
        // be 1, neither the first nor the last.
        setTimetable(3, {"6", c.ma, "11.5"}, {"5.5", c.am, "15"});
        EXPECT_FALSE(start());
        const auto& invalid = std::get<InvalidTimetable>(outcome);
        EXPECT_EQ(invalid.timetable, c.timetable);
        EXPECT_EQ(invalid.col, 1);
        EXPECT_EQ(invalid.reason, c.reason);
        EXPECT_TRUE(blankFrom(GridTW, 0));
        EXPECT_TRUE(blankFrom(GridRez, 1));
        EXPECT_EQ(GridRez.cell(0, 0), "Отпр");
        // The total line still shows the good run's text although BestTotal is back at its initial
        // value: a refusal blanks the grids but not this line.
        EXPECT_EQ(LabeledEdit.text(), "2010=33 часа(ов)");
        EXPECT_EQ(state.BestTotal, InitialBestTotal);
        // The count is already the new 3, while the matrix and the pairing are still those of the
        // five-flight run. Code that reads the state after a refusal must not take them as
        // belonging together.
        EXPECT_EQ(state.FlightCount, 3);
        EXPECT_EQ(state.WaitMatrix, matrixBefore);
        EXPECT_EQ(state.BestPairing, pairingBefore);
    }
}

TEST_F(StartRunTest, OnlyColumnsWithinTheCountAreRead)
{
    // Column 5 is the sixth flight, the first one past the default count of five.
    GridMA.setCell(5, 1, "garbage");
    EXPECT_TRUE(start());
}

TEST_F(StartRunTest, TimetableWithNoFirstColumnIsRejected)
{
    // Minutes are truncated, so the digits matter: 9.9833333334 * 60 is just above 599, where one
    // 3 fewer in the last place would give 598, and 33.3333 * 60 = 1999.998 gives 1999.
    setTimetable(2, {"9.9833333334", "33.3333"}, {"0", "0"}); // 599 and 1999 minutes after midnight
    EXPECT_FALSE(start());
    EXPECT_EQ(std::get<InvalidTimetable>(outcome).timetable, Direction::AcapulcoMexico);
    EXPECT_EQ(std::get<InvalidTimetable>(outcome).col, 0); // the first Acapulco flight, whose crew cannot start
    EXPECT_EQ(std::get<InvalidTimetable>(outcome).reason, InvalidTimetable::NoFirstRotation);
}

TEST_F(StartRunTest, ASmallerRunLeavesNothingOfTheLargerOne)
{
    ASSERT_TRUE(start());
    setTimetable(3, {"18.5", "19", "20.5"}, {"7.5", "10.5", "22"});
    ASSERT_TRUE(start());
    // Headings take index 0, so three flights fill indexes 0 to 3, and 4 is the first that only
    // the larger run had written.
    EXPECT_EQ(GridTW.cell(4, 0), BlankCell);
    EXPECT_EQ(GridTW.cell(0, 4), BlankCell);
    EXPECT_TRUE(blankFrom(GridRez, 4));
}

// The count is checked before anything is cleared, unlike the timetable cells, whose refusal comes
// after the grids are blanked. So the first run's 270 and 2010 must survive every case in the
// loop.
TEST_F(StartRunTest, CountThatIsNotAnIntegerIsRefusedBeforeBlanking)
{
    ASSERT_TRUE(start());
    struct Case {
        const char* count;
        const char* report;
    };
    const Case cases[] = {
        {"", "'' is not a valid integer value"},
        {"x", "'x' is not a valid integer value"},
        {"1", "The flight count must lie between 2 and 15"},
        {"16", "The flight count must lie between 2 and 15"},
    };
    for (const Case& c : cases) {
        EditKol.setText(c.count);
        EXPECT_FALSE(start()) << c.count;
        ASSERT_TRUE(std::holds_alternative<InvalidCount>(outcome));
        EXPECT_EQ(std::get<InvalidCount>(outcome).message(), c.report);
        EXPECT_EQ(GridTW.cell(1, 1), "270");
        EXPECT_EQ(state.BestTotal, 2010u);
    }
    // Blanks around the number are accepted, but a blank inside it is not.
    EXPECT_FALSE(StrToInt("1 2"));
    EXPECT_EQ(StrToInt(" 15 "), 15);
}

TEST_F(StartRunTest, FifteenFlightsShowTheFifteenthRowAndColumn)
{
    setTimetable(15, expected::FifteenMA, expected::FifteenAM);
    const auto summary = start();
    ASSERT_TRUE(summary);
    EXPECT_FALSE(summary->diagonal);
    EXPECT_EQ(state.BestTotal, expected::FifteenTotal);
    // Fifteen is the largest count allowed, so the whole array is compared and not just its first
    // n entries.
    EXPECT_EQ(std::vector<int>(state.BestPairing.begin(), state.BestPairing.end()), expected::FifteenPairing);
    EXPECT_EQ(GridTW.cell(15, 0), "15");
    EXPECT_NE(GridTW.cell(0, 15), BlankCell);
    EXPECT_NE(GridTW.cell(15, 15), BlankCell);
    EXPECT_NE(GridRez.cell(0, 15), BlankCell);
    EXPECT_NE(GridRez.cell(1, 15), BlankCell);
}

// Each result cell's crew: when its flights leave, by the wait, and where it is based; a pair no
// crew can fly is inadmissible.
TEST_F(StartRunTest, RotationsFollowTheirWaits)
{
    const auto summary = start();
    ASSERT_TRUE(summary);
    const std::vector<Rotation> rotations = chosenRotations(*summary, state);
    ASSERT_EQ(rotations.size(), 5u);
    // The default timetable gives a crew of each base, so the loop below checks the departure rule
    // for both.
    EXPECT_TRUE(rotations[0].basedInMexico);
    EXPECT_FALSE(rotations[1].basedInMexico);
    for (const Rotation& rotation : rotations) // the second flight leaves when the wait says
        EXPECT_EQ(rotation.secondDeparture - rotation.firstDeparture, FlightTime + rotation.wait);

    setTimetable(3, expected::ThreeFlights.ma, expected::ThreeFlights.am);
    // A copy, so that a 0 can be planted in it without changing the state's own matrix.
    WaitTable zeros = state.WaitMatrix;
    const auto three = start();
    ASSERT_TRUE(three);
    zeros[0][0] = 0;
    EXPECT_FALSE(rotationOf(0, 0, *three, zeros).admissible);
}

// 59 and 119 are each one minute short of a full hour: rounding to the nearest would show 1 and 2
// in place of 0 and 1. Likewise 2010 / 60 = 33.5 shows 33.
TEST(TotalLine, ShowsWholeHoursRoundedDown)
{
    EXPECT_EQ(totalLine(2010), "2010=33 часа(ов)");
    EXPECT_EQ(totalLine(59), "59=0 часа(ов)");
    EXPECT_EQ(totalLine(119), "119=1 часа(ов)");
}

// A whole hour gets no separator or trailing zero, and an hour past midnight of the next day stays
// 24.5 and is not wrapped to 0.5.
TEST(DefaultTimetable, WrittenInShortestFormWithTheSeparator)
{
    EXPECT_EQ(formatHours(6, "."), "6");
    EXPECT_EQ(formatHours(7.5, "."), "7.5");
    EXPECT_EQ(formatHours(24.5, ","), "24,5");
}

} // namespace
