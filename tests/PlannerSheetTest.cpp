// The planner's tab "Сдвиги" without a display: what each cell of the what-if table says and how
// it is coloured, the locks and the current cell that stay on their flights, Improve's texts, the
// copied table, and the work in the background that coalesces edits and drops stale answers.

#include "windowlogic/BackgroundWork.h"
#include "windowlogic/PlannerSheet.h"

#include "planner/FlightLabels.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <sstream>

using pairing::TypedTimetable;
using windowlogic::Difference;
using windowlogic::PlannerSheet;

namespace {

// The loop runs over ma and reads am at the same index, so am needs at least as many entries. The
// count is separate text and may disagree with the columns filled, which the tests of unreadable
// timetables use.
TypedTimetable typed(const std::string& count, const std::vector<std::string>& ma, const std::vector<std::string>& am)
{
    TypedTimetable timetable = TypedTimetable::blank();
    timetable.count = count;
    for (std::size_t c = 0; c < ma.size(); ++c) {
        timetable.ma[c] = ma[c];
        timetable.am[c] = am[c];
    }
    return timetable;
}

// The three flights each way the Qt panel's tests use too.
const TypedTimetable Three = typed("3", {"6.5", "7", "8"}, {"13", "15", "17"});

// The sheet of `timetable` as a window shows it once its figures have arrived.
void showFigures(PlannerSheet& sheet, const TypedTimetable& timetable, int currentRow = -1, int currentColumn = -1)
{
    // A failed ASSERT leaves only this helper, not the test that called it; the sheet then keeps
    // what it showed before.
    const auto read = windowlogic::plannerDepartures(timetable, ".");
    ASSERT_TRUE(std::holds_alternative<planner::Departures>(read)) << std::get<std::string>(read);
    const auto& departures = std::get<planner::Departures>(read);
    // The what-if table is computed from the same departures handed over beside it, so rows and
    // totals describe one timetable. A current cell of -1, -1 stands for none.
    sheet.show(departures, planner::whatIf(departures, windowlogic::PlannerRange, windowlogic::PlannerStep),
               windowlogic::hasRules(timetable), currentRow, currentColumn);
}

// Finds a row by its full label, or gives -1 when there is none. The label holds the time and the
// place in the order, so a flight's label changes when the timetable is reordered.
int rowOf(const PlannerSheet& sheet, const std::string& label)
{
    for (int r = 0; r < sheet.rowCount(); ++r)
        if (sheet.rowLabel(r) == label)
            return r;
    return -1;
}

// Reads the locks back through the lock column's cells and names them by label in row order, so a
// lock that stayed on a row number instead of its flight would show up.
std::vector<std::string> lockedFlights(const PlannerSheet& sheet)
{
    std::vector<std::string> locked;
    for (int r = 0; r < sheet.rowCount(); ++r)
        if (sheet.cell(r, PlannerSheet::LockColumn).checked)
            locked.push_back(sheet.rowLabel(r));
    return locked;
}

} // namespace

TEST(PlannerSheet, EachShiftCellSaysItsDifferenceWithNowAndIsColouredByIt)
{
    PlannerSheet sheet;
    showFigures(sheet, Three);
    const planner::WhatIf& table = *sheet.whatIf();
    ASSERT_TRUE(table.total);
    EXPECT_EQ(sheet.rowCount(), 6);
    // Three fixed columns (lock, stable range, day curve) come before the shifts from -60 to +60
    // in steps of 5, which make 120 / 5 + 1 = 25.
    EXPECT_EQ(sheet.columnCount(), 3 + 25);
    EXPECT_EQ(sheet.header(0), "Закр.");
    EXPECT_EQ(sheet.header(2), "Сутки, ±12 ч");
    EXPECT_EQ(sheet.header(sheet.shiftColumn(-60)), "-60");
    EXPECT_EQ(sheet.header(sheet.shiftColumn(0)), "0");
    EXPECT_EQ(sheet.header(sheet.shiftColumn(5)), "+5");
    // Mexico's departures fill rows 0 to 2 and are numbered; Acapulco's follow in rows 3 to 5 and
    // are lettered.
    EXPECT_EQ(sheet.rowLabel(1), "Мехико 7:00 (2)");
    EXPECT_EQ(sheet.rowLabel(3), "Аккапулько 13:00 (a)");
    int better = 0, worse = 0, same = 0;
    for (int r = 0; r < sheet.rowCount(); ++r)
        for (int c = PlannerSheet::FirstShiftColumn; c < sheet.columnCount(); ++c) {
            const windowlogic::SheetCell cell = sheet.cell(r, c);
            // The table's totals start at the first shift, so the three fixed columns are taken
            // off: sheet column 3 is totals[0], the shift of -60.
            const auto& total = table.rows[static_cast<std::size_t>(r)].totals[static_cast<std::size_t>(c - 3)];
            ASSERT_TRUE(total);
            const std::int64_t difference = *total - *table.total;
            EXPECT_EQ(cell.text, difference > 0 ? "+" + std::to_string(difference) : std::to_string(difference));
            EXPECT_EQ(cell.difference, difference < 0 ? Difference::Better : difference > 0 ? Difference::Worse : Difference::Same);
            EXPECT_EQ(cell.said, cell.tooltip);
            better += cell.difference == Difference::Better;
            worse += cell.difference == Difference::Worse;
            same += cell.difference == Difference::Same;
        }
    // Without these counts the loop would also pass on a table where every difference was zero and
    // one colour was used throughout.
    EXPECT_GT(better, 0);
    EXPECT_GT(worse, 0);
    EXPECT_GT(same, 0);
    const auto best = sheet.bestCell();
    ASSERT_TRUE(best);
    const windowlogic::SheetCell framed = sheet.cell(best->first, best->second);
    EXPECT_TRUE(framed.best);
    EXPECT_EQ(framed.description, "лучший одиночный сдвиг");
    // The amount is the change against the present total, so an improving shift has a negative
    // one.
    EXPECT_EQ(framed.amount, table.best->total - *table.total);
    EXPECT_FALSE(sheet.cell(best->first, sheet.shiftColumn(0)).best);
    // The shift of -30 is the seventh of the row, (60 - 30) / 5 = 6, which is why totals[6] is
    // expected below. The tooltip writes a typographic minus sign, while the column headers use
    // the plain hyphen.
    const windowlogic::SheetCell moved = sheet.cell(1, sheet.shiftColumn(-30));
    EXPECT_EQ(moved.tooltip, "Мехико 7:00 (2), сдвиг −30 мин: ожидание " +
                                 std::to_string(*table.rows[1].totals[6]) + " мин (" + moved.text + ")");
    EXPECT_EQ(sheet.summary(), "Суммарное ожидание сейчас: " + std::to_string(*table.total) +
                                   " мин. Лучший одиночный сдвиг обведён.");
}

// A difference takes its size, capped at 120, off two of the three colour channels. A saving of 30
// keeps green at 255 and lowers red and blue to 225; a loss of 45 keeps red and lowers the others
// to 210. Both -500 and 121 stop at 255 - 120 = 135.
TEST(PlannerSheet, ColoursGrowWithTheDifferenceUpToTwoHours)
{
    const struct {
        std::int64_t difference;
        windowlogic::Rgb ground;
    } cases[] = {{0, {255, 255, 255}}, {-30, {225, 255, 225}}, {45, {255, 210, 210}}, {-500, {135, 255, 135}}, {121, {255, 135, 135}}};
    for (const auto& c : cases)
        EXPECT_EQ(windowlogic::differenceGround(c.difference), c.ground) << c.difference;
}

TEST(PlannerSheet, StableRangeAndDayCurveArriveWithTheCurves)
{
    PlannerSheet sheet;
    showFigures(sheet, Three);
    // The what-if figures are already shown here but the day curves are not, so the stable cell
    // holds a placeholder and the curve cell has nothing to draw.
    EXPECT_EQ(sheet.cell(0, PlannerSheet::StableColumn).text, "…");
    EXPECT_EQ(sheet.cell(0, PlannerSheet::StableColumn).tooltip, "устойчивость за сутки ещё считается");
    EXPECT_FALSE(sheet.cell(0, PlannerSheet::CurveColumn).curve);
    // Real curves supply the right count and sizes; the fields under test are then overwritten so
    // that the expected texts do not depend on the planner's results.
    std::vector<planner::DayCurve> curves = planner::wholeDay(*sheet.departures());
    curves[0].stableLow = -90; // reaching past the table's hour
    curves[0].stableHigh = 15;
    curves[0].totals.assign(curves[0].totals.size(), std::nullopt);
    // A curve has one total per minute of shift and index 720 is no shift. These two entries are
    // therefore shifts of -200 and +10, and the smaller total, 280, gives the "10 мин" expected
    // below.
    curves[0].totals[720 - 200] = 300;
    curves[0].totals[720 + 10] = 280;
    curves[1].stableLow = -5;
    curves[1].stableHigh = 40;
    // With no total left at any shift there is no minimum to name, and the cell says that no pairs
    // remain.
    curves[2].totals.assign(curves[2].totals.size(), std::nullopt);
    sheet.showCurves(curves);
    const windowlogic::SheetCell wide = sheet.cell(0, PlannerSheet::StableColumn);
    // The arrow marks a range that leaves the table's -60 to +60. Here -90 does so on one side
    // only, and the range -5 to 40 in the next row stays inside and gets no arrow.
    EXPECT_EQ(wide.text, "-90..15 ↔");
    EXPECT_EQ(wide.said, "устойчив от -90 до 15 мин, шире таблицы (±60 мин)");
    EXPECT_EQ(sheet.cell(1, PlannerSheet::StableColumn).text, "-5..40");
    EXPECT_EQ(sheet.cell(1, PlannerSheet::StableColumn).said, "устойчив от -5 до 40 мин");
    const windowlogic::SheetCell day = sheet.cell(0, PlannerSheet::CurveColumn);
    EXPECT_TRUE(day.curve);
    EXPECT_EQ(day.said, "за сутки: наименьшее ожидание 280 мин при сдвиге 10 мин; устойчив -90..15");
    EXPECT_EQ(sheet.cell(2, PlannerSheet::CurveColumn).said, "за сутки: нет пар без невозможных смен");
}

// A cell's own text is prefixed with the flight unless it already names it, as the shift cells and
// the lock cell do. Before the curves arrive, the day cell has no text of its own and is read by
// its column header.
TEST(PlannerSheet, ACellReadAsItsRowsItemNamesItsFlightOnce)
{
    PlannerSheet sheet;
    showFigures(sheet, Three);
    const int plus5 = sheet.shiftColumn(5);
    const struct {
        int column;
        std::string spoken;
    } before[] = {{PlannerSheet::LockColumn, "закрепить рейс Мехико 7:00 (2)"},
                  {PlannerSheet::StableColumn, "Мехико 7:00 (2), устойчивость за сутки ещё считается"},
                  {PlannerSheet::CurveColumn, "Мехико 7:00 (2), Сутки, ±12 ч"},
                  {plus5, sheet.cell(1, plus5).said}};
    for (const auto& c : before)
        EXPECT_EQ(sheet.spokenCell(1, c.column), c.spoken) << c.column;
    // A find result of 0 means the spoken text begins with this, so the flight's name was not put
    // in front a second time.
    EXPECT_EQ(sheet.spokenCell(1, plus5).find("Мехико 7:00 (2), сдвиг +5 мин: ожидание "), 0u);
    sheet.showCurves(planner::wholeDay(*sheet.departures()));
    EXPECT_EQ(sheet.spokenCell(1, PlannerSheet::StableColumn), "Мехико 7:00 (2), " + sheet.cell(1, PlannerSheet::StableColumn).said);
    EXPECT_EQ(sheet.spokenCell(1, PlannerSheet::CurveColumn), "Мехико 7:00 (2), " + sheet.cell(1, PlannerSheet::CurveColumn).said);
}

TEST(PlannerSheet, ACurveThumbnailBreaksWhereNoPairingRemains)
{
    planner::DayCurve curve;
    // Shifts from -720 to +720 minutes make 1441 entries. The filled indices form two runs, 0 to 2
    // and 700 to 701, and each run must become a stroke of its own instead of being joined across
    // the gap.
    curve.totals.assign(1441, std::nullopt);
    for (int i : {0, 1, 2, 700, 701})
        curve.totals[static_cast<std::size_t>(i)] = 100 + i;
    curve.stableLow = -720;
    curve.stableHigh = 0;
    const windowlogic::Thumbnail drawn = windowlogic::thumbnail(curve);
    ASSERT_EQ(drawn.strokes.size(), 2u);
    EXPECT_EQ(drawn.strokes[0].size(), 3u);
    EXPECT_DOUBLE_EQ(drawn.strokes[0][0].x, 0.0);
    // Heights are scaled between the extremes and y grows downwards: the least total, 100 at index
    // 0, lies at 1.0 and the greatest, 801 at index 701, at 0.0.
    EXPECT_DOUBLE_EQ(drawn.strokes[0][0].y, 1.0);  // the least total at the bottom
    EXPECT_DOUBLE_EQ(drawn.strokes[1][1].y, 0.0);  // the most at the top
    EXPECT_DOUBLE_EQ(drawn.stableLeft, 0.0);
    // Shifts map to the width as (shift + 720) / 1440, so the stable range from -720 to 0 covers
    // the left half and the present time sits in the middle.
    EXPECT_DOUBLE_EQ(drawn.stableRight, 0.5);
    EXPECT_DOUBLE_EQ(drawn.now, 0.5);
}

TEST(PlannerSheet, ATimetableThePlannerCannotReadIsSaidWhy)
{
    const struct {
        TypedTimetable timetable;
        std::string said;
    } cases[] = {
        {typed("", {"6.5", "7"}, {"13", "15"}), "Количество рейсов не задано"},
        {typed("16", {"6.5", "7"}, {"13", "15"}), "Количество рейсов не задано"},
        {typed("2", {"6.5", "x"}, {"13", "15"}), "Расписание не читается: "},
    };
    for (const auto& c : cases) {
        const auto read = windowlogic::plannerDepartures(c.timetable, ".");
        ASSERT_TRUE(std::holds_alternative<std::string>(read)) << c.said;
        // Only the beginning is compared, because the message about an unreadable time goes on
        // with details that are not fixed here.
        EXPECT_EQ(std::get<std::string>(read).substr(0, c.said.size()), c.said);
    }
    // The sheet first holds a readable timetable, which shows that the message replaces the old
    // rows and does not merely leave an empty sheet empty.
    PlannerSheet sheet;
    showFigures(sheet, Three);
    sheet.showUnreadable("Количество рейсов не задано");
    EXPECT_EQ(sheet.rowCount(), 0);
    EXPECT_EQ(sheet.summary(), "Количество рейсов не задано");
}

// A lock belongs to its flight through a move that reorders the timetable, its undo and its
// redo, and the current cell stays on the moved flight and its shift.
TEST(PlannerSheet, LocksAndTheCurrentCellStayWithTheirFlights)
{
    PlannerSheet sheet;
    showFigures(sheet, Three);
    sheet.setLocked(rowOf(sheet, "Мехико 6:30 (1)"), true);
    const int row = rowOf(sheet, "Мехико 7:00 (2)");
    // Moving 7:00 back by 55 minutes gives 6:05, ahead of the locked 6:30, so the two flights swap
    // places and their numbers.
    const auto change = sheet.move(row, sheet.shiftColumn(-55), Three, ".");
    ASSERT_TRUE(change);
    EXPECT_EQ(change->step, "Сдвиг рейса");
    // 6:05 is 6.0833 hours. Two decimals ending in .09 make 5.4 minutes, whereas .08 would make
    // only 4.8 and fall short of the fifth minute.
    EXPECT_EQ(change->typed.ma[0], "6.09"); // 6:05 to the minute
    EXPECT_EQ(change->typed.ma[1], "6.5");
    // The places say where each flight went, and the sheet gets them before the new figures, whose
    // rows are already in the new order. Shown alone, the figures could not tell which row a lock
    // belongs to.
    sheet.followFlights(change->places);
    showFigures(sheet, change->typed);
    EXPECT_EQ(lockedFlights(sheet), std::vector<std::string>{"Мехико 6:30 (2)"});
    // No current cell was passed with these figures, so the answer comes from the move itself: the
    // flight's new row and the column of the shift that was chosen.
    EXPECT_EQ(sheet.takeKeptCurrent(), std::pair(rowOf(sheet, "Мехико 6:05 (1)"), sheet.shiftColumn(-55)));
    sheet.followFlights(change->places.inverse()); // undone
    showFigures(sheet, Three, 4, 9);
    EXPECT_EQ(lockedFlights(sheet), std::vector<std::string>{"Мехико 6:30 (1)"});
    // An edit keeps the current cell on its flight's row and its shift.
    EXPECT_EQ(sheet.takeKeptCurrent(), std::pair(4, 9));
    EXPECT_FALSE(sheet.move(row, sheet.shiftColumn(0), Three, "."));       // no move
    EXPECT_FALSE(sheet.move(row, PlannerSheet::StableColumn, Three, ".")); // no shift
}

TEST(PlannerSheet, ImproveSaysItsTotalsAndItsMovesAndApplyWritesThem)
{
    PlannerSheet sheet;
    showFigures(sheet, Three);
    EXPECT_FALSE(sheet.canApply());
    sheet.setLocked(rowOf(sheet, "Аккапулько 15:00 (b)"), true);
    const std::vector<bool> locks = sheet.improveLocks();
    // One flag for each flight in row order, Mexico's three and then Acapulco's three, so the
    // second flight from Acapulco is index 4.
    EXPECT_EQ(locks, (std::vector<bool>{false, false, false, false, true, false}));
    const planner::Improvement found = planner::improve(*sheet.departures(), 60, 5, locks);
    // An improvement without moves would let the loop below pass without checking anything.
    ASSERT_FALSE(found.moves.empty());
    sheet.showImprovement(found, false, Three, ".");
    const std::string summary = sheet.improveSummary();
    // The summary is cut before ". Start", so only the totals and the statement about the result
    // are pinned. The false given above selects the wording for a search that ran to its end; the
    // next test passes true for an interrupted one.
    EXPECT_EQ(summary.substr(0, summary.find(". Start")),
              "До: " + std::to_string(*found.before) + " мин, после: " + std::to_string(*found.after) +
                  " мин — лучшее из найденного, не доказано");
    ASSERT_EQ(sheet.improveMoves().size(), found.moves.size());
    for (std::size_t i = 0; i < found.moves.size(); ++i) {
        const auto& move = found.moves[i];
        EXPECT_EQ(sheet.improveMoves()[i], planner::flightLabel(*sheet.departures(), move.flight) + " → " +
                                               planner::clockWithDay(move.to) + " (" +
                                               planner::shiftText(move.to - move.from) + ")");
        // Flight indices count from zero within a direction, so index 1 is the locked flight
        // labelled (b).
        EXPECT_NE(move.flight, (planner::Flight{pairing::Direction::AcapulcoMexico, 1})) << "a locked flight moved";
    }
    const auto change = sheet.applyImprovement(-1, -1, Three, ".");
    ASSERT_TRUE(change);
    EXPECT_EQ(change->step, "Улучшение расписания");
    // A shifted flight may overtake another, so the times are expected back in departure order and
    // not in the order the search held them.
    EXPECT_EQ(change->typed, planner::writtenInDepartureOrder(found.timetable, Three, "."));
    // Once the improvement is dropped there is nothing to apply and the summary is empty again.
    sheet.dropImprovement();
    EXPECT_FALSE(sheet.canApply());
    EXPECT_EQ(sheet.improveSummary(), "");
}

TEST(PlannerSheet, AMoveIsSaidWithItsFlightItsNewTimeAndItsShift)
{
    PlannerSheet sheet;
    showFigures(sheet, typed("2", {"7", "9"}, {"12", "14"}));
    planner::Improvement found;
    found.before = 100;
    found.after = 70;
    found.timetable = *sheet.departures();
    found.timetable.ma[0] = 390;
    // Times are minutes from midnight: 420 to 390 is 7:00 to 6:30. The second move ends at 1450,
    // which is 1440 + 10, so it reads 0:10 with (+1) for the next day and a shift of 1450 - 840 =
    // 610.
    found.moves = {{{pairing::Direction::MexicoAcapulco, 0}, 420, 390}, {{pairing::Direction::AcapulcoMexico, 1}, 840, 1450}};
    sheet.showImprovement(found, true, typed("2", {"7", "9"}, {"12", "14"}), ".");
    EXPECT_EQ(sheet.improveMoves(), (std::vector<std::string>{"Мехико 7:00 (1) → 6:30 (−30 мин)",
                                                              "Аккапулько 14:00 (b) → 0:10 (+1) (+610 мин)"}));
    EXPECT_EQ(sheet.improveSummary().substr(0, sheet.improveSummary().find(". Start")),
              "До: 100 мин, после: 70 мин — поиск прерван, лучшее из найденного");
}

TEST(PlannerSheet, CopyGivesTheTableWithItsHeadersAsTabSeparatedText)
{
    PlannerSheet sheet;
    showFigures(sheet, Three);
    sheet.setLocked(0, true);
    std::istringstream copied(sheet.copyText());
    std::vector<std::vector<std::string>> lines;
    for (std::string line; std::getline(copied, line);) {
        std::vector<std::string> fields;
        std::istringstream cells(line);
        // Splitting with getline loses an empty field at the end of a line, so the count of 29
        // relies on the last column, the shift of +60, having text.
        for (std::string field; std::getline(cells, field, '\t');)
            fields.push_back(field);
        lines.push_back(fields);
    }
    ASSERT_EQ(lines.size(), 7u);
    // The flight's label comes before the 28 sheet columns, which puts sheet column c in field c +
    // 1.
    ASSERT_EQ(lines[0].size(), 1u + 28u);
    EXPECT_EQ(lines[0][0], "Рейс");
    EXPECT_EQ(lines[0][1 + sheet.shiftColumn(-60)], "-60");
    EXPECT_EQ(lines[0].back(), "+60");
    for (int r = 0; r < sheet.rowCount(); ++r) {
        const auto& line = lines[static_cast<std::size_t>(r) + 1];
        ASSERT_EQ(line.size(), 29u);
        EXPECT_EQ(line[0], sheet.rowLabel(r));
        EXPECT_EQ(line[1], r == 0 ? "да" : "нет");
        for (int c = PlannerSheet::FirstShiftColumn; c < sheet.columnCount(); ++c)
            EXPECT_EQ(line[static_cast<std::size_t>(c) + 1], sheet.cell(r, c).text);
    }
}

namespace {

// The window's thread of a test: calls posted to it run when the test says.
class TestWindow {
public:
    // The posting function keeps a pointer to this window and may run on a worker's thread, hence
    // the lock. The window has to outlive the work that uses it, so the tests declare it first.
    windowlogic::BackgroundWork::Calls calls()
    {
        return {[this](std::function<void()> call) {
                    const std::lock_guard lock(mutex_);
                    posted_.push_back(std::move(call));
                },
                {}};
    }
    // Runs what the workers have posted so far, and what that posts, until none is left and no
    // worker of `work` is under way.
    void settle(windowlogic::BackgroundWork& work)
    {
        for (;;) {
            // Waiting comes before looking at the queue: a worker still running could post after
            // an empty queue was seen, and settle would return too early.
            work.waitForWorkers();
            std::deque<std::function<void()>> calls;
            {
                const std::lock_guard lock(mutex_);
                // The calls are taken out under the lock and run after it is released, since a
                // call that posts again would otherwise wait for a mutex its own thread holds.
                // Whatever it posts is picked up by the next round.
                calls.swap(posted_);
            }
            if (calls.empty())
                return;
            for (auto& call : calls)
                call();
        }
    }

private:
    std::mutex mutex_;
    std::deque<std::function<void()>> posted_;
};

// A gate a worker waits at until the test opens it.
struct Gate {
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
    void wait()
    {
        std::unique_lock lock(mutex);
        // The condition is checked before sleeping and after each wakeup, so a worker arriving
        // after the gate was opened passes straight through and a spurious wakeup does not let one
        // out early. Nothing closes the gate again.
        opened.wait(lock, [this] { return open; });
    }
    void openIt()
    {
        {
            const std::lock_guard lock(mutex);
            open = true;
        }
        // The lock is released first, so a woken worker does not run straight into a mutex still
        // held here.
        opened.notify_all();
    }
};

} // namespace

// Edits faster than the computation coalesce into the latest: of four timetables typed while the
// first was worked out, only the first and the last are worked out, and only the last is shown.
TEST(BackgroundWork, EditsComingFasterCoalesceAndStaleAnswersAreDropped)
{
    TestWindow window;
    std::vector<int> workedOut, shown;
    std::vector<bool> staleAtEnd;
    Gate gate;
    {
        windowlogic::BackgroundWork work(window.calls());
        const auto compute = [&](int timetable) {
            // Announcing the change before asking for the computation is what makes the earlier
            // job stale, which the first entry of staleAtEnd records.
            work.changed();
            // The timetable is captured by value because the job can run after this lambda has
            // returned; the vectors and the gate live in the enclosing test.
            work.compute([&, timetable](const windowlogic::BackgroundWork::Job& job) {
                // Only the first job waits, which holds it under way until timetables 2, 3 and 4
                // have all been asked for.
                if (timetable == 1)
                    gate.wait();
                workedOut.push_back(timetable);
                staleAtEnd.push_back(job.stale());
                // The job hands its answer over instead of writing to shown itself, and settle
                // runs it on the test's thread. The answer of job 1 is stale by then and never
                // reaches shown.
                job.answer([&shown, timetable] { shown.push_back(timetable); });
            });
        };
        for (int timetable = 1; timetable <= 4; ++timetable)
            compute(timetable);
        EXPECT_TRUE(work.computing());
        gate.openIt();
        window.settle(work);
        EXPECT_FALSE(work.computing());
    }
    // The vectors have no lock, so they are read only after the block has ended and the work
    // object is gone.
    EXPECT_EQ(workedOut, (std::vector<int>{1, 4}));
    EXPECT_EQ(staleAtEnd, (std::vector<bool>{true, false}));
    EXPECT_EQ(shown, (std::vector<int>{4}));
}

// A search beside the computations answers whatever changed, and its job says whether it is stale.
TEST(BackgroundWork, ASearchAnswersEvenWhenTheTimetableChanged)
{
    TestWindow window;
    windowlogic::BackgroundWork work(window.calls());
    Gate gate;
    // Empty until the posted call has run, so an answer that never arrived differs from one that
    // arrived with stale set to false.
    std::optional<bool> answeredStale;
    work.start([&](const windowlogic::BackgroundWork::Job& job) {
        gate.wait();
        // The staleness is read on the worker and copied into the call. Unlike answer in the test
        // above, post delivers the call even though the job is stale.
        job.post([&answeredStale, stale = job.stale()] { answeredStale = stale; });
    });
    // A search begun with start does not count as computing, even while it is held at the gate.
    EXPECT_FALSE(work.computing());
    // The change has to come before the gate opens; otherwise the worker could read its staleness
    // first and report false.
    work.changed();
    gate.openIt();
    window.settle(work);
    EXPECT_EQ(answeredStale, true);
}
