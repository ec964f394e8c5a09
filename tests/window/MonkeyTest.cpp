// The window under a stream of user actions while its accessibility tree is read, as a screen
// reader reads it: the sequence after which the window once vanished, and random neighbours of
// it. The tree is walked in process every few milliseconds; accessibility_monkey.sh runs the same
// tests with AddressSanitizer and a real AT-SPI client polling from outside.

#include "WindowFixture.h"

#include "PlannerPanel.h"
#include "VariantsTab.h"

#include "planner/Planner.h"

#include <QCheckBox>
#include <QTabWidget>

#include <random>

namespace {

using namespace windowtest;

class MonkeyTest : public WindowTest {
protected:
    void SetUp() override
    {
        // Reads the whole tree between the actions' events, as a polling client does.
        // A message box (a refused Start, a question) is answered with its escape button.
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            readTree(QAccessible::queryAccessibleInterface(&form), 0);
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                QMetaObject::invokeMethod(box, "reject", Qt::QueuedConnection);
        });
        // Beside an outside reader (not offscreen), less often: both are served by the one thread.
        poll_.start(QGuiApplication::platformName() == QLatin1String("offscreen") ? 5 : 100);
    }
    void TearDown() override
    {
        poll_.stop();
        if (PlannerPanel* panel = form.planner()) {
            panel->stopSearch();
            panel->waitForWork();
        }
    }

    // Every interface's texts, state and place, and every cell of every table.
    void readTree(QAccessibleInterface* node, int depth)
    {
        if (!node || !node->isValid() || depth > 40)
            return;
        for (const auto text : {QAccessible::Name, QAccessible::Description, QAccessible::Value})
            read_ += node->text(text).size();
        read_ += node->state().focused + node->rect().width();
        if (QAccessibleTableInterface* table = node->tableInterface()) {
            const int rows = table->rowCount();
            const int columns = table->columnCount();
            for (int row = 0; row < rows; ++row)
                for (int column = 0; column < columns; ++column)
                    if (QAccessibleInterface* cell = table->cellAt(row, column))
                        read_ += cell->text(QAccessible::Name).size() + cell->text(QAccessible::Description).size();
            return;
        }
        for (int i = 0; i < node->childCount(); ++i)
            readTree(node->child(i), depth + 1);
    }

    PlannerPanel* openPlanner()
    {
        if (!form.planner() || !form.planner()->isVisible())
            form.findChild<QAction*>("ShowPlanner")->trigger();
        return form.planner();
    }
    QTableWidget* whatIf() { return openPlanner()->whatIfTable(); }

    // Lets the events, the polling and the background work run for `ms`.
    static void pause(int ms) { QTest::qWait(ms); }

    // Stops a search that runs long, as a user pressing Cancel would, and waits for it.
    void finishSearch()
    {
        PlannerPanel* panel = form.planner();
        for (int i = 0; i < 100 && !panel->findChild<QPushButton*>("Improve")->isEnabled(); ++i)
            pause(20);
        panel->stopSearch();
        panel->waitForWork();
    }

    void onMatrixCell(int column, int row)
    {
        GridTW->setFocus();
        GridTW->setCurrentGridCell(column, row);
    }

    void doubleClickCell(QTableWidget* table, int row, int column)
    {
        if (row >= table->rowCount() || column >= table->columnCount())
            return;
        QTableWidgetItem* item = table->item(row, column);
        if (!item)
            return;
        table->scrollToItem(item);
        const QPoint at = table->visualItemRect(item).center();
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }

    QTimer poll_;
    std::size_t read_ = 0;
};

QStringList hoursOf(std::initializer_list<int> minutes)
{
    QStringList hours;
    for (const int minute : minutes)
        hours << QString::fromStdString(planner::hoursText(minute, "."));
    return hours;
}

// What a tester did before the window vanished: fifteen flights, a lock and Improve, a pin
// undone with prices shown, a move by double click, typing into the what-if table, then Improve
// over a two-hour window.
TEST_F(MonkeyTest, ReportedCrashSequence)
{
    for (int round = 0; round < 3; ++round) {
        setTimetable("15", hoursOf({90, 215, 230, 265, 390, 755, 810, 825, 840, 910, 935, 1030, 1100, 1280, 1345}),
                     hoursOf({30, 105, 205, 335, 350, 615, 650, 700, 750, 880, 980, 985, 1215, 1240, 1245}));
        GridMA->edited();
        clickStart();
        PlannerPanel* panel = openPlanner();
        panel->waitForWork();
        QTableWidget* table = whatIf();
        ASSERT_EQ(table->rowCount(), 30);
        table->item(14, 0)->setCheckState(Qt::Checked); // Mexico City flight 15
        QTest::mouseClick(panel->findChild<QPushButton*>("Improve"), Qt::LeftButton);
        finishSearch();

        panel->tabs()->setCurrentIndex(1);
        auto* prices = panel->findChild<QCheckBox*>("PlannerPrices");
        prices->setChecked(true);
        onMatrixCell(2, 3);
        QTest::keyClick(GridTW, Qt::Key_K, Qt::ControlModifier);
        pause(1);
        QTest::keyClick(GridTW, Qt::Key_Z, Qt::ControlModifier);
        pause(1);
        panel->tabs()->setCurrentIndex(0);

        doubleClickCell(table, 2, PlannerPanel::FirstShiftColumn); // flight 3, -60
        pause(1);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualItemRect(table->item(0, 0)).center());
        QTest::keyClick(table, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(table, "120");
        QTest::keyClick(table, Qt::Key_Tab);

        auto* window = panel->findChild<QSpinBox*>("ImproveWindow");
        window->setFocus();
        window->selectAll();
        QTest::keyClicks(window, "120");
        QTest::mouseClick(panel->findChild<QPushButton*>("Improve"), Qt::LeftButton);
        pause(300); // the window vanished within 0.3 s
        finishSearch();
        prices->setChecked(false);
        Undo->trigger();
        Undo->trigger();
        panel->waitForWork();
    }
    EXPECT_GT(read_, 0u);
}

// Random actions around that sequence, from a fixed seed so that a failure repeats; the steps
// are MEXICO_MONKEY_STEPS (default 150) and the seed MEXICO_MONKEY_SEED.
TEST_F(MonkeyTest, RandomActionsAroundThePlanner)
{
    const int steps = qEnvironmentVariableIsSet("MEXICO_MONKEY_STEPS") ? qEnvironmentVariableIntValue("MEXICO_MONKEY_STEPS") : 150;
    std::mt19937 random(qEnvironmentVariableIsSet("MEXICO_MONKEY_SEED") ? qEnvironmentVariableIntValue("MEXICO_MONKEY_SEED") : 16);
    const auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    PlannerPanel* panel = openPlanner();
    const std::vector<std::function<void()>> actions = {
        [&] { // a departure typed
            StringGrid* grid = below(2) ? GridMA : GridAM;
            grid->setCell(below(15), 1, QString::number(below(48) * 0.5));
            grid->edited();
        },
        [&] { EditKol->setText(QString::number(2 + below(14))); },
        [&] { clickStart(); },
        [&] { // a lock ticked or lifted
            QTableWidget* table = whatIf();
            if (table->rowCount() > 0)
                if (QTableWidgetItem* lock = table->item(below(table->rowCount()), 0))
                    lock->setCheckState(lock->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        },
        [&] { // Improve, left to run or cancelled at once
            panel->findChild<QSpinBox*>("ImproveWindow")->setValue(10 + below(111));
            panel->findChild<QSpinBox*>("ImproveStep")->setValue(5 + below(26));
            QTest::mouseClick(panel->findChild<QPushButton*>("Improve"), Qt::LeftButton);
            pause(below(60));
            if (below(2))
                panel->stopSearch();
        },
        [&] { panel->applyImprovement(); },
        [&] { // a move by double click or Enter
            QTableWidget* table = whatIf();
            if (table->rowCount() == 0)
                return;
            const int row = below(table->rowCount());
            const int column = PlannerPanel::FirstShiftColumn + below(25);
            if (below(2)) {
                doubleClickCell(table, row, column);
            } else {
                table->setFocus();
                table->setCurrentCell(row, column);
                QTest::keyClick(table, Qt::Key_Return);
            }
        },
        [&] { // a pin or a forbid on the matrix
            onMatrixCell(1 + below(15), 1 + below(15));
            QTest::keyClick(GridTW, Qt::Key_K, below(2) ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
        },
        [&] { Undo->trigger(); },
        [&] { Redo->trigger(); },
        [&] { panel->findChild<QCheckBox*>("PlannerPrices")->toggle(); },
        [&] { // a variant chosen, or Escape back to Start's
            QListWidget* list = panel->variants()->variantsList();
            if (below(3) == 0)
                QTest::keyClick(GridTW, Qt::Key_Escape);
            else if (list->count() > 0)
                list->setCurrentRow(below(list->count()));
        },
        [&] { panel->tabs()->setCurrentIndex(below(2)); },
        [&] { // typing into the what-if table
            QTableWidget* table = whatIf();
            table->setFocus();
            QTest::keyClick(table, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(table, "120");
            QTest::keyClick(table, Qt::Key_Tab);
        },
        [&] { // the panel closed and opened again
            panel->close();
            pause(below(20));
            panel = openPlanner();
        },
        [&] { Load->trigger(); },
    };
    // An outside reader is served only while events are: MEXICO_MONKEY_PAUSE_MS gives it time.
    const int rest = qEnvironmentVariableIntValue("MEXICO_MONKEY_PAUSE_MS");
    for (int step = 0; step < steps; ++step) {
        actions[static_cast<std::size_t>(below(static_cast<int>(actions.size())))]();
        pause(rest + (below(4) == 0 ? below(40) : 0));
    }
    finishSearch();
    EXPECT_GT(read_, 0u);
}

} // namespace
