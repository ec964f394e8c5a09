// The rules both windows share, without a display: undo's history, when results are out of date,
// how pasted text lands in the timetables, and how the flight count is corrected.

#include "windowlogic/CellText.h"
#include "windowlogic/EditHistory.h"
#include "windowlogic/FlightCount.h"
#include "windowlogic/PastedText.h"
#include "windowlogic/ResultsFreshness.h"

#include "pairing/Hours.h"

#include <gtest/gtest.h>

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
        if (cut)
            EXPECT_FALSE(pairing::isHoursText(held, "."));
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

TEST(CellText, RulesAWindowKeepsWithoutShowingThemAreNamedAndCounted)
{
    const struct {
        std::vector<std::string> pinned, forbidden;
        std::string said;
    } cases[] = {
        {{}, {}, ""},
        {{"am1-ma3"}, {"am2-ma2", "am4-ma1"},
         "В файле есть правила планировщика (1 закреплённая пара, 2 запрещённые пары): окно их сохраняет, но не показывает"},
        {{}, {"a", "b", "c", "d", "e"},
         "В файле есть правила планировщика (5 запрещённых пар): окно их сохраняет, но не показывает"},
    };
    for (const auto& c : cases) {
        TypedTimetable typed = TypedTimetable::blank();
        typed.pinnedPairs = c.pinned;
        typed.forbiddenPairs = c.forbidden;
        EXPECT_EQ(windowlogic::keptRulesText(typed), c.said);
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
