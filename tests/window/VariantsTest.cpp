// The planner's tab Варианты: the best pairings shown on the matrix and the chart, pins and
// forbids from the matrix's keyboard, the prices over the matrix, the rules' charts and files.

#include "WindowFixture.h"

#include "windowlogic/MatrixSheet.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolTip>

namespace {

using namespace windowtest;

class VariantsTest : public WindowTest {
protected:
    VariantsTab* variants = nullptr;

    void SetUp() override
    {
        form.findChild<QAction*>("ShowPlanner")->trigger();
        ASSERT_TRUE(form.planner());
        variants = form.planner()->variants();
        clickStart();
        settle();
    }

    // Waits for the panel's figures of the timetable as it stands, worked out in the background.
    void settle() { form.planner()->waitForWork(); }

    // The matrix shows Acapulco flights across (grid columns 1..5) and Mexico City flights down.
    QString descriptionOf(int mexicoRow, int acapulco) const
    {
        return GridTW->model()->index(mexicoRow - 1, acapulco - 1).data(Qt::AccessibleDescriptionRole).toString();
    }
    // The grid row marked as chosen for each Acapulco flight 1..5.
    std::vector<int> markedColumns() const
    {
        std::vector<int> rows;
        for (int acapulco = 1; acapulco <= 5; ++acapulco)
            for (int mexicoRow = 1; mexicoRow <= 5; ++mexicoRow)
                if (descriptionOf(mexicoRow, acapulco).contains(QString::fromUtf8("выбранная пара")) ||
                    descriptionOf(mexicoRow, acapulco).contains(QString::fromUtf8("пара варианта")))
                    rows.push_back(mexicoRow);
        return rows;
    }
    void onMatrixCell(int mexicoRow, int acapulco)
    {
        GridTW->setFocus();
        GridTW->setCurrentGridCell(acapulco, mexicoRow);
    }
};

// A screen reader asks for a child by a number it counted before; when a scroll bar of the tab
// has gone meanwhile, the answer is nothing or a live child, never a read past the list (Qt's
// own interface for scroll areas crashed the window here).
TEST_F(VariantsTest, AScreenReaderMayAskForAScrollBarThatHasGone)
{
    form.planner()->tabs()->setCurrentIndex(1);
    auto* area = form.planner()->findChild<QScrollArea*>();
    ASSERT_TRUE(area && area->isAncestorOf(variants));
    area->setFixedSize(120, 80);
    QApplication::processEvents();
    ASSERT_TRUE(area->verticalScrollBar()->isVisible());
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(area);
    const int counted = reader->childCount();
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QApplication::processEvents();
    for (int i = 0; i <= counted + 2; ++i) {
        QAccessibleInterface* child = reader->child(i);
        if (child)
            EXPECT_TRUE(area->isAncestorOf(qobject_cast<QWidget*>(child->object())));
        else
            EXPECT_GE(i, counted);
    }
}

// Reached from the keyboard, the list shows the ten best; choosing one marks it on the matrix and
// titles the chart; Escape goes back to Start's own results.
TEST_F(VariantsTest, VariantsAreShownOnTheMatrixAndTheChartAndEscapeReturns)
{
    QTabWidget* tabs = form.planner()->tabs();
    form.planner()->whatIfTable()->setFocus();
    QTest::keyClick(tabs, Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_TRUE(tabs->currentWidget()->isAncestorOf(variants));
    QListWidget* list = variants->variantsList();
    EXPECT_EQ(QApplication::focusWidget(), list) << "the focus goes to the list, not the tab's frame";
    EXPECT_FALSE(tabs->currentWidget()->accessibleName().isEmpty());
    ASSERT_EQ(list->count(), 1 + VariantsTab::Shown);
    EXPECT_EQ(list->item(0)->text(), QString::fromUtf8("Результаты Start"));
    EXPECT_EQ(list->item(1)->text(), QString::fromUtf8("1. 2010 мин (+0)"));
    EXPECT_TRUE(list->item(2)->text().startsWith(QString::fromUtf8("2. 2130 мин (+120)")));
    EXPECT_NE(variants->findChild<QLabel*>("VariantsSummary")->text().indexOf(QString::fromUtf8("сочетаний с ним: 1")), -1);
    // Ctrl+C copies the list for a spreadsheet: a header, then a line per variant.
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    const QStringList copied = QApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(copied.size(), 1 + VariantsTab::Shown);
    EXPECT_TRUE(copied[0].startsWith(QString::fromUtf8("Вариант\t"))) << copied[0].toStdString();
    EXPECT_TRUE(copied[2].startsWith(QStringLiteral("2\t2130\t120\tam1-ma"))) << copied[2].toStdString();

    const std::vector<int> start = markedColumns();
    ASSERT_EQ(start.size(), 5u);
    ShowRotationChart->trigger();
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(markedColumns(), start) << "the first variant is Start's pairing";
    QTest::keyClick(list, Qt::Key_Down);
    const std::vector<int> second = markedColumns();
    ASSERT_EQ(second.size(), 5u);
    // Variant 2 swaps the Mexico City flights of Acapulco flights 3 and 4.
    EXPECT_EQ(second[0], start[0]);
    EXPECT_EQ(second[2], start[3]);
    EXPECT_EQ(second[3], start[2]);
    EXPECT_NE(form.rotationChart()->data().total.find("вариант 2, на 120 мин больше лучшего"), std::string::npos);
    EXPECT_EQ(form.rotationChart()->windowTitle(), QString::fromUtf8("График смен — вариант 2"));
    EXPECT_EQ(LabeledEdit->text().section('=', 0, 0).trimmed().toInt(), 2010) << "Start's total stays";
    // The variant is shown whole beside the list, and named over the matrix.
    QListWidget* chosen = variants->chosenList();
    ASSERT_EQ(chosen->count(), 1 + 5);
    EXPECT_EQ(chosen->item(0)->text(), QString::fromUtf8("Вариант 2: 2130 мин, на 120 мин больше, чем у Start (2010 мин)"));
    EXPECT_EQ(chosen->item(1)->text(),
              QString::fromUtf8("Экипаж из Мехико: Мехико 19:00 (4) → Аккапулько 5:30 (+1) (a), ожидание 270 мин"));
    auto* shown = form.findChild<QLabel*>("VariantShown");
    EXPECT_TRUE(shown->isVisible());
    EXPECT_GE(shown->width(), shown->sizeHint().width()) << "the whole caption shows";
    EXPECT_TRUE(shown->text().startsWith(QString::fromUtf8("вариант 2")));

    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(markedColumns(), start);
    EXPECT_EQ(form.rotationChart()->windowTitle(), QString::fromUtf8("График смен"));
    EXPECT_FALSE(shown->isVisible());
    EXPECT_EQ(chosen->item(0)->text(), QString::fromUtf8("Результаты Start: 2010 мин — пары в таблице пар"));
    // Escape on the matrix goes back too.
    list->setCurrentRow(3);
    onMatrixCell(1, 1);
    QTest::keyClick(GridTW, Qt::Key_Escape);
    EXPECT_EQ(list->currentRow(), 0);
}

// A variant of a timetable typed out of departure order is drawn with its own waits: the grid
// shows the planner's matrix, its marks on the cells whose waits the variant uses, the chart's
// bars add up to the variant's total, and Escape brings Start's matrix back.
TEST_F(VariantsTest, AVariantIsDrawnWithItsOwnWaits)
{
    struct Case {
        const char* count;
        QStringList ma, am;
        const char* totals; // Start's total beside the planner's, when they differ
    };
    const Case cases[] = {
        {"15",
         {"1.35", "0.45", "21.45", "7.95", "18.7", "18.45", "13.6", "0.35", "4.85", "13.15", "9.9", "18.05", "22.85", "17.35", "4.45"},
         {"11.35", "18.1", "2.65", "1.35", "20.7", "4.35", "16.8", "3.45", "19.15", "10.35", "3.7", "14.3", "22.2", "15.15", "16.85"},
         "Start — 12704 мин, по порядку вылета — 5720 мин: Start берёт расписание в порядке ввода"},
        {"7", {"28.8", "46.9", "11.65", "25.45", "5.15", "2.95", "25.7"}, {"34.05", "46.7", "45.2", "21.9", "8.55", "28.05", "42.95"}, nullptr},
    };
    ShowRotationChart->trigger();
    QListWidget* list = variants->variantsList();
    auto* shown = form.findChild<QLabel*>("VariantShown");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        setTimetable(c.count, c.ma, c.am);
        clickStart();
        settle();
        const int n = QString::fromUtf8(c.count).toInt();
        const auto markedSum = [&](const QString& mark) {
            std::int64_t sum = 0;
            int cells = 0;
            for (int acapulco = 1; acapulco <= n; ++acapulco)
                for (int mexico = 1; mexico <= n; ++mexico)
                    if (GridTW->item(mexico - 1, acapulco - 1)->data(Qt::AccessibleDescriptionRole).toString().contains(mark)) {
                        sum += GridTW->cell(acapulco, mexico).toLongLong();
                        ++cells;
                    }
            EXPECT_EQ(cells, n);
            return sum;
        };
        const auto chartSum = [&] {
            std::int64_t sum = 0;
            for (const planner::Crew& crew : form.rotationChart()->data().crews)
                sum += crew.wait;
            return sum;
        };
        const QStringList startHeaders{GridTW->cell(1, 0), GridTW->cell(0, 1)};
        const std::int64_t startTotal = LabeledEdit->text().section('=', 0, 0).toLongLong();
        EXPECT_EQ(markedSum(QString::fromUtf8("выбранная пара")), startTotal);
        if (c.totals) {
            EXPECT_EQ(variants->findChild<QLabel*>("TotalsCompared")->text(), QString::fromUtf8(c.totals));
        }
        list->setFocus();
        list->setCurrentRow(2);
        const std::int64_t total = list->item(2)->text().section(' ', 1, 1).toLongLong();
        EXPECT_TRUE(shown->text().endsWith(QString::fromUtf8(windowlogic::PlannerOrderNote))) << shown->text().toStdString();
        EXPECT_EQ(markedSum(QString::fromUtf8("пара варианта 2")), total);
        EXPECT_EQ(chartSum(), total);
        // The planner's matrix names its flights by their timetable labels.
        EXPECT_TRUE(GridTW->cell(1, 0).front().isLetter()) << GridTW->cell(1, 0).toStdString();
        EXPECT_TRUE(GridTW->cell(0, 1).front().isDigit()) << GridTW->cell(0, 1).toStdString();
        list->setCurrentRow(0); // "Результаты Start", as Escape does
        EXPECT_EQ(markedSum(QString::fromUtf8("выбранная пара")), startTotal);
        EXPECT_EQ(chartSum(), startTotal);
        EXPECT_EQ((QStringList{GridTW->cell(1, 0), GridTW->cell(0, 1)}), startHeaders);
    }
}

// Ctrl+K pins the current cell's pair and Ctrl+Shift+K forbids one; each is one step of undo,
// leaves Start's results current, is framed or crossed and told to a screen reader; two pins on
// one flight are refused by name; the rules can be lifted from their list.
TEST_F(VariantsTest, PinsAndForbidsFromTheMatrixKeyboard)
{
    const std::vector<int> start = markedColumns();
    const int other = start[0] == 1 ? 2 : 1; // a pair of Acapulco flight 1 that Start did not choose
    onMatrixCell(other, 1);
    QTest::keyClick(GridTW, Qt::Key_K, Qt::ControlModifier);
    settle();
    EXPECT_TRUE(descriptionOf(other, 1).contains(QString::fromUtf8("закреплённая пара")));
    // The status line tells what happened, until the next change: an undo takes it away.
    // It points at the cell by the grid's headers and the flights' own names.
    const QString cell = QString::fromUtf8("строка %1, столбец 1: Мехико ").arg(GridTW->cell(0, other));
    EXPECT_TRUE(statusLine()->text().startsWith(cell)) << statusLine()->text().toStdString();
    EXPECT_TRUE(statusLine()->text().contains(QString::fromUtf8(" и Аккапулько 5:30 (a)")));
    EXPECT_TRUE(statusLine()->text().endsWith(QString::fromUtf8(" — пара закреплена")));
    Undo->trigger();
    settle();
    EXPECT_EQ(statusLine()->text(), QString());
    Redo->trigger();
    settle();
    EXPECT_EQ(GridTW->cellRule(1, other), StringGrid::CellRule::Pinned);
    EXPECT_FALSE(statusLine()->text().contains(QString::fromUtf8("устарели")));
    EXPECT_TRUE(variants->findChild<QLabel*>("VariantsSummary")->text().contains(QString::fromUtf8("С правилами")));
    // The what-if table and Improve do not honour the rules, and say so.
    EXPECT_TRUE(form.planner()->findChild<QLabel*>("PlannerSummary")->text().contains(QString::fromUtf8("правила не учитываются")));
    QListWidget* rules = variants->rulesList();
    ASSERT_EQ(rules->count(), 1);
    EXPECT_TRUE(rules->item(0)->text().startsWith(QString::fromUtf8("Закреплена Мехико ")));
    // The best pairing now holds the pin.
    const QStringList pinnedFlights = rules->item(0)->text().section(' ', 1).split(QStringLiteral(" + "));
    ASSERT_EQ(pinnedFlights.size(), 2);
    variants->variantsList()->setCurrentRow(1);
    const QListWidget* chosen = variants->chosenList();
    EXPECT_EQ(chosen->findItems(pinnedFlights[0], Qt::MatchContains), chosen->findItems(pinnedFlights[1], Qt::MatchContains));
    EXPECT_EQ(chosen->findItems(pinnedFlights[0], Qt::MatchContains).size(), 1);
    variants->variantsList()->setCurrentRow(0);
    EXPECT_TRUE(form.isWindowModified());

    onMatrixCell(start[1], 2);
    QTest::keyClick(GridTW, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    settle();
    EXPECT_TRUE(descriptionOf(start[1], 2).contains(QString::fromUtf8("запрещённая пара")));
    EXPECT_EQ(rules->count(), 2);

    // A second pin on Acapulco flight 1 is named as the conflict.
    onMatrixCell(start[0], 1);
    QTest::keyClick(GridTW, Qt::Key_K, Qt::ControlModifier);
    settle();
    EXPECT_TRUE(statusLine()->text().contains(QString::fromUtf8("обе закрепляют рейс Аккапулько 5:30 (a)"))) << statusLine()->text().toStdString();
    EXPECT_FALSE(variants->conflict().isEmpty());
    EXPECT_EQ(variants->variantsList()->count(), 1); // only Start's results to show
    Undo->trigger();
    settle();
    EXPECT_TRUE(variants->conflict().isEmpty());
    EXPECT_EQ(rules->count(), 2);

    // Ctrl+K again on a pinned cell lifts the pin; Delete in the list lifts the chosen rule;
    // the button lifts them all.
    onMatrixCell(other, 1);
    QTest::keyClick(GridTW, Qt::Key_K, Qt::ControlModifier);
    settle();
    EXPECT_EQ(GridTW->cellRule(1, other), StringGrid::CellRule::None);
    EXPECT_EQ(rules->count(), 1);
    rules->setFocus();
    rules->setCurrentRow(0);
    QTest::keyClick(rules, Qt::Key_Delete);
    settle();
    EXPECT_EQ(rules->item(0)->text(), QString::fromUtf8("нет правил"));
    Undo->trigger();
    settle();
    EXPECT_EQ(rules->count(), 1);
    auto* clear = variants->findChild<QPushButton*>("ClearRules");
    clear->setFocus();
    QTest::keyClick(clear, Qt::Key_Space);
    settle();
    EXPECT_EQ(rules->item(0)->text(), QString::fromUtf8("нет правил"));
    EXPECT_EQ(GridTW->cellRule(2, start[1]), StringGrid::CellRule::None);

    // After a change of the timetable the matrix belongs to the old one: no pin is set then.
    GridMA->setCell(0, 1, "6.5");
    GridMA->edited();
    settle();
    onMatrixCell(1, 1);
    QTest::keyClick(GridTW, Qt::Key_K, Qt::ControlModifier);
    settle();
    EXPECT_TRUE(statusLine()->text().contains(QString::fromUtf8("нажмите Start")));
    EXPECT_EQ(rules->item(0)->text(), QString::fromUtf8("нет правил"));
}

// Space on the check box lays every pair's price over the matrix: 0 on Start's pairs, the extra
// minutes elsewhere; again, and the waits are back.
TEST_F(VariantsTest, PricesOverTheMatrix)
{
    const std::vector<int> start = markedColumns();
    auto* prices = variants->findChild<QCheckBox*>("PlannerPrices");
    const int standard = GridTW->columnWidth(0);
    prices->setFocus();
    QTest::keyClick(prices, Qt::Key_Space);
    EXPECT_TRUE(descriptionOf(start[0], 1).contains(QString::fromUtf8("цена: 0")));
    const int other = start[0] == 1 ? 2 : 1;
    EXPECT_TRUE(descriptionOf(other, 1).contains(QString::fromUtf8("цена: +"))) << descriptionOf(other, 1).toStdString();
    // Every price reads whole, the columns widened for it, and its tooltip gives it too.
    for (int acapulco = 1; acapulco <= 5; ++acapulco)
        for (int mexicoRow = 1; mexicoRow <= 5; ++mexicoRow) {
            const QTableWidgetItem* cell = GridTW->item(mexicoRow - 1, acapulco - 1);
            const QString price = descriptionOf(mexicoRow, acapulco).section(QString::fromUtf8("цена: "), 1);
            EXPECT_LE(GridTW->fontMetrics().horizontalAdvance(price) + 3, GridTW->columnWidth(acapulco - 1)) << price.toStdString();
            const QPoint at = GridTW->visualItemRect(cell).center();
            QHelpEvent help(QEvent::ToolTip, at, GridTW->viewport()->mapToGlobal(at));
            QApplication::sendEvent(GridTW->viewport(), &help);
            EXPECT_TRUE(QToolTip::text().replace('\n', ' ').contains(QString::fromUtf8("Цена пары: ") + price))
                << QToolTip::text().toStdString();
        }
    const QString wait = GridTW->cell(other, 1);
    QTest::keyClick(prices, Qt::Key_Space);
    EXPECT_FALSE(descriptionOf(other, 1).contains(QString::fromUtf8("цена")));
    EXPECT_EQ(GridTW->cell(other, 1), wait);
    EXPECT_EQ(GridTW->columnWidth(0), standard); // back to the grid's own width
}

// The rules' charts: crews per base marks Start's split; both save like the rotation chart.
TEST_F(VariantsTest, RuleChartsShowAndSave)
{
    const windowlogic::CurveData& crews = variants->crewsChart()->data();
    ASSERT_EQ(crews.points.size(), 6u);
    ASSERT_TRUE(crews.marked);
    EXPECT_TRUE(crews.totalAt(*crews.marked));
    EXPECT_EQ(*std::min_element(crews.points.begin(), crews.points.end(),
                                [](const auto& a, const auto& b) { return a.total && (!b.total || *a.total < *b.total); })
                   ->total,
              2010);
    const windowlogic::CurveData& rest = variants->restChart()->data();
    EXPECT_EQ(rest.points.front().x, 1);
    EXPECT_EQ(rest.totalAt(240), 2010);
    EXPECT_TRUE(variants->restChart()->accessibleDescription().contains(QString::fromUtf8("мин")));
    // Ctrl+C on a chart copies its values, headers first.
    form.planner()->tabs()->setCurrentWidget(form.planner()->tabs()->widget(1));
    ASSERT_TRUE(variants->crewsChart()->isVisible());
    variants->crewsChart()->setFocus();
    QTest::keyClick(variants->crewsChart(), Qt::Key_C, Qt::ControlModifier);
    const QStringList copied = QApplication::clipboard()->text().split('\n');
    ASSERT_EQ(copied.size(), 1 + 6 + 1);
    EXPECT_EQ(copied[0], QString::fromUtf8("экипажей в Мехико\tОжидание по числу экипажей из Мехико, мин"));
    EXPECT_TRUE(copied.contains(QStringLiteral("%1\t2010").arg(*crews.marked)));

    const QTemporaryDir folder;
    QString error;
    for (RuleCurve* chart : {variants->crewsChart(), variants->restChart()})
        for (const char* name : {"chart.png", "chart.svg"}) {
            ASSERT_TRUE(chart->saveTo(folder.filePath(name), error)) << error.toStdString();
            EXPECT_GT(QFileInfo(folder.filePath(name)).size(), 100);
        }

    // Save as proposes a name from the timetable's file and the chart, and the status line says
    // where the picture went.
    ASSERT_TRUE(form.files().saveFile(folder.filePath("work.csv")));
    QString offered;
    QTimer::singleShot(0, &form, [&] {
        for (int tries = 0; tries < 100 && !QApplication::activeModalWidget(); ++tries)
            QTest::qWait(10);
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            offered = dialog->selectedFiles().value(0);
            QMetaObject::invokeMethod(dialog, "accept");
        }
    });
    variants->crewsChart()->saveAs();
    EXPECT_EQ(QFileInfo(offered).fileName(), QString::fromUtf8("work-экипажи.png"));
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QString::fromUtf8("work-экипажи.png"))));
    EXPECT_TRUE(statusLine()->text().startsWith(QString::fromUtf8("График сохранён: ")));
    EXPECT_TRUE(statusLine()->text().endsWith(QString::fromUtf8("work-экипажи.png")));
}

// Pins and forbids travel with the timetable file, and renamed with their flights when a move
// puts the timetable in departure order.
TEST_F(VariantsTest, RulesAreSavedWithTheTimetable)
{
    onMatrixCell(1, 1);
    QTest::keyClick(GridTW, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    settle();
    const QString forbidden = variants->rulesList()->item(0)->text();
    const QTemporaryDir folder;
    const QString path = folder.filePath("rules.csv");
    ASSERT_TRUE(form.files().saveFile(path));
    Reset->trigger();
    settle();
    EXPECT_EQ(variants->rulesList()->item(0)->text(), QString::fromUtf8("нет правил"));
    ASSERT_TRUE(form.files().openFile(path));
    settle();
    EXPECT_EQ(variants->rulesList()->item(0)->text(), forbidden);
}

} // namespace
