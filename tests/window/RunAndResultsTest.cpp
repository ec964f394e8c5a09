// The Start run in the window: results, refusals, the count field, the marks, the status line and the rotation chart.

#include "WindowFixture.h"

#include "ChartPainting.h"

namespace {

using namespace windowtest;

TEST_F(WindowTest, StartUpState)
{
    EXPECT_EQ(form.windowTitle().remove("[*]"), QString::fromUtf8("Расписание"));
    EXPECT_FALSE(form.isWindowModified());
    EXPECT_EQ(form.centralWidget()->size(), QSize(687, 426));
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(File->title(), "File");
    EXPECT_EQ(Load->text(), "Default");
    EXPECT_EQ(Reset->text(), "Reset");
    EXPECT_EQ(Exit->text(), "Exit");
    EXPECT_EQ(BtnStart->text(), "Start");
    EXPECT_EQ(LabeledEditLabel->text(), QString::fromUtf8("Суммарное время ожидания"));

    for (int col = 0; col < 15; ++col) {
        EXPECT_EQ(GridMA->cell(col, 0), QString::number(col + 1));
        EXPECT_EQ(GridAM->cell(col, 0), QString(QChar('a' + col)));
    }
    EXPECT_EQ(shown(GridMA, 6, 2)[1], (std::vector<QString>{"6", "7.5", "11.5", "19", "24.5", " "}));
    EXPECT_EQ(shown(GridAM, 6, 2)[1], (std::vector<QString>{"5.5", "9", "15", "18.5", "24", " "}));
    EXPECT_EQ(GridMA->cell(14, 1), " ");
    EXPECT_EQ(EditKol->text(), "5");
    EXPECT_EQ(GridRez->cell(0, 0), QString::fromUtf8("Отпр"));
    EXPECT_EQ(GridRez->cell(1, 0), QString::fromUtf8("Возвр"));
    EXPECT_EQ(GridTW->cell(1, 1), "");
    EXPECT_EQ(LabeledEdit->text(), "");
    EXPECT_TRUE(LabeledEdit->isReadOnly());
    EXPECT_EQ(GridTW->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_NE(GridMA->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_F(WindowTest, StartOnTheReferenceTimetables)
{
    for (const expected::Run* run : {&expected::DefaultTimetable, &expected::ThreeFlights}) {
        SCOPED_TRACE(run->count);
        setTimetable(QString::number(run->count), qStrings(run->ma), qStrings(run->am));
        clickStart();
        const int n = run->count;
        EXPECT_EQ(shown(GridTW, n + 1, n + 1), qTexts(run->matrixGrid));
        const Texts pairs = shown(GridRez, 2, n + 1);
        EXPECT_EQ(pairs[0], (std::vector<QString>{QString::fromUtf8("Отпр"), QString::fromUtf8("Возвр")}));
        EXPECT_EQ(Texts(pairs.begin() + 1, pairs.end()), qTexts(run->pairs));
        EXPECT_TRUE(allBlank(GridRez, n + 1));
        EXPECT_EQ(LabeledEdit->text(), QString::fromStdString(run->totalLine));
    }
}

TEST_F(WindowTest, InvalidCellShowsTheMessageAndSelectsTheCell)
{
    clickStart();
    setTimetable("3", {}, {"5.5", "x"});
    MessageCatcher message;
    clickStart();
    ASSERT_TRUE(message.seen);
    EXPECT_EQ(message.caption, QString::fromUtf8(" Недоступная операция"));
    EXPECT_EQ(message.text, QString::fromUtf8("Введено некорректное расписание "));
    EXPECT_EQ(message.icon, QMessageBox::Critical);
    EXPECT_EQ(message.buttons.size(), 1);
    EXPECT_EQ(message.owner, &form);

    EXPECT_TRUE(allBlank(GridTW, 0));
    EXPECT_TRUE(allBlank(GridRez, 1));
    EXPECT_EQ(LabeledEdit->text(), QString::fromUtf8("2010=33 часа(ов)"));
    EXPECT_EQ(GridAM->currentGridRow(), 1);
    EXPECT_EQ(GridAM->currentGridColumn(), 1);
    EXPECT_EQ(form.focusWidget(), GridAM); // focused as soon as the window is active again

    // Every cell a number, but the first Acapulco crew can never start: its flight is selected.
    setTimetable("2", {"6.5", "6.5"}, {"0", "5"});
    MessageCatcher unstartable;
    clickStart();
    EXPECT_TRUE(unstartable.seen);
    EXPECT_EQ(GridAM->currentGridColumn(), 0);
    EXPECT_EQ(GridAM->currentGridRow(), 1);
    EXPECT_EQ(form.focusWidget(), GridAM);
}

TEST_F(WindowTest, DefaultKeepsColumnsBeyondTheFifth)
{
    QStringList typed;
    for (int i = 0; i < 10; ++i)
        typed << QString::number(i + 1);
    setTimetable("10", typed, typed);
    Load->trigger();
    EXPECT_EQ(EditKol->text(), "5");
    EXPECT_EQ(GridMA->cell(0, 1), "6");
    EXPECT_EQ(GridMA->cell(4, 1), "24.5");
    EXPECT_EQ(GridMA->cell(5, 1), "6");
    EXPECT_EQ(GridAM->cell(9, 1), "10");
}

TEST_F(WindowTest, ResetRestoresTheTimetableAndKeepsTheResults)
{
    clickStart();
    setTimetable("10", {"1", "2", "3", "4", "5", "6", "7"}, {});
    Reset->trigger();
    EXPECT_EQ(GridMA->cell(0, 1), "6");
    EXPECT_EQ(GridMA->cell(5, 1), " ");
    EXPECT_EQ(GridMA->cell(6, 1), " ");
    EXPECT_EQ(EditKol->text(), "5");
    EXPECT_EQ(GridTW->cell(1, 1), "270");
    EXPECT_EQ(GridRez->cell(0, 1), "d");
    EXPECT_EQ(LabeledEdit->text(), QString::fromUtf8("2010=33 часа(ов)"));
}

TEST_F(WindowTest, CountFieldIsCorrected)
{
    // The label keeps "(1-15)"; the status line says each correction, and a screen reader
    // hears the range the field takes.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(EditKol)->text(QAccessible::Description), QString::fromUtf8("допустимо 2–15"));
    struct Case {
        const char* typed;
        const char* corrected;
        const char* said;
    };
    for (const Case& c : {Case{"20", "15", "Количество рейсов исправлено: 20 → 15, допустимо 2–15"},
                          Case{"", "2", "Количество рейсов исправлено: пусто → 2, допустимо 2–15"},
                          Case{"abc", "2", "Количество рейсов исправлено: abc → 2, допустимо 2–15"},
                          Case{"1", "2", "Количество рейсов исправлено: 1 → 2, допустимо 2–15"}, Case{"7", "7", ""}}) {
        statusLine()->clear();
        EditKol->setFocus();
        QTest::keyClick(EditKol, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(EditKol, Qt::Key_Delete);
        QTest::keyClicks(EditKol, c.typed);
        BtnStart->setFocus(); // leaving the field corrects it
        EXPECT_EQ(EditKol->text(), c.corrected) << c.typed;
        EXPECT_EQ(statusLine()->text(), QString::fromUtf8(c.said)) << c.typed;
    }

    // A count corrected as Start takes the focus is said again after the run.
    EditKol->setFocus();
    QTest::keyClick(EditKol, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(EditKol, "1");
    BtnStart->setFocus();
    QTest::keyClick(BtnStart, Qt::Key_Space);
    EXPECT_EQ(form.runState().FlightCount, 2);
    EXPECT_EQ(statusLine()->text(), QString::fromUtf8("Количество рейсов исправлено: 1 → 2, допустимо 2–15"));

    // Start sees the corrected count: 15 columns are needed, five are filled.
    EditKol->setFocus();
    QTest::keyClick(EditKol, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(EditKol, "20");
    MessageCatcher message;
    QTest::keyClick(BtnStart, Qt::Key_Space);
    EXPECT_EQ(form.runState().FlightCount, 15);
    EXPECT_TRUE(message.seen);

    // The arrow keys step within 2..15.
    EditKol->setText("15");
    EditKol->setFocus();
    QTest::keyClick(EditKol, Qt::Key_Up);
    EXPECT_EQ(EditKol->text(), "15");
    EditKol->setText("3");
    QTest::keyClick(EditKol, Qt::Key_Down);
    QTest::keyClick(EditKol, Qt::Key_Down);
    EXPECT_EQ(EditKol->text(), "2");
}

TEST_F(WindowTest, FifteenFlightsShowTheFifteenthRowAndColumn)
{
    setTimetable("15", qStrings(expected::FifteenMA), qStrings(expected::FifteenAM));
    clickStart();
    EXPECT_EQ(GridTW->cell(15, 0), "15");
    EXPECT_EQ(GridTW->cell(0, 15).size(), 1);
    EXPECT_NE(GridTW->cell(15, 15), " ");
    EXPECT_NE(GridRez->cell(0, 15), " ");
    EXPECT_EQ(LabeledEdit->text().section('=', 0, 0).toUInt(), expected::FifteenTotal);
}

// After a run the chosen pairs are marked in the matrix and every result cell explains itself;
// a refused run leaves no marks.
TEST_F(WindowTest, ChosenPairsMarkedAndExplained)
{
    const auto marked = [&](int col, int row) {
        return GridTW->item(row - 1, col - 1)->background().style() != Qt::NoBrush;
    };
    for (const expected::Run* run : {&expected::DefaultTimetable, &expected::ThreeFlights}) {
        SCOPED_TRACE(run->count);
        setTimetable(QString::number(run->count), qStrings(run->ma), qStrings(run->am));
        clickStart();
        for (int row = 0; row < run->count; ++row)
            for (int column = 0; column < run->count; ++column) {
                EXPECT_EQ(marked(row + 1, column + 1), run->pairing[row] == column) << row << "," << column;
                EXPECT_FALSE(GridTW->item(column, row)->toolTip().isEmpty());
            }
    }
    Load->trigger();
    clickStart();
    // The matrix cell points at itself by the grid's headers and the flights' own names; a pair
    // names its crew's flights at the times it flies them.
    const QString dWith1 = QString::fromUtf8(
        "строка d, столбец 1: Мехико 19:00 (4) и Аккапулько 5:30 (a) — экипаж из Мехико ждёт в Аккапулько 270 мин: "
        "вылет в 19:00, обратно в 5:30 (+1)");
    const QString crew1 = QString::fromUtf8("Экипаж из Мехико: Мехико 19:00 (4) → Аккапулько 5:30 (+1) (a), ожидание 270 мин");
    // Tooltips are shown wrapped to at most 400 pixels a line.
    for (const auto& [grid, cell, said] : {std::tuple{GridTW, GridTW->item(0, 0), dWith1}, std::tuple{GridRez, GridRez->item(0, 0), crew1},
                                           std::tuple{GridRez, GridRez->item(0, 1), crew1}}) {
        EXPECT_EQ(cell->toolTip(), said);
        QToolTip::hideText();
        const QPoint at = grid->visualItemRect(cell).center();
        QHelpEvent help(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid->viewport(), &help);
        const QString shown = QToolTip::text();
        EXPECT_EQ(QString(shown).replace('\n', ' '), said);
        EXPECT_GT(shown.count('\n'), 0);
        for (const QString& line : shown.split('\n'))
            EXPECT_LE(QFontMetrics(QToolTip::font()).horizontalAdvance(line), 400) << line.toStdString();
    }
    EXPECT_TRUE(statusLine()->text().isEmpty()); // the diagonal is the smallest here

    // A chosen pair is framed as well as filled, so the mark shows under the current-cell
    // highlight, and a screen reader hears which cells are chosen.
    EXPECT_EQ(GridTW->item(0, 0)->data(Qt::AccessibleDescriptionRole).toString(), QString::fromUtf8("выбранная пара"));
    EXPECT_TRUE(GridTW->item(1, 0)->data(Qt::AccessibleDescriptionRole).toString().isEmpty());
    GridTW->setFocus();
    GridTW->setCurrentGridCell(1, 1);
    const QRect cell = GridTW->visualRect(GridTW->model()->index(0, 0));
    const QImage drawn = GridTW->viewport()->grab().toImage();
    EXPECT_EQ(drawn.pixelColor(cell.left() + 1, cell.center().y()), QColor(0xC0, 0x60, 0x00));

    setTimetable("5", {"x"}, {});
    MessageCatcher message;
    clickStart();
    EXPECT_FALSE(marked(1, 1));
    EXPECT_TRUE(GridTW->item(0, 0)->toolTip().isEmpty());
    EXPECT_TRUE(GridRez->item(0, 0)->toolTip().isEmpty());
}

// The status line says when the shown pairing is not the smallest, and why a run was refused.
TEST_F(WindowTest, StatusLineExplainsTheRun)
{
    setTimetable("4", {"8", "12", "16", "20"}, {"7", "11", "15", "19"});
    clickStart();
    EXPECT_EQ(LabeledEdit->text(), QString::fromUtf8("3000=50 часа(ов)"));
    EXPECT_EQ(statusLine()->text(), QString::fromUtf8("Минимально возможное: 2880=48 часа(ов)"));

    struct Case {
        QStringList ma, am;
        const char* says;
    };
    const Case cases[] = {
        {{"8", " "}, {"7", "11"}, "Расписание Мехико-Аккапулько, рейс 2: ячейка пуста"},
        {{"8", "12"}, {"7", "1,5"}, "Расписание Аккапулько-Мехико, рейс b: «1,5» — не число часов (десятичный разделитель здесь «.»)"},
        {{"8", "1e6"}, {"7", "11"}, "Расписание Мехико-Аккапулько, рейс 2: время за пределами ±10 000 000 минут"},
        {{"6.5", "6.5"}, {"0", "5"}, "Расписание Аккапулько-Мехико, рейс a: экипаж этого рейса не может начать смену"},
    };
    for (const Case& c : cases) {
        setTimetable("2", c.ma, c.am);
        MessageCatcher message;
        clickStart();
        EXPECT_TRUE(message.seen);
        EXPECT_TRUE(statusLine()->text().startsWith(QString::fromUtf8(c.says))) << statusLine()->text().toStdString();
        // Whole at the window's smallest size, and the line's name for a screen reader.
        EXPECT_LE(statusLine()->heightForWidth(statusLine()->width()), statusLine()->height());
        EXPECT_EQ(statusLine()->accessibleName(), statusLine()->text());
    }
}

// The chart follows each run: its bars are painted in the base cities' colours, it saves as PNG
// and SVG, and Ctrl+C copies its crews.
TEST_F(WindowTest, RotationChartFollowsTheRuns)
{
    setTimetable("3", qStrings(expected::ThreeFlights.ma), qStrings(expected::ThreeFlights.am));
    clickStart();
    ShowRotationChart->trigger();
    RotationChart* chart = form.rotationChart();
    ASSERT_TRUE(chart);
    const windowlogic::RotationData& data = chart->data();
    ASSERT_EQ(data.crews.size(), 3u);
    EXPECT_EQ(data.total, "1800=30 часа(ов)");
    QApplication::setActiveWindow(chart);
    ASSERT_TRUE(QTest::qWaitForWindowActive(chart));
    QTest::keyClick(chart, Qt::Key_C, Qt::ControlModifier);
    const QStringList copied = QApplication::clipboard()->text().split('\n');
    ASSERT_EQ(copied.size(), 1 + 3 + 1);
    EXPECT_EQ(copied[1], QString::fromUtf8("Аккапулько\tАккапулько 7:30 (a)\tМехико 18:30 (1)\t300"));

    // Drawn: both base cities' colours are there (crews 1 and 2 from Acapulco, 3 from Mexico City).
    QImage image(600, 360, QImage::Format_ARGB32);
    QPainter painter(&image);
    paintChart(painter, image.rect(), data);
    painter.end();
    int mexicoPixels = 0;
    int acapulcoPixels = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            mexicoPixels += image.pixel(x, y) == qRgb(0x1F, 0x6F, 0xB4);
            acapulcoPixels += image.pixel(x, y) == qRgb(0xC8, 0x6A, 0x16);
        }
    EXPECT_GT(mexicoPixels, 100);
    EXPECT_GT(acapulcoPixels, 2 * mexicoPixels - 100);

    const QImage shown = chart->grab().toImage();
    EXPECT_FALSE(shown.isNull());
    const QTemporaryDir folder;
    QString error;
    EXPECT_TRUE(chart->saveTo(folder.filePath("chart.png"), error)) << error.toStdString();
    EXPECT_TRUE(chart->saveTo(folder.filePath("chart.svg"), error)) << error.toStdString();
    QFile svg(folder.filePath("chart.svg"));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const QString drawing = QString::fromUtf8(svg.readAll());
    EXPECT_TRUE(drawing.contains("<svg"));
    // Rows say both flights with their times, the next day's marked; the axis has its unit. (The
    // picture writes a label in runs of one script: "Аккапулько 7:30 (", "a", ...)
    for (const char* text : {"Аккапулько 7:30 (", "Мехико 18:30 (1)", "Мехико 19:00 (2) → Аккапулько 22:00 (+1) (", ">ч<"})
        EXPECT_TRUE(drawing.contains(QString::fromUtf8(text))) << text;
    EXPECT_FALSE(chart->saveTo("/nonexistent/folder/chart.png", error));

    // Every bar tells its crew's sentence in a tooltip.
    chart->resize(600, 360);
    const QFontMetricsF metrics(chart->font());
    bool found = false;
    for (int y = 0; y < chart->height() && !found; y += 2)
        for (int x = 0; x < chart->width() && !found; x += 2)
            if (windowlogic::crewAt(deskRect(chart->rect()), measureIn(metrics), data, {double(x), double(y)}) == 0) {
                QHelpEvent help(QEvent::ToolTip, QPoint(x, y), chart->mapToGlobal(QPoint(x, y)));
                QApplication::sendEvent(chart, &help);
                EXPECT_TRUE(QToolTip::text().startsWith(QString::fromUtf8("Экипаж из Аккапулько: Аккапулько 7:30 (a) → Мехико 18:30 (1)"))) << QToolTip::text().toStdString();
                found = true;
            }
    EXPECT_TRUE(found);

    Load->trigger(); // the chart follows the next run
    clickStart();
    EXPECT_EQ(chart->data().crews.size(), 5u);
}

// Whatever a cell holds, Start ends with the results or the message, and the window carries on.
TEST_F(WindowTest, HostileCellTexts)
{
    const QString megabyteOfNines(1 << 20, QChar('9'));
    const QString tinyMegabyte = "0." + QString(1 << 20, QChar('0')) + "1";
    struct Case {
        QString text;
        bool accepted;
    };
    const Case cases[] = {
        {megabyteOfNines, false},
        {tinyMegabyte, false}, // 0 minutes typed, but pasted it is cut to what a cell holds: refused
        {QString("5") + QChar(0), false},
        {"\t5", false},
        {QString("5") + QChar(1), false},
        {QString::fromUtf8("\u0665"), false}, // Arabic-Indic five
        {QString::fromUtf8("\uFF15"), false}, // fullwidth five
        {"nan", false},
        {"inf", false},
        {"1e4932", false},
        {"1e-4951", true},
        {".", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.left(20).toStdString());
        Load->trigger();
        if (c.text.size() > 1000) { // the long ones arrive as a user would bring them: pasted, and cut
            QApplication::clipboard()->setText(c.text);
            GridAM->setFocus();
            GridAM->setCurrentGridCell(0, 1);
            QTest::keyClick(GridAM, Qt::Key_V, Qt::ControlModifier);
        } else {
            GridAM->setCell(0, 1, c.text);
        }
        const QString held = c.text.size() > 1000 ? QString::fromUtf8("%1…").arg(c.text.left(63)) : c.text;
        ASSERT_EQ(GridAM->cell(0, 1), held);

        MessageCatcher message;
        clickStart();
        EXPECT_EQ(message.seen, !c.accepted);
        EXPECT_EQ(GridTW->cell(1, 0), c.accepted ? "1" : " ");
        EXPECT_FALSE(form.grab().isNull()); // every cell, the long one included, is drawn
    }

    // Fifteen flights of extreme but accepted times.
    QStringList ma;
    QStringList am;
    for (int i = 0; i < 15; ++i) {
        ma << (i % 2 ? "-166666.6" : "166666.6");
        am << (i % 3 ? "166666" : "-1e5");
    }
    setTimetable("15", ma, am);
    MessageCatcher message;
    clickStart();
    EXPECT_FALSE(message.seen);
    EXPECT_NE(GridRez->cell(0, 15), " ");
    EXPECT_TRUE(LabeledEdit->text().endsWith(QString::fromUtf8(" часа(ов)")));
}

// Enter or keypad Enter on a focused Start runs it, as Space does.
TEST_F(WindowTest, EnterOnStartRuns)
{
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        LabeledEdit->clear();
        BtnStart->setFocus();
        QTest::keyClick(BtnStart, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_EQ(LabeledEdit->text().toStdString(), expected::DefaultTimetable.totalLine) << key;
    }
}

// After any change, the results shown say they belong to the previous timetable until the next
// completed Start; a refused Start keeps them so.
TEST_F(WindowTest, ResultsSayWhenTheyAreOutOfDate)
{
    const QString stale = QString::fromUtf8("Результаты относятся к прежнему расписанию — нажмите Start");
    const auto isGrey = [&] {
        return GridTW->palette().color(QPalette::Text) != QColor(Qt::black) &&
               LabeledEdit->palette().color(QPalette::Text) != QColor(Qt::black) &&
               LabeledEdit->accessibleDescription() == stale;
    };
    GridMA->setCell(0, 1, "6.5");
    GridMA->edited();
    EXPECT_NE(statusLine()->text(), stale); // nothing shown yet, nothing out of date
    clickStart();
    EXPECT_FALSE(isGrey());
    ShowRotationChart->trigger();
    const std::vector<std::function<void()>> changes = {
        [&] { Reset->trigger(); },
        [&] { GridMA->setCell(0, 1, "7"); GridMA->edited(); },
        [&] { Load->trigger(); },
        [&] { EditKol->setValue(4); },
        [&] { Undo->trigger(); },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(i);
        clickStart();
        ASSERT_FALSE(isGrey());
        changes[i]();
        EXPECT_TRUE(isGrey());
        EXPECT_EQ(statusLine()->text(), stale);
        EXPECT_TRUE(form.rotationChart()->isStale());
    }
    // Back at the results' own timetable, by undo, they are current again with no Start.
    clickStart();
    GridMA->setCell(0, 1, "8");
    GridMA->edited();
    EXPECT_TRUE(isGrey());
    Undo->trigger();
    EXPECT_FALSE(isGrey());
    EXPECT_NE(statusLine()->text(), stale);
    EXPECT_FALSE(form.rotationChart()->isStale());
    Redo->trigger();
    EXPECT_TRUE(isGrey());
    const QString total = LabeledEdit->text();
    setTimetable("5", {"x"}, {});
    {
        MessageCatcher message;
        clickStart();
    }
    EXPECT_EQ(LabeledEdit->text(), total); // the previous total's text stays, still out of date
    EXPECT_TRUE(isGrey());
    Load->trigger();
    clickStart();
    EXPECT_FALSE(isGrey());
    EXPECT_FALSE(form.rotationChart()->isStale());
}

// The planner panel: the what-if table of the timetable as it stands, Enter on a cell makes its
// move, Improve and Apply write the best timetable in reach; each is one step of undo.
TEST_F(WindowTest, PlannerPanelMovesAndImproves)
{
    form.findChild<QAction*>("ShowPlanner")->trigger();
    PlannerPanel* panel = form.planner();
    ASSERT_TRUE(panel);
    QTableWidget* table = panel->whatIfTable();
    panel->waitForWork(); // the table is worked out in the background
    ASSERT_EQ(table->rowCount(), 10); // ma1..ma5, am1..am5
    ASSERT_EQ(table->columnCount(), PlannerPanel::FirstShiftColumn + 25); // lock, stable range, the day, shifts

    // The day curves arrive from the background and agree with the table at its shifts.
    panel->waitForWork();
    ASSERT_EQ(panel->dayCurves().size(), 10u);
    EXPECT_EQ(panel->dayCurves()[0].totals[720], 2010);
    EXPECT_EQ(panel->dayCurves()[0].totals[720 - 60], 1710); // the table's -300 at -60
    // One stable range a flight, the whole day's, marked where it reaches past the table.
    const planner::DayCurve& first = panel->dayCurves()[0];
    const QTableWidgetItem* stable = table->item(0, PlannerPanel::StableColumn);
    EXPECT_TRUE(stable->text().startsWith(QStringLiteral("%1..%2").arg(first.stableLow).arg(first.stableHigh)));
    EXPECT_EQ(stable->text().endsWith(QString::fromUtf8("↔")), first.stableLow < -60 || first.stableHigh > 60);
    EXPECT_TRUE(table->item(0, PlannerPanel::CurveColumn)->data(Qt::AccessibleTextRole).toString().startsWith(QString::fromUtf8("за сутки")));
    // Flights by the city they leave, their departure and the timetable grid's label.
    EXPECT_EQ(table->verticalHeaderItem(0)->text(), QString::fromUtf8("Мехико 6:00 (1)"));
    EXPECT_EQ(table->verticalHeaderItem(4)->text(), QString::fromUtf8("Мехико 0:30 (+1) (5)"));
    EXPECT_EQ(table->verticalHeaderItem(5)->text(), QString::fromUtf8("Аккапулько 5:30 (a)"));
    EXPECT_EQ(table->item(0, PlannerPanel::FirstShiftColumn + 12)->text(), "0"); // no shift, no difference

    // The best single move is framed; Enter on it makes it.
    int bestRow = -1;
    int bestColumn = -1;
    for (int r = 0; r < table->rowCount(); ++r)
        for (int c = PlannerPanel::FirstShiftColumn; c < table->columnCount(); ++c)
            if (table->item(r, c)->data(Qt::AccessibleDescriptionRole).toString() == QString::fromUtf8("лучший одиночный сдвиг")) {
                bestRow = r;
                bestColumn = c;
            }
    ASSERT_GE(bestRow, 0);
    // However narrow the panel, the best move is in view.
    EXPECT_TRUE(table->viewport()->rect().intersects(table->visualItemRect(table->item(bestRow, bestColumn))));
    const int saving = table->item(bestRow, bestColumn)->text().toInt();
    EXPECT_LT(saving, 0);
    const QString before = GridMA->cell(0, 1) + GridAM->cell(0, 1);
    table->setFocus();
    table->setCurrentCell(bestRow, bestColumn);
    QTest::keyClick(table, Qt::Key_Return);
    // Until the new timetable's table arrives, the panel says so and the one shown makes no move.
    EXPECT_TRUE(panel->catchingUp());
    auto* catchingUp = panel->findChild<QLabel*>("PlannerCatchingUp");
    EXPECT_TRUE(catchingUp->text().startsWith(QString::fromUtf8("Пересчёт")));
    const QString moved = GridMA->cell(0, 1) + GridAM->cell(0, 1);
    panel->applyCell(bestRow, bestColumn);
    EXPECT_EQ(GridMA->cell(0, 1) + GridAM->cell(0, 1), moved);
    panel->waitForWork();
    EXPECT_FALSE(panel->catchingUp());
    EXPECT_TRUE(catchingUp->text().isEmpty());
    // The cursor stays on the shift it was on, so Down goes on from there.
    EXPECT_TRUE(table->currentIndex().isValid());
    EXPECT_EQ(table->currentColumn(), bestColumn);
    clickStart();
    EXPECT_EQ(LabeledEdit->text().section('=', 0, 0).toInt(), 2010 + saving);
    EXPECT_EQ(table->item(0, PlannerPanel::FirstShiftColumn + 12)->text(), "0"); // the panel follows the new timetable
    Undo->trigger();
    panel->waitForWork();
    EXPECT_EQ(GridMA->cell(0, 1) + GridAM->cell(0, 1), before);
    EXPECT_EQ(table->currentColumn(), bestColumn);

    // Improve within an hour by half-hours, with the first Mexico City flight locked; its cell
    // typed as "6.00" is not moved, so it keeps that text.
    GridMA->setCell(0, 1, "6.00");
    GridMA->edited();
    panel->waitForWork();
    panel->findChild<QSpinBox*>("ImproveWindow")->setValue(60);
    table->item(0, 0)->setCheckState(Qt::Checked);
    const QString firstDeparture = GridMA->cell(0, 1);
    auto* improve = panel->findChild<QPushButton*>("Improve");
    ASSERT_EQ(improve->text(), "Improve");
    QTest::mouseClick(improve, Qt::LeftButton);
    panel->waitForWork();
    auto* moves = panel->findChild<QListWidget*>("ImproveMoves");
    ASSERT_GT(moves->count(), 0);
    // A move names its flight as the table does and reads in clock times: "Мехико 7:30 (2) → 7:00 (−30 мин)".
    const QRegularExpression move(QString::fromUtf8("^(Мехико|Аккапулько) \\d+:\\d\\d (\\(.\\d+\\) )?\\([1-5a-e]\\) → "
                                                    "\\d+:\\d\\d (\\(.\\d+\\) )?\\([+−]\\d+ мин\\)$"));
    for (int i = 0; i < moves->count(); ++i)
        EXPECT_TRUE(move.match(moves->item(i)->text()).hasMatch()) << moves->item(i)->text().toStdString();
    QPushButton* apply = nullptr;
    for (QPushButton* button : panel->findChildren<QPushButton*>())
        if (button->text() == "Apply")
            apply = button;
    ASSERT_TRUE(apply && apply->isEnabled());
    QTest::mouseClick(apply, Qt::LeftButton);
    EXPECT_EQ(GridMA->cell(0, 1), firstDeparture); // locked: where it was, as typed, and still first
    EXPECT_EQ(firstDeparture, "6.00");
    panel->waitForWork();
    EXPECT_EQ(table->item(0, 0)->checkState(), Qt::Checked); // the lock stays with its flight
    clickStart();
    EXPECT_LT(LabeledEdit->text().section('=', 0, 0).toInt(), 2010);
    Undo->trigger();
    panel->waitForWork();
    EXPECT_EQ(GridMA->cell(1, 1) + GridAM->cell(1, 1), QString("7.59"));

    // A long search (923,521 fifteen-flight timetables) shows its progress after 100 ms and can
    // be cancelled.
    setTimetable("15", {"0.5", "2", "3.5", "5", "6.5", "8", "9.5", "11", "12.5", "14", "15.5", "17", "18.5", "20", "21.5"},
                 {"1", "2.5", "4", "5.5", "7", "8.5", "10", "11.5", "13", "14.5", "16", "17.5", "19", "20.5", "22"});
    GridMA->edited();
    panel->waitForWork();
    ASSERT_EQ(table->rowCount(), 30);
    for (int r = 0; r < 30; ++r)
        table->item(r, 0)->setCheckState(r < 26 ? Qt::Checked : Qt::Unchecked);
    panel->findChild<QSpinBox*>("ImproveWindow")->setValue(150);
    panel->findChild<QSpinBox*>("ImproveStep")->setValue(10);
    QTest::mouseClick(improve, Qt::LeftButton);
    QProgressDialog* progress = nullptr;
    for (int tries = 0; tries < 200 && !(progress = panel->findChild<QProgressDialog*>()); ++tries)
        QTest::qWait(10);
    ASSERT_TRUE(progress);
    std::vector<QPointer<QTimer>> timers; // its own, and the ticks that move it on
    for (QTimer* timer : progress->findChildren<QTimer*>())
        timers.emplace_back(timer);
    emit progress->canceled(); // as its Cancel button does
    panel->waitForWork();
    // The dialog is deleted at the event loop's next turn; a tick due before then finds it still.
    for (const QPointer<QTimer>& timer : timers)
        if (timer)
            QMetaObject::invokeMethod(timer, "timeout");
    const QString summary = panel->findChild<QLabel*>("ImproveSummary")->text();
    EXPECT_TRUE(summary.contains(QString::fromUtf8("поиск прерван"))) << summary.toStdString();
    EXPECT_TRUE(improve->isEnabled());

    // Ctrl+Z during a search stops it, then undoes: no key waits for the search.
    QTest::mouseClick(improve, Qt::LeftButton);
    Undo->trigger();
    panel->waitForWork();
    EXPECT_NE(GridMA->cell(14, 1), "21.5"); // the fifteen flights' cells undone
    EXPECT_TRUE(improve->isEnabled());
}

} // namespace
