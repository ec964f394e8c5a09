// What screen readers, tooltips, fonts and a growing window give the user.

#include "WindowFixture.h"

#include <QCheckBox>

namespace {

using namespace windowtest;

// A screen reader hears each control by its caption, the grids' header texts as their column
// and row headers, a blank cell as empty, and the new total when a run ends.
TEST_F(WindowTest, ScreenReadersGetNamesHeadersAndTheTotal)
{
    // The alert itself goes out only where an accessibility bus listens; what it carries is here.
    clickStart();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(LabeledEdit)->text(QAccessible::Description).toStdString(),
              expected::DefaultTimetable.totalLine);

    const std::pair<QWidget*, const char*> names[] = {
        {GridMA, "Расписание Мехико-Аккапулько"}, {GridAM, "Расписание Аккапулько-Мехико"},
        {EditKol, "Количество рейсов (1-15)"},     {GridTW, "Матрица ожидания"},
        {GridRez, "Пары"},                         {LabeledEdit, "Суммарное время ожидания"}};
    for (const auto& [control, name] : names)
        EXPECT_EQ(QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name), QString::fromUtf8(name));

    // Header cells come new to the caller, who hands them to Qt's registry to be deleted.
    const auto firstText = [](QList<QAccessibleInterface*> cells) {
        const QString text = cells.isEmpty() ? QString() : cells.first()->text(QAccessible::Name);
        for (QAccessibleInterface* headerCell : cells)
            QAccessible::deleteAccessibleInterface(QAccessible::registerAccessibleInterface(headerCell));
        return text;
    };
    QAccessibleTableInterface* matrix = QAccessible::queryAccessibleInterface(GridTW)->tableInterface();
    ASSERT_TRUE(matrix);
    QAccessibleTableCellInterface* cell = matrix->cellAt(0, 0)->tableCellInterface();
    EXPECT_EQ(firstText(cell->columnHeaderCells()), "1");
    EXPECT_EQ(firstText(cell->rowHeaderCells()), "d");
    EXPECT_EQ(matrix->cellAt(0, 0)->text(QAccessible::Name), "270");
    EXPECT_EQ(matrix->cellAt(5, 5)->text(QAccessible::Name), ""); // blank, not "space"
    QAccessibleTableInterface* timetable = QAccessible::queryAccessibleInterface(GridAM)->tableInterface();
    EXPECT_EQ(firstText(timetable->cellAt(0, 0)->tableCellInterface()->columnHeaderCells()), "a");
}

// The planner, the choices and the chart as a screen reader meets them: every control named by
// what it is and what it shows, each cell by what is on screen.
TEST_F(WindowTest, ThePlannerAndTheChartAreNamedForScreenReaders)
{
    clickStart();
    form.findChild<QAction*>("ShowPlanner")->trigger();
    PlannerPanel* panel = form.planner();
    panel->waitForWork();
    ShowRotationChart->trigger();
    VariantsTab* variants = panel->variants();
    variants->findChild<QCheckBox*>("PlannerPrices")->setChecked(true);
    variants->variantsList()->setCurrentRow(2);
    const auto widget = [](QWidget* control) { return QAccessible::queryAccessibleInterface(control); };
    const auto cell = [](QAbstractItemView* view, int row, int column) {
        return QAccessible::queryAccessibleInterface(view)->tableInterface()->cellAt(row, column);
    };
    const auto button = [&](const char* caption, int which) {
        QList<QPushButton*> found;
        for (QPushButton* candidate : variants->findChildren<QPushButton*>())
            if (candidate->text() == QString::fromUtf8(caption))
                found << candidate;
        return found.value(which);
    };
    // The variant's marked cell of Acapulco flight 1 (grid column 1).
    int marked = 0;
    for (int mexico = 0; mexico < 5; ++mexico)
        if (GridTW->item(mexico, 0)->data(Qt::AccessibleDescriptionRole).toString().contains(QString::fromUtf8("пара варианта")))
            marked = mexico;
    const int unmarked = marked == 0 ? 1 : 0;
    struct Case {
        const char* what;
        QAccessibleInterface* reader;
        const char* name;        // the whole name, or its start when it ends in "…"
        const char* description; // contained in the description; nullptr: not asked
    };
    const Case cases[] = {
        {"the planner's tabs", widget(panel->tabs()), "Планировщик", "«Сдвиги» и «Варианты»"},
        {"the crews chart's button", widget(button("Сохранить график…", 0)), "Сохранить график экипажей по базам…", nullptr},
        {"the rest chart's button", widget(button("Сохранить график…", 1)), "Сохранить график минимальной стоянки…", nullptr},
        {"a matrix cell under a price", cell(GridTW, unmarked, 0), "+…", "ожидание: "},
        {"a variant's cell", cell(GridTW, marked, 0), "0", "пара варианта 2"},
        {"a what-if cell", cell(panel->whatIfTable(), 0, PlannerPanel::FirstShiftColumn),
         "Мехико 6:00 (1), сдвиг −60 мин: ожидание 1710 мин (-300)", nullptr},
        {"a lock", cell(panel->whatIfTable(), 5, 0), "закрепить рейс Аккапулько 5:30 (a)", nullptr},
        {"the rotation chart", widget(form.rotationChart()), "График смен",
         "Экипаж из Мехико: Мехико 19:00 (4) → Аккапулько 5:30 (+1) (a), ожидание 270 мин"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.reader);
        const QString name = QString::fromUtf8(c.name);
        const QString said = c.reader->text(QAccessible::Name);
        if (name.endsWith(QChar(0x2026)) && name.size() <= 2) {
            EXPECT_TRUE(said.startsWith(name.chopped(1))) << said.toStdString();
        } else {
            EXPECT_EQ(said, name);
        }
        if (c.description) {
            EXPECT_TRUE(c.reader->text(QAccessible::Description).contains(QString::fromUtf8(c.description)))
                << c.reader->text(QAccessible::Description).toStdString();
        }
    }
    // A lock is a check box; the total can be read, not typed into.
    EXPECT_TRUE(cell(panel->whatIfTable(), 5, 0)->state().checkable);
    EXPECT_FALSE(widget(LabeledEdit)->state().editable);
    EXPECT_TRUE(widget(LabeledEdit)->state().readOnly);
}

// A value wider than its cell shows whole in a tooltip; one that fits shows none.
TEST_F(WindowTest, LongValuesShowInATooltip)
{
    const QString longValue = "0.0166666666666666666666666666";
    GridMA->setCell(6, 1, longValue);
    const auto tooltipAt = [&](int col) {
        QToolTip::hideText();
        QApplication::processEvents();
        const QPoint at = cellCentre(GridMA, col, 1);
        QHelpEvent help(QEvent::ToolTip, at, GridMA->viewport()->mapToGlobal(at));
        QApplication::sendEvent(GridMA->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(tooltipAt(0), "");
    EXPECT_EQ(tooltipAt(6), longValue);
}

// Menus and message boxes are in the window's font; a larger window gives the matrix and the
// pairs the room, and at the smallest size everything stands where the layout puts it.
TEST_F(WindowTest, FontsAndGrowingWindow)
{
    EXPECT_EQ(QApplication::font().pixelSize(), 11);
    EXPECT_EQ(QApplication::font(File).pixelSize(), 11);
    EXPECT_EQ(GridTW->geometry(), QRect(16, 251, 337, 161));
    EXPECT_EQ(GridRez->geometry(), QRect(368, 251, 113, 158));

    form.resize(form.width() + 160, form.height() + 100);
    QApplication::processEvents();
    EXPECT_EQ(GridTW->geometry(), QRect(16, 251, 497, 261));
    EXPECT_EQ(GridRez->geometry(), QRect(528, 251, 113, 258));
    EXPECT_EQ(LabeledEdit->x(), 656);
    setTimetable("15", qStrings(expected::FifteenMA), qStrings(expected::FifteenAM));
    clickStart();
    EXPECT_FALSE(GridTW->horizontalScrollBar()->isVisible()); // all 15 x 15 cells in view
    EXPECT_FALSE(GridTW->verticalScrollBar()->isVisible());
}

// A number too wide for the part of its cell in view is elided visibly, never cut into another
// number: at the smallest size, after Ctrl+End in the matrix, no cell shows a cut number.
TEST_F(WindowTest, CutNumbersAreElided)
{
    const QFontMetrics metrics(GridTW->font());
    const QRect view(0, 0, 100, 100);
    // Whole, or elided with "…", and always drawn within the part of the cell in view.
    const auto readable = [&](const QString& text, const QRect& cell, const QRect& inView) {
        const StringGrid::ShownText shown = StringGrid::shownText(text, cell, inView, metrics);
        const bool whole = shown.text == text && shown.area.left() + metrics.horizontalAdvance(text) <= inView.right() + 1;
        return (whole || shown.text.endsWith(QChar(0x2026))) && inView.contains(shown.area.topLeft());
    };
    for (const QRect& cell : {QRect(10, 0, 40, 15), QRect(-12, 0, 40, 15), QRect(-30, 0, 40, 15), QRect(80, 0, 40, 15),
                              QRect(90, 0, 40, 15)})
        EXPECT_TRUE(readable("1065", cell, view)) << cell.left();
    EXPECT_EQ(StringGrid::shownText("1065", QRect(92, 0, 40, 15), view, metrics).text.right(1), QString(QChar(0x2026)));

    clickStart();
    GridTW->setFocus();
    QTest::keyClick(GridTW, Qt::Key_End, Qt::ControlModifier);
    const QRect inView = GridTW->viewport()->rect();
    for (int col = 0; col < GridTW->columnCount(); ++col)
        for (int row = 0; row < GridTW->rowCount(); ++row) {
            const QModelIndex index = GridTW->model()->index(row, col);
            const QString text = index.data().toString();
            const QRect cell = GridTW->visualRect(index);
            if (text.isEmpty() || !cell.intersects(inView))
                continue;
            EXPECT_TRUE(readable(text, cell, inView)) << text.toStdString();
        }
}

} // namespace
