// The rules both windows share, without a display: undo's history, when results are out of date,
// how pasted text lands in the timetables, how the flight count is corrected, and where the
// planner stands.

#include "windowlogic/CellText.h"
#include "windowlogic/EditHistory.h"
#include "windowlogic/FlightCount.h"
#include "windowlogic/FlightLocks.h"
#include "windowlogic/MatrixSheet.h"
#include "windowlogic/PastedText.h"
#include "windowlogic/PlannerPlace.h"
#include "windowlogic/ResultsFreshness.h"

#include "pairing/Hours.h"
#include "pairing/StartRun.h"

#include <gtest/gtest.h>

#include <functional>

using pairing::TypedTimetable;
using windowlogic::Results;

namespace {

TypedTimetable timetable(const std::string& count, const std::string& firstDeparture)
{
    TypedTimetable typed = TypedTimetable::blank();
    typed.count = count;
    typed.ma[0] = firstDeparture;
    return typed;
}

} // namespace

TEST(EditHistory, UndoAndRedoWalkTheStepsAndANewStepDropsWhatWasUndone)
{
    const TypedTimetable a = timetable("5", "6"), b = timetable("5", "7"), c = timetable("4", "7"),
                         d = timetable("4", "8");
    windowlogic::EditHistory history(a);
    EXPECT_FALSE(history.record(a, "same")); // nothing changed, no step
    EXPECT_FALSE(history.canUndo());
    EXPECT_TRUE(history.record(b, "Правка расписания"));
    EXPECT_TRUE(history.record(c, "Количество рейсов"));
    EXPECT_EQ(history.undoName(), "Количество рейсов");
    EXPECT_EQ(history.undo(), b);
    EXPECT_EQ(history.redoName(), "Количество рейсов");
    EXPECT_EQ(history.undo(), a);
    EXPECT_FALSE(history.canUndo());
    EXPECT_EQ(history.undoName(), "");
    EXPECT_EQ(history.redo(), b);
    EXPECT_EQ(history.recorded(), b);
    EXPECT_TRUE(history.record(d, "Вставка")); // c can no longer be redone
    EXPECT_FALSE(history.canRedo());
    EXPECT_EQ(history.undo(), b);
    EXPECT_EQ(history.redo(), d);

    history.restart(a); // start-up, opening a fresh window: nothing to undo
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.canRedo());
}

TEST(EditHistory, ChangesAreUnsavedUntilSavedOrUndoneBackToTheFile)
{
    const TypedTimetable saved = timetable("5", "6"), typed = timetable("5", "7");
    windowlogic::EditHistory history(saved);
    EXPECT_FALSE(history.isModified());
    history.record(typed, "Правка расписания");
    EXPECT_TRUE(history.isModified());
    history.undo();
    EXPECT_FALSE(history.isModified()); // back at the file's timetable
    history.redo();
    history.markSaved();
    EXPECT_FALSE(history.isModified());
    history.undo();
    EXPECT_TRUE(history.isModified()); // the file now holds the newer one
    // Retyping the saved timetable by hand is no change to lose either.
    history.record(typed, "Правка расписания");
    EXPECT_FALSE(history.isModified());
}

TEST(ResultsFreshness, ResultsBelongToTheCellsTheyWereWorkedOutFrom)
{
    const TypedTimetable ran = timetable("5", "6"), edited = timetable("5", "7"), recounted = timetable("4", "6");
    TypedTimetable ruled = ran;
    ruled.pinnedPairs = {"am1-ma3"};
    TypedTimetable barred = ran;
    barred.forbiddenPairs = {"am2-ma2"};

    windowlogic::ResultsFreshness freshness(ran);
    const auto after = [&](const TypedTimetable& typed) {
        freshness.recorded(typed);
        return freshness.state();
    };
    EXPECT_EQ(after(edited), Results::None); // nothing shown, nothing out of date
    freshness.ran(edited);
    EXPECT_EQ(after(ran), Results::Stale);
    EXPECT_EQ(after(edited), Results::Current); // undone back to them
    EXPECT_EQ(after(recounted), Results::Stale); // the count is part of it
    freshness.ran(ran);
    for (const TypedTimetable& rule : {ruled, barred}) { // a pinned or forbidden pair alone changes no result
        EXPECT_FALSE(freshness.recorded(rule));
        EXPECT_EQ(freshness.state(), Results::Current);
    }

    // A refused run leaves the old results shown and stale, even back at their timetable.
    EXPECT_EQ(after(edited), Results::Stale);
    freshness.refused();
    EXPECT_EQ(after(ran), Results::Stale);
}

TEST(PastedText, TextMapsOntoRowsOfValues)
{
    using Rows = std::vector<std::vector<std::string>>;
    const struct {
        std::string clipboard;
        Rows rows;
    } cases[] = {
        {"6\t\t7.5\t\t8", {{"6", "", "7.5", "", "8"}}},      // tab-separated, blanks kept in place
        {"6\t7.5\r\n", {{"6", "7.5"}}},                        // one spreadsheet row
        {"6\n7.5\n\n8\n", {{"6", "7.5", "", "8"}}},             // one spreadsheet column
        {"6  7.5 8", {{"6", "7.5", "8"}}},                        // typed, space-separated
        {"1\t2\r\n6\t7.5\r\n", {{"1", "2"}, {"6", "7.5"}}},     // a block: a row per line
        {std::string("6\0 7", 4), {{std::string("6\0", 2), "7"}}}, // a NUL is a character like any
        {"\n", {}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(windowlogic::pastedRows(c.clipboard), c.rows) << c.clipboard;
}

TEST(PastedText, WhatDoesNotFitIsCutAndNamed)
{
    const struct {
        std::string clipboard;
        int firstColumn;
        std::size_t rows;
        int linesLeftOut, valuesLeftOut;
        std::string said;
    } cases[] = {
        {"a b c", 0, 1, 0, 0, ""},
        {"a b c d", 13, 1, 0, 2, "Вставлено не всё: не поместились 2 значения за последним рейсом"},
        {"1\t2\t3\n4\t5\n6\t7\n", 13, 2, 1, 1,
         "Вставлено не всё: не поместились 1 строка сверх двух и 1 значение за последним рейсом"},
        {std::string(12, '\n') + "\t", 0, 2, 11, 0, "Вставлено не всё: не поместились 11 строк сверх двух"},
        {"1\t2\n" + std::string(22, '\n'), 14, 2, 21, 1,
         "Вставлено не всё: не поместились 21 строка сверх двух и 1 значение за последним рейсом"},
        // The plural by the last two digits: 11 to 14 take the form of 5.
        {std::string(6, '\n') + "\t", 0, 2, 5, 0, "Вставлено не всё: не поместились 5 строк сверх двух"},
        {std::string(13, '\n') + "\t", 0, 2, 12, 0, "Вставлено не всё: не поместились 12 строк сверх двух"},
        {std::string(15, '\n') + "\t", 0, 2, 14, 0, "Вставлено не всё: не поместились 14 строк сверх двух"},
        {std::string(23, '\n') + "\t", 0, 2, 22, 0, "Вставлено не всё: не поместились 22 строки сверх двух"},
        {std::string(112, '\n') + "\t", 0, 2, 111, 0, "Вставлено не всё: не поместились 111 строк сверх двух"},
        {std::string(115, '\n') + "\t", 0, 2, 114, 0, "Вставлено не всё: не поместились 114 строк сверх двух"},
        {std::string(65, '7') + " 8", 0, 1, 0, 0, "Вставлено не всё: обрезано до 64 знаков: 1 значение"},
        {std::string(65, '7') + " 8 " + std::string(99, 'x'), 13, 1, 0, 1,
         "Вставлено не всё: не поместились 1 значение за последним рейсом; обрезано до 64 знаков: 1 значение"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clipboard);
        const windowlogic::PastePlan plan = windowlogic::planPaste(windowlogic::pastedRows(c.clipboard), c.firstColumn, 15);
        EXPECT_EQ(plan.rows.size(), c.rows);
        for (const auto& row : plan.rows)
            EXPECT_LE(static_cast<int>(row.size()), 15 - c.firstColumn);
        EXPECT_EQ(plan.linesLeftOut, c.linesLeftOut);
        EXPECT_EQ(plan.valuesLeftOut, c.valuesLeftOut);
        EXPECT_EQ(windowlogic::leftOutText(plan), c.said);
    }

    // An empty pasted value lands as a blank cell, in its place.
    const windowlogic::PastePlan gaps = windowlogic::planPaste(windowlogic::pastedRows("6\t\t8\n\t7\t"), 0, 15);
    EXPECT_EQ(gaps.rows, (std::vector<std::vector<std::string>>{{"6", pairing::BlankCell, "8"},
                                                                {pairing::BlankCell, "7", pairing::BlankCell}}));

    // A megabyte on one line is cut to the row's room, however many values it holds.
    const windowlogic::PastePlan huge = windowlogic::planPaste(windowlogic::pastedRows(std::string(1 << 20, '7') + " 8"), 0, 15);
    ASSERT_EQ(huge.rows.size(), 1U);
    EXPECT_EQ(huge.rows[0].size(), 2U);
    // Its first value is cut to what a cell holds.
    EXPECT_EQ(huge.rows[0][0], std::string(63, '7') + "…");
    EXPECT_EQ(huge.valuesCut, 1);
}

TEST(CellText, ACellHoldsAtMostSixtyFourCodePointsAndACutOneIsNoNumber)
{
    const std::string ya = "я"; // two bytes, one code point
    const auto times = [](const std::string& text, int count) {
        std::string repeated;
        for (int i = 0; i < count; ++i)
            repeated += text;
        return repeated;
    };
    const struct {
        std::string text;
        std::string held;
    } cases[] = {
        {"", ""},
        {"7.5", "7.5"},
        {std::string(64, '7'), std::string(64, '7')},
        {std::string(65, '7'), std::string(63, '7') + "…"},
        {times(ya, 64), times(ya, 64)},
        {times(ya, 65), times(ya, 63) + "…"},
        {times("😀", 70), times("😀", 63) + "…"}, // four bytes each
        {"5" + std::string(99, ' '), "5" + std::string(62, ' ') + "…"}, // not a number once cut either
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        bool cut = true;
        const std::string held = windowlogic::cellText(c.text, &cut);
        EXPECT_EQ(held, c.held);
        EXPECT_EQ(cut, held != c.text);
        if (cut) {
            EXPECT_FALSE(pairing::isHoursText(held, "."));
        }
    }

    // What an editor leaves: nothing is the blank cell, anything else stays as typed.
    EXPECT_EQ(windowlogic::editedCell(""), pairing::BlankCell);
    EXPECT_EQ(windowlogic::editedCell(" 7 "), " 7 ");

    // An opened timetable's cells, cut and counted; the count and the rules untouched.
    TypedTimetable typed = timetable(std::string(70, '2'), std::string(65, '6'));
    typed.am[14] = times(ya, 100);
    typed.pinnedPairs = {std::string(100, 'p')};
    const TypedTimetable before = typed;
    EXPECT_EQ(windowlogic::cutCells(typed), 2);
    EXPECT_EQ(typed.ma[0], std::string(63, '6') + "…");
    EXPECT_EQ(typed.am[14], times(ya, 63) + "…");
    EXPECT_EQ(typed.count, before.count);
    EXPECT_EQ(typed.pinnedPairs, before.pinnedPairs);
    EXPECT_EQ(windowlogic::cutCellsText(2), "Длинные ячейки обрезаны до 64 знаков: 2 ячейки");
    EXPECT_EQ(windowlogic::cutCellsText(0), "");
}

TEST(CellText, RulesOfATimetableAreCountedAndToldAsTheMatrixDrawsThem)
{
    const struct {
        std::vector<std::string> pinned, forbidden;
        std::string said;
    } cases[] = {
        {{}, {}, ""},
        {{"am1-ma3"}, {"am2-ma2", "am4-ma1"},
         "В расписании правила планировщика (1 закреплённая пара, 2 запрещённые пары): на матрице закреплённые пары в "
         "рамке, запрещённые перечёркнуты"},
        {{}, {"a", "b", "c", "d", "e"},
         "В расписании правила планировщика (5 запрещённых пар): на матрице закреплённые пары в рамке, запрещённые "
         "перечёркнуты"},
    };
    for (const auto& c : cases) {
        TypedTimetable typed = TypedTimetable::blank();
        typed.pinnedPairs = c.pinned;
        typed.forbiddenPairs = c.forbidden;
        EXPECT_EQ(windowlogic::timetableRulesText(typed), c.said);
    }
}

TEST(FlightCount, ACountOutsideTwoToFifteenIsHeldToItAndSaid)
{
    const struct {
        std::string typed, count, note;
    } cases[] = {
        {"1", "2", "Количество рейсов исправлено: 1 → 2, допустимо 2–15"},
        {"16", "15", "Количество рейсов исправлено: 16 → 15, допустимо 2–15"},
        {"-3", "2", "Количество рейсов исправлено: -3 → 2, допустимо 2–15"},
        {"99999999999999999999", "15", "Количество рейсов исправлено: 99999999999999999999 → 15, допустимо 2–15"},
        {"", "2", "Количество рейсов исправлено: пусто → 2, допустимо 2–15"},
        {"7,5", "2", "Количество рейсов исправлено: 7,5 → 2, допустимо 2–15"},
        {"двадцать один рейс туда", "2", "Количество рейсов исправлено: двадцать один рейс т… → 2, допустимо 2–15"},
        {"+", "2", "Количество рейсов исправлено: + → 2, допустимо 2–15"},
        {"7", "7", ""},
        {" 07 ", "7", ""},
        {"+15", "15", ""},
        {"2", "2", ""},
    };
    for (const auto& c : cases) {
        const windowlogic::CountCorrection correction = windowlogic::correctCount(c.typed);
        EXPECT_EQ(correction.count, c.count) << c.typed;
        EXPECT_EQ(correction.note, c.note) << c.typed;
    }
}

// The planner beside the results wherever its smallest width fits (a 1920 x 1080 screen at 150 %
// leaves 1280 x 690), below them only on a screen narrower still; the window grows to the
// arrangement's preferred size, keeps a size already larger, and stays on the screen.
TEST(PlannerPlace, BesideWhereTheSmallestPaneFitsBelowWhereNot)
{
    using windowlogic::PaneSize;
    const PaneSize results{687, 426}, preferred{760, 700};
    const int smallestWidth = 480;
    const struct {
        PaneSize current, screen;
        bool beside;
        PaneSize client;
    } cases[] = {
        {{687, 426}, {1920, 1040}, true, {1447, 700}},   // room for the preferred pane
        {{687, 426}, {1280, 690}, true, {1280, 690}},    // narrowed beside, not squeezed below
        {{687, 426}, {1167, 690}, true, {1167, 690}},    // the smallest pane just fits
        {{687, 426}, {1166, 690}, false, {760, 690}},    // one pixel short: below
        {{687, 426}, {1024, 2000}, false, {760, 1126}},  // below, as tall as the two together
        {{1800, 1000}, {1920, 1040}, true, {1800, 1000}}, // a larger window keeps its size
    };
    for (const auto& c : cases) {
        const windowlogic::PlannerPlace place = windowlogic::placePlanner(results, smallestWidth, preferred, c.current, c.screen);
        SCOPED_TRACE(std::to_string(c.screen.width) + "x" + std::to_string(c.screen.height));
        EXPECT_EQ(place.beside, c.beside);
        EXPECT_EQ(place.client.width, c.client.width);
        EXPECT_EQ(place.client.height, c.client.height);
    }
}

// A lock stays on its flight when a step moves the flights to new columns, when the step is
// undone and when it is redone; a step of plain edits leaves it where it is.
TEST(FlightLocks, ALockFollowsItsFlightThroughAStepItsUndoAndItsRedo)
{
    using pairing::Direction;
    const TypedTimetable a = timetable("3", "6.5"), b = timetable("3", "7"), c = timetable("3", "8");
    windowlogic::ColumnPlaces swap = windowlogic::ColumnPlaces::unchanged();
    std::swap(swap.ma[0], swap.ma[1]); // the flights of columns 1 and 2 change places
    swap.am[2] = 0, swap.am[0] = 1, swap.am[1] = 2; // and the first three Acapulco ones turn round
    windowlogic::EditHistory history(a);
    windowlogic::FlightLocks locks;
    locks.setLocked(Direction::MexicoAcapulco, 0, true);
    locks.setLocked(Direction::AcapulcoMexico, 2, true);
    const auto lockedColumns = [&] {
        std::vector<std::pair<Direction, int>> at;
        for (const Direction direction : {Direction::MexicoAcapulco, Direction::AcapulcoMexico})
            for (int column = 0; column < pairing::MaxFlights; ++column)
                if (locks.locked(direction, column))
                    at.emplace_back(direction, column);
        return at;
    };
    using At = std::vector<std::pair<Direction, int>>;
    const At before{{Direction::MexicoAcapulco, 0}, {Direction::AcapulcoMexico, 2}};
    const At moved{{Direction::MexicoAcapulco, 1}, {Direction::AcapulcoMexico, 0}};
    struct Case {
        const char* what;
        std::function<void()> step;
        At lockedAt;
    };
    const Case cases[] = {
        {"a move", [&] { history.record(b, "Сдвиг рейса", swap); }, moved},
        {"an edit", [&] { history.record(c, "Правка расписания"); }, moved},
        {"its undo", [&] { history.undo(); }, moved},
        {"the move's undo", [&] { history.undo(); }, before},
        {"the move's redo", [&] { history.redo(); }, moved},
        {"the edit's redo", [&] { history.redo(); }, moved},
        {"a record with no change", [&] { history.record(c, "Правка расписания", swap); }, moved},
    };
    for (const Case& step : cases) {
        SCOPED_TRACE(step.what);
        step.step();
        locks.follow(history.lastPlaces());
        EXPECT_EQ(lockedColumns(), step.lockedAt);
    }
}

// What the matrix grid shows of a variant is the variant's: on timetables typed out of
// departure order (where Start's matrix holds other waits than the planner's), the planner's
// matrix with its flights named by their timetable labels, and the chosen cells' waits and the
// crews' add up to the variant's total; on a sorted one, Start's matrix, the same cells.
TEST(MatrixSheet, AVariantIsShownWithItsOwnWaits)
{
    struct Case {
        const char* what;
        int count;
        std::vector<std::string> ma, am;
        bool plannerOrder;
        const char* totals; // Start's total beside the planner's
    };
    const Case cases[] = {
        {"fifteen flights", 15,
         {"1.35", "0.45", "21.45", "7.95", "18.7", "18.45", "13.6", "0.35", "4.85", "13.15", "9.9", "18.05", "22.85", "17.35", "4.45"},
         {"11.35", "18.1", "2.65", "1.35", "20.7", "4.35", "16.8", "3.45", "19.15", "10.35", "3.7", "14.3", "22.2", "15.15", "16.85"},
         true, "Start — 12704 мин, по порядку вылета — 5720 мин: Start берёт расписание в порядке ввода"},
        {"seven flights over two days", 7,
         {"28.8", "46.9", "11.65", "25.45", "5.15", "2.95", "25.7"},
         {"34.05", "46.7", "45.2", "21.9", "8.55", "28.05", "42.95"},
         true, nullptr},
        {"the default timetable", 5, {"6", "7.5", "11.5", "19", "24.5"}, {"5.5", "9", "15", "18.5", "24"}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pairing::RunState state;
        std::array<std::string, pairing::TimetableColumns> ma{}, am{};
        std::copy(c.ma.begin(), c.ma.end(), ma.begin());
        std::copy(c.am.begin(), c.am.end(), am.begin());
        const auto outcome = pairing::computeRun(state, c.count, ma, am, ".");
        ASSERT_TRUE(std::holds_alternative<pairing::RunSummary>(outcome));
        const auto& summary = std::get<pairing::RunSummary>(outcome);
        const planner::Departures departures{c.count, summary.timetable.DeparturesMA, summary.timetable.DeparturesAM};
        const auto ranked = planner::alternatives(departures, {}, 10);
        ASSERT_TRUE(std::holds_alternative<planner::Alternatives>(ranked));
        const planner::Alternatives& variants = std::get<planner::Alternatives>(ranked);
        ASSERT_EQ(variants.pairings.size(), 10u);
        int disagreeing = 0; // cells of variant 2 where Start's matrix holds another wait
        for (std::size_t number = 0; number < variants.pairings.size(); ++number) {
            const planner::RankedPairing& variant = variants.pairings[number];
            const windowlogic::MatrixSheet sheet = windowlogic::variantSheet(summary, state, variant);
            EXPECT_EQ(sheet.plannerOrder, c.plannerOrder);
            std::int64_t marked = 0;
            int chosen = 0;
            for (const auto& column : sheet.cells)
                for (const auto& cell : column)
                    if (cell.chosen) {
                        marked += cell.crew.wait;
                        ++chosen;
                        EXPECT_EQ(variant.mexicoOf[static_cast<std::size_t>(cell.crew.pair.am)], cell.crew.pair.ma);
                    }
            EXPECT_EQ(chosen, c.count);
            EXPECT_EQ(marked, variant.total) << "variant " << number + 1;
            std::int64_t crews = 0;
            for (const planner::Crew& crew : sheet.crews)
                crews += crew.wait;
            EXPECT_EQ(crews, variant.total) << "variant " << number + 1;
            if (number == 1) {
                const windowlogic::MatrixSheet start = windowlogic::startSheet(summary, state);
                for (const planner::Crew& crew : sheet.crews)
                    for (const auto& column : start.cells)
                        for (const auto& cell : column)
                            disagreeing += cell.crew.pair == crew.pair && cell.crew.wait != crew.wait;
            }
        }
        EXPECT_EQ(disagreeing > 0, c.plannerOrder);
        if (c.plannerOrder) {
            // Flights named by their timetable labels, in departure order.
            const windowlogic::MatrixSheet sheet = windowlogic::variantSheet(summary, state, variants.pairings[1]);
            for (std::size_t i = 0; i < sheet.columnHeaders.size(); ++i) {
                const int am = sheet.columnHeaders[i][0] - 'a';
                const int ma = std::stoi(sheet.rowHeaders[i]) - 1;
                EXPECT_EQ(sheet.cells[i][0].crew.pair.am, am);
                EXPECT_EQ(sheet.cells[0][i].crew.pair.ma, ma);
                if (i > 0) {
                    EXPECT_LE(departures.am[static_cast<std::size_t>(sheet.columnHeaders[i - 1][0] - 'a')],
                              departures.am[static_cast<std::size_t>(am)]);
                }
            }
        }
        if (c.totals) {
            EXPECT_EQ(windowlogic::totalsCompared(departures, state.BestTotal, summary.smallestTotal, *variants.free), c.totals);
        }
    }
}
