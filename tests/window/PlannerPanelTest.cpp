// The planner panel as a scheduler meets it: locks that stay on their flights, results that come
// back whole on undo, a search stopped by an edit.

#include "WindowFixture.h"

#include "windowlogic/WindowTexts.h"

#include <QClipboard>
#include <QScreen>
#include <QSettings>
#include <QTableWidget>

namespace {

using namespace windowtest;

class PlannerPanelTest : public WindowTest {
protected:
    PlannerPanel* panel = nullptr;
    QTableWidget* table = nullptr;

    void SetUp() override
    {
        form.findChild<QAction*>("ShowPlanner")->trigger();
        panel = form.planner();
        ASSERT_TRUE(panel);
        table = panel->whatIfTable();
        settle();
    }
    void settle() { panel->waitForWork(); }
    void edited(const QString& count, const QStringList& ma, const QStringList& am)
    {
        setTimetable(count, ma, am);
        GridMA->edited();
        settle();
    }
    int rowOf(const QString& flight) const
    {
        for (int r = 0; r < table->rowCount(); ++r)
            if (table->verticalHeaderItem(r)->text() == flight)
                return r;
        return -1;
    }
    // The flights whose lock is ticked, by the table's names.
    QStringList lockedFlights() const
    {
        QStringList locked;
        for (int r = 0; r < table->rowCount(); ++r)
            if (table->item(r, 0)->checkState() == Qt::Checked)
                locked << table->verticalHeaderItem(r)->text();
        return locked;
    }
    int shiftColumn(int shift) const
    {
        for (int c = PlannerPanel::FirstShiftColumn; c < table->columnCount(); ++c)
            if (table->horizontalHeaderItem(c)->text() == (shift > 0 ? QStringLiteral("+%1").arg(shift) : QString::number(shift)))
                return c;
        return -1;
    }
    QPushButton* button(const QString& text) const
    {
        for (QPushButton* candidate : panel->findChildren<QPushButton*>())
            if (candidate->text() == text)
                return candidate;
        return nullptr;
    }
};

// A lock belongs to its flight through a change that reorders the timetable, its undo and its
// redo: a move by Enter, and Improve then Apply.
TEST_F(PlannerPanelTest, LocksStayWithTheirFlightsThroughUndoAndRedo)
{
    const QString locked = QString::fromUtf8("Мехико 6:30 (1)");
    struct Case {
        const char* how;
        std::function<void()> change;
        const char* lockedAfter; // the locked flight's name once the change reordered the timetable
    };
    const Case cases[] = {
        {"Enter on Мехико 7:00 (2) at -55",
         [this] {
             table->setFocus();
             table->setCurrentCell(rowOf(QString::fromUtf8("Мехико 7:00 (2)")), shiftColumn(-55));
             QTest::keyClick(table, Qt::Key_Return);
         },
         "Мехико 6:30 (2)"},
        {"Improve, then Apply",
         [this] {
             panel->findChild<QSpinBox*>("ImproveWindow")->setValue(60);
             QTest::mouseClick(button("Improve"), Qt::LeftButton);
             settle();
             ASSERT_TRUE(button("Apply")->isEnabled());
             QTest::mouseClick(button("Apply"), Qt::LeftButton);
         },
         "Мехико 6:30 (2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        edited("3", {"6.5", "7", "8"}, {"13", "15", "17"});
        for (int r = 0; r < table->rowCount(); ++r)
            table->item(r, 0)->setCheckState(table->verticalHeaderItem(r)->text() == locked ? Qt::Checked : Qt::Unchecked);
        c.change();
        settle();
        EXPECT_EQ(lockedFlights(), QStringList{QString::fromUtf8(c.lockedAfter)});
        Undo->trigger();
        settle();
        EXPECT_EQ(lockedFlights(), QStringList{locked});
        Redo->trigger();
        settle();
        EXPECT_EQ(lockedFlights(), QStringList{QString::fromUtf8(c.lockedAfter)});
        Undo->trigger();
        settle();
    }
}

// F7 opens the planner from anywhere in the window, and Ctrl+C on its table copies the table
// with its headers.
TEST_F(PlannerPanelTest, F7OpensThePlannerAndCtrlCCopiesItsTable)
{
    panel->hide();
    GridMA->setFocus();
    QTest::keyClick(&form, Qt::Key_F7);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(table->hasFocus());
    edited("3", {"6.5", "7", "8"}, {"13", "15", "17"});
    QApplication::clipboard()->clear();
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 7);
    EXPECT_TRUE(lines[0].startsWith(QString::fromUtf8("Рейс\tЗакр.\tУстойчив\t")));
    EXPECT_TRUE(lines[2].startsWith(QString::fromUtf8("Мехико 7:00 (2)\tнет\t")));
    EXPECT_EQ(lines[2].split(QLatin1Char('\t')).value(1 + shiftColumn(-55)), table->item(1, shiftColumn(-55))->text());
}

// Results that an undo makes current again come back with their note.
TEST_F(PlannerPanelTest, ResultsBackOnUndoKeepTheirNote)
{
    setTimetable("11", {"4.65", "10.95", "11.4", "16.1", "23.65", "30.15", "34.35", "37.55", "40.55", "43.9", "45.8"},
                 {"5.55", "6.55", "8.2", "12.85", "15.3", "16.2", "16.4", "19.15", "34.4", "36.15", "37.85"});
    clickStart();
    const QString note = QString::fromUtf8("Минимально возможное: 7017=116 часа(ов)");
    ASSERT_EQ(statusLine()->text(), note);
    GridMA->setCell(0, 1, "5");
    GridMA->edited();
    EXPECT_EQ(statusLine()->text(), QString::fromUtf8(windowlogic::StaleResultsText));
    Undo->trigger();
    EXPECT_TRUE(LabeledEdit->text().startsWith(QStringLiteral("11235")));
    EXPECT_EQ(statusLine()->text(), note);
}

// An edit during Improve stops the search and says so at once; the answer of the old timetable
// never arrives.
TEST_F(PlannerPanelTest, AnEditStopsImprove)
{
    edited("15", {"0.5", "2", "3.5", "5", "6.5", "8", "9.5", "11", "12.5", "14", "15.5", "17", "18.5", "20", "21.5"},
           {"1", "2.5", "4", "5.5", "7", "8.5", "10", "11.5", "13", "14.5", "16", "17.5", "19", "20.5", "22"});
    panel->findChild<QSpinBox*>("ImproveWindow")->setValue(720);
    panel->findChild<QSpinBox*>("ImproveStep")->setValue(1);
    QTest::mouseClick(button("Improve"), Qt::LeftButton);
    auto* summary = panel->findChild<QLabel*>("ImproveSummary");
    GridMA->setCell(0, 1, "0.25");
    GridMA->edited();
    const QString stopped = QString::fromUtf8(windowlogic::ImproveStoppedText);
    EXPECT_EQ(summary->text(), stopped);
    settle();
    EXPECT_EQ(summary->text(), stopped);
    EXPECT_TRUE(button("Improve")->isEnabled());
    EXPECT_FALSE(button("Apply")->isEnabled());
    EXPECT_EQ(panel->findChild<QListWidget*>("ImproveMoves")->count(), 0);
}

// On the screen of the X server it runs under (CI runs it at 1024 x 768, 1280 x 720 and
// 1600 x 1000), the window grows for the planner no further than the screen, tall enough for the
// table where the screen allows; the panel stands beside the results wherever it fits there at its
// narrowest, Improve and Apply in sight; the best move is in view on opening, after a resize and
// in a window already wide, its row's shifts -30..+30 with it; room the results do not use goes
// to the panel.
TEST_F(PlannerPanelTest, ThePlannerFitsTheScreen)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        GTEST_SKIP() << "needs an X server of a known screen";
    const QRect screen = form.screen()->availableGeometry();
    clickStart();
    settle();
    const auto bestInView = [&](const char* when, std::initializer_list<int> shifts) {
        SCOPED_TRACE(when);
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_TRUE(screen.contains(form.frameGeometry())) << form.frameGeometry().width() << "x" << form.frameGeometry().height();
        QTableWidgetItem* best = panel->bestMoveItem();
        ASSERT_TRUE(best);
        for (const int shift : shifts) {
            const QTableWidgetItem* cell = shift == 0 ? best : table->item(best->row(), shiftColumn(shift));
            const QRect rect = table->visualItemRect(cell);
            EXPECT_TRUE(table->viewport()->rect().contains(rect)) << "shift " << shift;
            EXPECT_TRUE(screen.contains(QRect(table->viewport()->mapToGlobal(rect.topLeft()), rect.size()))) << "shift " << shift;
        }
    };
    // On a small screen the panel shows the best move's row from -30 to +30 minutes.
    if (screen.width() <= 1024)
        bestInView("opened", {0, -30, 30});
    else
        bestInView("opened", {0});
    EXPECT_EQ(form.dockWidgetArea(panel), screen.width() >= 1280 ? Qt::RightDockWidgetArea : Qt::BottomDockWidgetArea);
    if (form.dockWidgetArea(panel) == Qt::RightDockWidgetArea)
        for (const char* name : {"Improve", "Apply"})
            EXPECT_EQ(button(name)->visibleRegion().boundingRect(), button(name)->rect()) << name;
    if (screen.height() >= 1000) {
        // Fifteen flights' table whole.
        edited("15", {"0.5", "2", "3.5", "5", "6.5", "8", "9.5", "11", "12.5", "14", "15.5", "17", "18.5", "20", "21.5"},
               {"1", "2.5", "4", "5.5", "7", "8.5", "10", "11.5", "13", "14.5", "16", "17.5", "19", "20.5", "22"});
        QApplication::processEvents();
        EXPECT_FALSE(table->verticalScrollBar()->isVisible())
            << table->viewport()->height() << " for " << table->rowCount() << " rows of " << table->rowHeight(0) << ", window "
            << form.height() << ", panel " << panel->height() << ", preferred " << panel->preferredHeight();
        Load->trigger();
        settle();
    }
    if (form.dockWidgetArea(panel) == Qt::RightDockWidgetArea) {
        EXPECT_LE(GridTW->width(), 337 + 40) << "the room beside the results is the panel's";
    }
    form.resize(form.width() - 150, form.height() - 60);
    bestInView("narrower", {0});
    // Closed, scrolled away, and opened again into a window already wide.
    panel->hide();
    table->scrollToTop();
    table->horizontalScrollBar()->setValue(0);
    form.resize(screen.width(), form.height());
    form.findChild<QAction*>("ShowPlanner")->trigger();
    bestInView("opened into a wide window", {0});
}

// The window's size and place and whether the planner is open are kept for the next start.
TEST_F(PlannerPanelTest, TheLayoutIsKeptForTheNextStart)
{
    const QTemporaryDir folder;
    QSettings settings(folder.filePath("window.ini"), QSettings::IniFormat);
    panel->hide();
    QApplication::processEvents();
    form.resize(705, 520);
    QApplication::processEvents();
    form.saveLayout(settings);
    TForm1 closed;
    closed.restoreLayout(settings);
    EXPECT_EQ(closed.size(), form.size());
    EXPECT_EQ(form.size(), QSize(705, 520));
    EXPECT_FALSE(closed.planner());
    form.findChild<QAction*>("ShowPlanner")->trigger();
    form.saveLayout(settings);
    TForm1 open;
    open.restoreLayout(settings);
    open.show();
    ASSERT_TRUE(open.planner());
    EXPECT_TRUE(open.planner()->isVisible());
}

} // namespace
