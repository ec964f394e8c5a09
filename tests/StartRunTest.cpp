#include "pairing/DefaultTimetable.h"
#include "pairing/MemoryWindow.h"
#include "pairing/ResultDisplay.h"
#include "pairing/StartRun.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace pairing;

namespace {

using Texts = std::vector<std::vector<std::string>>;

// The window's controls in memory, labelled and loaded as at start-up.
class StartRunTest : public ::testing::Test, public MemoryWindow {
protected:
    StartRunTest()
    {
        labelGrids(GridMA, GridAM, GridRez);
        loadDefaultTimetable(EditKol, GridMA, GridAM, ".");
    }

    void setTimetable(int count, const std::vector<std::string>& ma, const std::vector<std::string>& am)
    {
        EditKol.setText(std::to_string(count));
        for (std::size_t i = 0; i < ma.size(); ++i)
            GridMA.setCell(int(i), 1, ma[i]);
        for (std::size_t i = 0; i < am.size(); ++i)
            GridAM.setCell(int(i), 1, am[i]);
    }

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
        Texts out(rows);
        for (int row = 0; row < rows; ++row)
            for (int col = 0; col < cols; ++col)
                out[row].push_back(grid.cell(col, row));
        return out;
    }

    static bool blankFrom(const TextGrid& grid, int firstRow)
    {
        for (int col = 0; col < grid.colCount(); ++col)
            for (int row = firstRow; row < grid.rowCount(); ++row)
                if (grid.cell(col, row) != BlankCell)
                    return false;
        return true;
    }

    RunState state;
    RunControls controls = MemoryWindow::controls(".");
    RunOutcome outcome;
};

TEST_F(StartRunTest, DefaultTimetableTakesTheDiagonal)
{
    const auto summary = start();
    ASSERT_TRUE(summary);
    EXPECT_TRUE(summary->diagonal);
    EXPECT_EQ(summary->layovers.FirstColumn, 3);
    EXPECT_EQ(state.BestTotal, 2010u);
    EXPECT_EQ(shown(GridTW, 6, 6), (Texts{{" ", "1", "2", "3", "4", "5"},
                                          {"d", "270", "240", "840", "1050", "1380"},
                                          {"e", "780", "570", "510", "720", "1050"},
                                          {"a", "1110", "900", "540", "330", "720"},
                                          {"b", "1200", "990", "630", "300", "630"},
                                          {"c", "1440", "1230", "870", "660", "330"}}));
    EXPECT_EQ(shown(GridRez, 2, 6), (Texts{{"Отпр", "Возвр"}, {"d", "1"}, {"2", "e"}, {"3", "a"},
                                           {"b", "4"}, {"5", "c"}}));
    EXPECT_TRUE(blankFrom(GridRez, 6));
    EXPECT_EQ(LabeledEdit.text(), "2010=33 часа(ов)");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(StartRunTest, ThreeFlightsTakeTheSearch)
{
    setTimetable(3, {"18.5", "19", "20.5"}, {"7.5", "10.5", "22"});
    const auto summary = start();
    ASSERT_TRUE(summary);
    EXPECT_FALSE(summary->diagonal);
    EXPECT_EQ(summary->layovers.FirstColumn, 0);
    EXPECT_EQ(shown(GridTW, 4, 4), (Texts{{" ", "1", "2", "3"},
                                          {"a", "300", "600", "1290"},
                                          {"b", "330", "570", "1260"},
                                          {"c", "300", "240", "1170"}}));
    EXPECT_EQ(shown(GridRez, 2, 4), (Texts{{"Отпр", "Возвр"}, {"1", "a"}, {"2", "c"}, {"b", "3"}}));
    EXPECT_EQ(LabeledEdit.text(), "1800=30 часа(ов)");
    EXPECT_EQ((std::vector<int>{state.BestPairing[0], state.BestPairing[1], state.BestPairing[2]}),
              (std::vector<int>{0, 2, 1}));
}

TEST_F(StartRunTest, PairingChoiceCases)
{
    struct Case {
        std::vector<std::string> ma, am;
        bool diagonal;
        std::uint32_t total;
        std::vector<int> pairing;
        Texts pairs;
    };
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
    ASSERT_TRUE(start());
    const WaitTable matrixBefore = state.WaitMatrix;
    const Pairing pairingBefore = state.BestPairing;

    const std::vector<std::string> invalidCells = {BlankCell, "", "abc", "7,5", "166667", "1e4932"};
    for (const std::string& cell : invalidCells) {
        SCOPED_TRACE("cell '" + cell + "'");
        messages.shown.clear();
        setTimetable(3, {"6", "7.5", "11.5"}, {"5.5", cell, "15"});
        EXPECT_FALSE(start());
        const auto& invalid = std::get<InvalidTimetable>(outcome);
        EXPECT_EQ(invalid.timetable, Direction::AcapulcoMexico);
        EXPECT_EQ(invalid.col, 1);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, "Введено некорректное расписание ");
        EXPECT_EQ(messages.shown[0].caption, " Недоступная операция");
        EXPECT_TRUE(blankFrom(GridTW, 0));
        EXPECT_TRUE(blankFrom(GridRez, 1));
        EXPECT_EQ(GridRez.cell(0, 0), "Отпр");
        EXPECT_EQ(LabeledEdit.text(), "2010=33 часа(ов)");
        EXPECT_EQ(state.BestTotal, InitialBestTotal);
        EXPECT_EQ(state.FlightCount, 3);
        EXPECT_EQ(state.WaitMatrix, matrixBefore);
        EXPECT_EQ(state.BestPairing, pairingBefore);
    }
}

TEST_F(StartRunTest, OnlyColumnsWithinTheCountAreRead)
{
    GridMA.setCell(5, 1, "garbage");
    EXPECT_TRUE(start());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(StartRunTest, TimetableWithNoFirstColumnIsRejected)
{
    setTimetable(2, {"9.9833333334", "33.3333"}, {"0", "0"}); // 599 and 1999 minutes after midnight
    EXPECT_FALSE(start());
    EXPECT_EQ(std::get<InvalidTimetable>(outcome).timetable, Direction::AcapulcoMexico);
    EXPECT_EQ(std::get<InvalidTimetable>(outcome).col, 0); // the first Acapulco flight, whose crew cannot start
    EXPECT_EQ(messages.shown.size(), 1u);
}

TEST_F(StartRunTest, ASmallerRunLeavesNothingOfTheLargerOne)
{
    ASSERT_TRUE(start());
    setTimetable(3, {"18.5", "19", "20.5"}, {"7.5", "10.5", "22"});
    ASSERT_TRUE(start());
    EXPECT_EQ(GridTW.cell(4, 0), BlankCell);
    EXPECT_EQ(GridTW.cell(0, 4), BlankCell);
    EXPECT_TRUE(blankFrom(GridRez, 4));
}

TEST_F(StartRunTest, CountThatIsNotAnIntegerThrowsBeforeBlanking)
{
    ASSERT_TRUE(start());
    for (const char* count : {"", "x", "1", "16"}) {
        EditKol.setText(count);
        EXPECT_ANY_THROW(start()) << count;
        EXPECT_EQ(GridTW.cell(1, 1), "270");
        EXPECT_EQ(state.BestTotal, InitialBestTotal);
    }
    EXPECT_THROW(StrToInt("1 2"), std::invalid_argument);
    EXPECT_EQ(StrToInt(" 15 "), 15);
}

TEST_F(StartRunTest, FifteenFlightsShowTheFifteenthRowAndColumn)
{
    std::vector<std::string> ma, am;
    for (int i = 0; i < 15; ++i) {
        ma.push_back(std::to_string(6 + i) + ".25");
        am.push_back(std::to_string(5 + i) + ".5");
    }
    setTimetable(15, ma, am);
    const auto summary = start();
    ASSERT_TRUE(summary);
    EXPECT_EQ(GridTW.cell(15, 0), "15");
    EXPECT_NE(GridTW.cell(0, 15), BlankCell);
    EXPECT_NE(GridTW.cell(15, 15), BlankCell);
    EXPECT_NE(GridRez.cell(0, 15), BlankCell);
    EXPECT_NE(GridRez.cell(1, 15), BlankCell);
}

TEST(TotalLine, ShowsWholeHoursRoundedDown)
{
    EXPECT_EQ(totalLine(2010), "2010=33 часа(ов)");
    EXPECT_EQ(totalLine(59), "59=0 часа(ов)");
    EXPECT_EQ(totalLine(119), "119=1 часа(ов)");
}

TEST(DefaultTimetable, WrittenInShortestFormWithTheSeparator)
{
    EXPECT_EQ(formatHours(6, "."), "6");
    EXPECT_EQ(formatHours(7.5, "."), "7.5");
    EXPECT_EQ(formatHours(24.5, ","), "24,5");
}

} // namespace
