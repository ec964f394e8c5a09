// Editing the timetables like a spreadsheet: keys, clicks, the clipboard, context menus and undo.

#include "WindowFixture.h"

namespace {

using namespace windowtest;

// Tab goes from control to control in the window's order, never cell by cell, and a grid
// entered by Tab has its first body cell current, never a header.
TEST_F(WindowTest, TabWalksTheControlsInOrder)
{
    const std::vector<QWidget*> order = {GridMA,  GridAM,  BtnStart,   GridTW,
                                         EditKol, GridRez, LabeledEdit};
    const auto focused = [&] {
        QWidget* widget = QApplication::focusWidget();
        for (QWidget* control : order)
            if (widget == control || control->isAncestorOf(widget))
                return control;
        return widget;
    };
    GridMA->setFocus();
    for (std::size_t step = 1; step <= order.size(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(focused(), order[step % order.size()]) << "after " << step << " Tab presses";
    }
    for (std::size_t step = order.size(); step-- > 0;) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        EXPECT_EQ(focused(), order[step]) << "Shift+Tab back to control " << step;
    }
    EXPECT_EQ(GridTW->currentGridColumn(), 1);
    EXPECT_EQ(GridTW->currentGridRow(), 1);

    // The arrows and Home/End move within a grid and stop at its edges, never on a header.
    GridMA->setFocus();
    GridMA->setCurrentGridCell(0, 1);
    QTest::keyClick(GridMA, Qt::Key_Up);
    EXPECT_EQ(GridMA->currentGridRow(), 1);
    QTest::keyClick(GridMA, Qt::Key_Right);
    EXPECT_EQ(GridMA->currentGridColumn(), 1);
    QTest::keyClick(GridMA, Qt::Key_End);
    EXPECT_EQ(GridMA->currentGridColumn(), 14);
    QTest::keyClick(GridMA, Qt::Key_Home);
    EXPECT_EQ(GridMA->currentGridColumn(), 0);
    EXPECT_FALSE(GridMA->isEditing());

    // From start-up: Tab to Start, Space, and the results are there.
    GridMA->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(LabeledEdit->text().toStdString(), expected::DefaultTimetable.totalLine);
}

// A click selects without opening an editor, so the clipboard keys act on the selection;
// typing replaces a cell's text; F2 edits it in place and Escape cancels.
TEST_F(WindowTest, ClickSelectsAndTypingReplaces)
{
    QApplication::clipboard()->setText("6 7 8 9 10 11 12 13 14 15 16 17 18 19 20");
    QTest::mouseClick(GridMA->viewport(), Qt::LeftButton, {}, cellCentre(GridMA, 0, 1));
    EXPECT_FALSE(GridMA->isEditing());
    QTest::keyClick(GridMA, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(GridMA->cell(0, 1), "6");
    EXPECT_EQ(GridMA->cell(14, 1), "20");

    QTest::mouseClick(GridMA->viewport(), Qt::LeftButton, {}, cellCentre(GridMA, 1, 1));
    QTest::mouseClick(GridMA->viewport(), Qt::LeftButton, Qt::ShiftModifier, cellCentre(GridMA, 5, 1));
    QTest::keyClick(GridMA, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "7\t8\t9\t10\t11");

    // Keys go where the user's keys go, to the focused widget; an editor commits on the next turn
    // of the event loop.
    const auto type = [](const char* text) { QTest::keyClicks(QApplication::focusWidget(), text); };
    const auto press = [](Qt::Key key) {
        QTest::keyClick(QApplication::focusWidget(), key);
        QApplication::processEvents();
    };
    GridMA->setCurrentGridCell(0, 1);
    press(Qt::Key_Right);
    press(Qt::Key_Left); // moves the cell, not a caret
    EXPECT_EQ(GridMA->currentGridColumn(), 0);
    type("8");
    press(Qt::Key_Return);
    EXPECT_EQ(GridMA->cell(0, 1), "8");
    EXPECT_FALSE(GridMA->isEditing());

    press(Qt::Key_F2);
    ASSERT_TRUE(GridMA->isEditing());
    press(Qt::Key_End);
    type(".5");
    press(Qt::Key_Escape);
    EXPECT_EQ(GridMA->cell(0, 1), "8");
    press(Qt::Key_Return);
    ASSERT_TRUE(GridMA->isEditing());
    press(Qt::Key_End);
    type(".5");
    press(Qt::Key_Return);
    EXPECT_EQ(GridMA->cell(0, 1), "8.5");

    // Cut and Delete blank the selection; the matrix grid only copies.
    GridMA->selectGridRange(1, 1, 2, 1);
    QTest::keyClick(GridMA, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "7\t8");
    EXPECT_EQ(GridMA->cell(1, 1), " ");
    GridMA->selectGridRange(3, 1, 3, 1);
    QTest::keyClick(GridMA, Qt::Key_Delete);
    EXPECT_EQ(GridMA->cell(3, 1), " ");

    Load->trigger();
    clickStart();
    GridTW->setFocus();
    GridTW->selectGridRange(1, 1, 2, 2);
    QTest::keyClick(GridTW, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "270\t240\n780\t570");
    // The whole matrix goes with its flights' names; blank cells are empty fields.
    QTest::keyClick(GridTW, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(GridTW, Qt::Key_C, Qt::ControlModifier);
    const QStringList matrix = QApplication::clipboard()->text().split('\n');
    EXPECT_EQ(matrix.value(0), "\t1\t2\t3\t4\t5\t\t\t\t\t\t\t\t\t\t");
    EXPECT_TRUE(matrix.value(1).startsWith("d\t270\t240\t840\t1050\t1380")) << matrix.value(1).toStdString();
    GridMA->setCell(1, 1, " ");
    GridMA->setFocus();
    GridMA->selectGridRange(0, 1, 2, 1);
    QTest::keyClick(GridMA, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "6\t\t11.5");
    QTest::keyClick(GridTW, Qt::Key_Delete);
    QTest::keyClick(GridTW, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(GridTW->cell(1, 1), "270");
}

TEST_F(WindowTest, PastedTextMapsOntoCells)
{
    // Seven cells of which two are blank, copied and pasted elsewhere, arrive one to one.
    setTimetable("5", {"1", " ", "3", "4", " ", "6", "7", "x", "x", "x", "x", "x"}, {});
    GridMA->setFocus();
    GridMA->selectGridRange(0, 1, 6, 1);
    QTest::keyClick(GridMA, Qt::Key_C, Qt::ControlModifier);
    GridMA->setCurrentGridCell(8, 1);
    QTest::keyClick(GridMA, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(shown(GridMA, 15, 2)[1],
              (std::vector<QString>{"1", " ", "3", "4", " ", "6", "7", "x", "1", " ", "3", "4", " ", "6", "7"}));
    EXPECT_EQ(GridMA->cell(8, 0), "9"); // never the header row

    // Pasting stops at the last column.
    GridMA->setCurrentGridCell(13, 1);
    QApplication::clipboard()->setText("a b c d");
    QTest::keyClick(GridMA, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(GridMA->cell(14, 1), "b");
}

// Every change to the timetables and the count can be undone and redone, Default and Reset
// included, so a misclick loses nothing.
// Two rows copied from a spreadsheet, pasted into either timetable, fill both from the current
// column, as one step of undo; what does not fit is named on the status line.
TEST_F(WindowTest, PastedBlockFillsBothTimetables)
{
    const QStringList before = {GridMA->cell(0, 1), GridAM->cell(0, 1)};
    for (StringGrid* into : {GridMA, GridAM}) {
        SCOPED_TRACE(into->objectName().toStdString());
        into->setFocus();
        into->setCurrentGridCell(0, 1);
        QApplication::clipboard()->setText("8\t9.5\t\t13\r\n7\t10\t11\t14\r\n");
        QTest::keyClick(into, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(shown(GridMA, 4, 2)[1], (std::vector<QString>{"8", "9.5", " ", "13"}));
        EXPECT_EQ(shown(GridAM, 4, 2)[1], (std::vector<QString>{"7", "10", "11", "14"}));
        EXPECT_TRUE(statusLine()->text().isEmpty() || !statusLine()->text().contains(QString::fromUtf8("не всё")));
        Undo->trigger(); // one step takes back both rows
        EXPECT_EQ(GridMA->cell(0, 1), before[0]);
        EXPECT_EQ(GridAM->cell(0, 1), before[1]);
    }

    // A third line and fields past the fifteenth flight are left out, and said to be.
    GridMA->setFocus();
    GridMA->setCurrentGridCell(13, 1);
    QApplication::clipboard()->setText("1\t2\t3\n4\t5\n6\t7\n");
    QTest::keyClick(GridMA, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(GridMA->cell(14, 1), "2");
    EXPECT_EQ(GridAM->cell(14, 1), "5");
    EXPECT_TRUE(statusLine()->text().startsWith(QString::fromUtf8("Вставлено не всё"))) << statusLine()->text().toStdString();
    EXPECT_TRUE(statusLine()->text().contains(QString::fromUtf8("1 строка"))) << statusLine()->text().toStdString();
    EXPECT_TRUE(statusLine()->text().contains(QString::fromUtf8("1 значение"))) << statusLine()->text().toStdString();

    // One row that runs past the last column says so too.
    GridAM->setCurrentGridCell(13, 1);
    QApplication::clipboard()->setText("a b c d");
    QTest::keyClick(GridAM, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(statusLine()->text().contains(QString::fromUtf8("2 значения"))) << statusLine()->text().toStdString();
}

TEST_F(WindowTest, UndoAndRedoOfEveryChange)
{
    const auto timetableRow = [&] { return shown(GridMA, 15, 2)[1]; };
    setTimetable("7", {}, {});
    QApplication::clipboard()->setText("1 2 3 4 5 6 7 8 9 10");
    GridMA->setFocus();
    GridMA->setCurrentGridCell(0, 1);
    QTest::keyClick(GridMA, Qt::Key_V, Qt::ControlModifier);
    const auto typed = timetableRow();
    EXPECT_EQ(typed[9], "10");

    Load->trigger(); // columns 0..4 and the count go back to the defaults
    EXPECT_EQ(GridMA->cell(0, 1), "6");
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(timetableRow(), typed);
    QTest::keyClick(&form, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(GridMA->cell(0, 1), "6");
    Undo->trigger();

    Reset->trigger();
    EXPECT_EQ(GridMA->cell(9, 1), " ");
    Undo->trigger();
    EXPECT_EQ(timetableRow(), typed);

    Undo->trigger(); // the paste
    EXPECT_EQ(GridMA->cell(9, 1), " ");
    EXPECT_EQ(GridMA->cell(0, 1), "6");
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(timetableRow(), typed);

    EditKol->setFocus();
    QTest::keyClick(EditKol, Qt::Key_Up);
    EXPECT_EQ(EditKol->text(), "8");
    Undo->trigger();
    EXPECT_EQ(EditKol->text(), "7");
    EXPECT_TRUE(Redo->isEnabled());
}

// The fixed row and column of the matrix stay in view when it scrolls, and the selection of
// a grid without the focus shows in the inactive colours.
TEST_F(WindowTest, FixedHeadersAndInactiveSelection)
{
    setTimetable("15", qStrings(expected::FifteenMA), qStrings(expected::FifteenAM));
    clickStart();
    GridTW->scrollToItem(GridTW->item(14, 14));
    EXPECT_GT(GridTW->horizontalScrollBar()->value(), 0);
    EXPECT_GT(GridTW->verticalScrollBar()->value(), 0);
    const QHeaderView* columns = GridTW->horizontalHeader();
    const QHeaderView* rows = GridTW->verticalHeader();
    EXPECT_TRUE(columns->isVisible() && rows->isVisible());
    EXPECT_EQ(columns->logicalIndexAt(columns->width() - 5), 14); // the column of flight 15 is named
    EXPECT_EQ(GridTW->horizontalHeaderItem(14)->text(), "15");
    EXPECT_GE(rows->logicalIndexAt(rows->height() - 5), 13);

    GridMA->setFocus();
    GridMA->setCurrentGridCell(0, 1);
    GridAM->setFocus();
    const auto colourAt = [](StringGrid* grid, int col) {
        const QRect cell = grid->visualItemRect(grid->item(0, col));
        return grid->viewport()->grab().toImage().pixelColor(cell.right() - 3, cell.center().y());
    };
    const auto near = [](QColor seen, QColor wanted) {
        return std::abs(seen.red() - wanted.red()) + std::abs(seen.green() - wanted.green())
                   + std::abs(seen.blue() - wanted.blue()) < 12;
    };
    EXPECT_TRUE(near(colourAt(GridMA, 0), GridMA->palette().color(QPalette::Inactive, QPalette::Highlight)));
    GridMA->setFocus();
    EXPECT_TRUE(near(colourAt(GridMA, 0), GridMA->palette().color(QPalette::Active, QPalette::Highlight)));
}

// The context menu of a timetable has the editing commands; the matrix's only copies.
TEST_F(WindowTest, ContextMenus)
{
    const auto menuOf = [](StringGrid* grid) {
        QStringList captions;
        QTimer::singleShot(50, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (QAction* action : menu->actions())
                    if (!action->isSeparator())
                        captions << action->text().remove('&') + (action->shortcut().isEmpty() ? "" : " " + action->shortcut().toString());
                menu->close();
            }
        });
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), grid->viewport()->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(grid, &event);
        return captions;
    };
    // Qt's own captions are Russian like the window's, whatever the system's language (the
    // tests run under the C locale).
    EXPECT_EQ(menuOf(GridMA), (QStringList{QString::fromUtf8("Вырезать Ctrl+X"), QString::fromUtf8("Копировать Ctrl+C"),
                                           QString::fromUtf8("Вставить Ctrl+V"), QString::fromUtf8("Удалить Del"),
                                           QString::fromUtf8("Выделить всё Ctrl+A")}));
    EXPECT_EQ(menuOf(GridTW), (QStringList{QString::fromUtf8("Копировать Ctrl+C"), QString::fromUtf8("Выделить всё Ctrl+A"),
                                           QString::fromUtf8("Закрепить пару Ctrl+K"), QString::fromUtf8("Запретить пару Ctrl+Shift+K"),
                                           QString::fromUtf8("Результаты Start Esc")}));
}

} // namespace
