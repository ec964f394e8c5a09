#include "Mexico.h"

#include "ExpectedResults.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QPainter>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QTimer>
#include <QToolTip>

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

// Readable failure messages.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

using Texts = std::vector<std::vector<QString>>;

QStringList qStrings(const std::vector<std::string>& texts)
{
    QStringList out;
    for (const std::string& text : texts)
        out << QString::fromStdString(text);
    return out;
}

Texts qTexts(const expected::Texts& rows)
{
    Texts out;
    for (const auto& row : rows) {
        const QStringList texts = qStrings(row);
        out.emplace_back(texts.begin(), texts.end());
    }
    return out;
}

// Answers the next modal message box with OK (or another button), and keeps what it showed.
// Its polling ends with it: the timers run in the context of an object it owns.
class MessageCatcher {
public:
    explicit MessageCatcher(QMessageBox::StandardButton reply = QMessageBox::Ok) : reply_(reply)
    {
        QTimer::singleShot(0, &context_, [this] { answer(50); });
    }

    bool seen = false;
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QAbstractButton*> buttons;
    QWidget* owner = nullptr;

private:
    void answer(int triesLeft)
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            if (triesLeft > 0)
                QTimer::singleShot(10, &context_, [this, triesLeft] { answer(triesLeft - 1); });
            return;
        }
        seen = true;
        caption = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = box->buttons();
        owner = box->parentWidget();
        box->button(reply_)->click();
    }

    QMessageBox::StandardButton reply_;
    QObject context_;
};

class WindowTest : public ::testing::Test {
protected:
    TForm1 form;
    // The controls, found by the names the window gives them.
    StringGrid* GridMA = form.findChild<StringGrid*>("GridMA");
    StringGrid* GridAM = form.findChild<StringGrid*>("GridAM");
    StringGrid* GridTW = form.findChild<StringGrid*>("GridTW");
    StringGrid* GridRez = form.findChild<StringGrid*>("GridRez");
    CountSpinEdit* EditKol = form.findChild<CountSpinEdit*>("EditKol");
    QLineEdit* LabeledEdit = form.findChild<QLineEdit*>("LabeledEdit");
    QLabel* LabeledEditLabel = form.findChild<QLabel*>("LabeledEditLabel");
    QPushButton* BtnStart = form.findChild<QPushButton*>("BtnStart");
    QAction* Load = form.findChild<QAction*>("Load");
    QAction* Reset = form.findChild<QAction*>("Reset");
    QAction* Undo = form.findChild<QAction*>("Undo");
    QAction* Redo = form.findChild<QAction*>("Redo");
    QAction* Print = form.findChild<QAction*>("Print");
    QAction* ExportResults = form.findChild<QAction*>("ExportResults");
    QAction* Exit = form.findChild<QAction*>("Exit");
    QAction* Open = form.findChild<QAction*>("Open");
    QAction* ShowRotationChart = form.findChild<QAction*>("ShowRotationChart");
    QMenu* File = form.findChild<QMenu*>("File");

    WindowTest()
    {
        form.show();
        QApplication::setActiveWindow(&form);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    void clickStart() { QTest::mouseClick(BtnStart, Qt::LeftButton); }

    void setTimetable(const QString& count, const QStringList& ma, const QStringList& am)
    {
        EditKol->setText(count);
        for (int i = 0; i < ma.size(); ++i)
            GridMA->setCell(i, 1, ma[i]);
        for (int i = 0; i < am.size(); ++i)
            GridAM->setCell(i, 1, am[i]);
    }

    static Texts shown(const StringGrid* grid, int cols, int rows)
    {
        Texts out(rows);
        for (int row = 0; row < rows; ++row)
            for (int col = 0; col < cols; ++col)
                out[row].push_back(grid->cell(col, row));
        return out;
    }

    static bool allBlank(const StringGrid* grid, int firstRow)
    {
        for (int col = 0; col < grid->cells().colCount(); ++col)
            for (int row = firstRow; row < grid->cells().rowCount(); ++row)
                if (grid->cell(col, row) != " ")
                    return false;
        return true;
    }
};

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
    struct Case {
        const char* typed;
        const char* corrected;
    };
    for (const Case& c : {Case{"20", "15"}, Case{"", "2"}, Case{"abc", "2"}, Case{"1", "2"}, Case{"7", "7"}}) {
        EditKol->setFocus();
        QTest::keyClick(EditKol, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(EditKol, Qt::Key_Delete);
        QTest::keyClicks(EditKol, c.typed);
        BtnStart->setFocus(); // leaving the field corrects it
        EXPECT_EQ(EditKol->text(), c.corrected) << c.typed;
    }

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

QPoint cellCentre(StringGrid* grid, int col, int row)
{
    const QModelIndex index = grid->model()->index(row - 1, col);
    grid->scrollTo(index);
    return grid->visualRect(index).center();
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
    QTest::keyClick(GridTW, Qt::Key_Delete);
    QTest::keyClick(GridTW, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(GridTW->cell(1, 1), "270");
}

TEST_F(WindowTest, PastedTextMapsOntoCells)
{
    struct Case {
        QString clipboard;
        QStringList values;
    };
    const Case cases[] = {
        {"6\t\t7.5\t\t8", {"6", "", "7.5", "", "8"}},    // tab-separated, blanks kept in place
        {"6\t7.5\r\n", {"6", "7.5"}},                      // one spreadsheet row
        {"6\n7.5\n\n8\n", {"6", "7.5", "", "8"}},           // one spreadsheet column
        {"6  7.5 8", {"6", "7.5", "8"}},                      // typed, space-separated
        {"1\t2\n6\t7.5", {"1", "2"}},                       // a block: its first line
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringGrid::pastedValues(c.clipboard), c.values) << c.clipboard.toStdString();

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
    EXPECT_EQ(menuOf(GridMA), (QStringList{"Cut Ctrl+X", "Copy Ctrl+C", "Paste Ctrl+V", "Delete Del", "Select All Ctrl+A"}));
    EXPECT_EQ(menuOf(GridTW), (QStringList{"Copy Ctrl+C", "Select All Ctrl+A"}));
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
    const QString dWith1 = QString::fromUtf8(
        "Экипаж из Мехико: рейс d Мехико→Аккапулько (столбец 4 расписания) в 19:00, ожидание 270 мин "
        "в Аккапулько, рейс 1 Аккапулько→Мехико (столбец a расписания) в 5:30 следующего дня");
    EXPECT_EQ(GridTW->item(0, 0)->toolTip(), dWith1);
    EXPECT_EQ(GridRez->item(0, 0)->toolTip(), dWith1);
    EXPECT_EQ(GridRez->item(0, 1)->toolTip(), dWith1);
    EXPECT_TRUE(form.statusBar()->currentMessage().isEmpty()); // the diagonal is the smallest here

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
    EXPECT_EQ(form.statusBar()->currentMessage(), QString::fromUtf8("Минимально возможное: 2880=48 часа(ов)"));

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
        EXPECT_TRUE(form.statusBar()->currentMessage().startsWith(QString::fromUtf8(c.says)))
            << form.statusBar()->currentMessage().toStdString();
    }
}

// The chart follows each run: its bars stand at the flights' times, coloured by base city, and
// it saves as PNG and SVG.
TEST_F(WindowTest, RotationChartFollowsTheRuns)
{
    setTimetable("3", qStrings(expected::ThreeFlights.ma), qStrings(expected::ThreeFlights.am));
    clickStart();
    ShowRotationChart->trigger();
    RotationChart* chart = form.rotationChart();
    ASSERT_TRUE(chart);
    const ChartData& data = chart->data();
    ASSERT_EQ(data.rotations.size(), 3u);
    EXPECT_EQ(data.total, QString::fromUtf8("1800=30 часа(ов)"));

    // Crew 1 leaves Acapulco at 7:30 and flight a leaves Mexico City 300 minutes after it lands
    // at 13:30, at 18:30; crew 3 flies flight b at 19:00 and returns on flight 3 at 22:00 next day.
    // The axis runs from 7:00 to 4:00 two days later (22:00 + 6 h), 45 hours over 450 pixels.
    const QRectF plot(0, 0, 450, 300);
    const std::vector<CrewBars> bars = layoutChart(data, plot);
    EXPECT_DOUBLE_EQ(bars[0].firstFlight.left(), 5.0);    // 7:30
    EXPECT_DOUBLE_EQ(bars[0].wait.left(), 65.0);          // 13:30
    EXPECT_DOUBLE_EQ(bars[0].secondFlight.left(), 115.0); // 18:30
    EXPECT_DOUBLE_EQ(bars[2].firstFlight.left(), 120.0);  // 19:00
    EXPECT_DOUBLE_EQ(bars[2].secondFlight.right(), 450.0);
    EXPECT_LT(bars[0].firstFlight.bottom(), bars[1].firstFlight.top());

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
    EXPECT_TRUE(svg.readAll().contains("<svg"));
    EXPECT_FALSE(chart->saveTo("/nonexistent/folder/chart.png", error));

    Load->trigger(); // the chart follows the next run
    clickStart();
    EXPECT_EQ(chart->data().rotations.size(), 5u);
}

// A timetable survives Save, changes and Open exactly; the title shows the file and the mark.
TEST_F(WindowTest, SaveAndOpenTimetableFiles)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath("work.csv");
    setTimetable("7", {"6", " ", "x", "7.5", "", "'quoted", "1,2"}, {"5.5", "9"});
    EXPECT_TRUE(form.isWindowModified()); // edits since start-up count
    ASSERT_TRUE(form.files().saveFile(path));
    EXPECT_FALSE(form.isWindowModified());
    EXPECT_TRUE(form.windowTitle().contains("work.csv"));
    const QStringList typed = qStrings(std::vector<std::string>{"6", " ", "x", "7.5", "", "'quoted", "1,2"});

    Reset->trigger();
    EXPECT_TRUE(form.isWindowModified());
    ASSERT_TRUE(form.files().openFile(path)); // the question before opening belongs to the menu command
    EXPECT_EQ(EditKol->text(), "7");
    for (int col = 0; col < typed.size(); ++col)
        EXPECT_EQ(GridMA->cell(col, 1), typed[col]) << col;
    EXPECT_EQ(GridAM->cell(1, 1), "9");
    EXPECT_EQ(GridAM->cell(2, 1), "15");
    EXPECT_FALSE(form.isWindowModified());
    Undo->trigger(); // opening is one step of undo
    EXPECT_EQ(GridMA->cell(2, 1), "11.5");
    EXPECT_TRUE(form.isWindowModified());

    // A save that cannot be made says why and changes nothing.
    MessageCatcher failure;
    EXPECT_FALSE(form.files().saveFile(folder.filePath("missing/folder/x.csv")));
    EXPECT_TRUE(failure.seen);
    EXPECT_TRUE(failure.text.contains("x.csv"));
    EXPECT_EQ(form.files().currentFile(), QFileInfo(path).absoluteFilePath());
}

// A save that fails partway (a full disk) keeps the old file whole, says why, keeps the mark,
// and so Exit still asks; without a previous file it claims none was kept.
TEST_F(WindowTest, FailedSavesLoseNothing)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath("work.csv");
    ASSERT_TRUE(form.files().saveFile(path));
    const auto savedBytes = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = savedBytes();
    GridMA->setCell(0, 1, "8");
    GridMA->edited();
    ASSERT_TRUE(form.isWindowModified());

    // Room for the first 20 bytes only, as on a nearly full disk.
    form.files().setWriteChunk([room = std::size_t{20}](int fd, const char* data, std::size_t size) mutable -> long {
        if (room == 0) {
            errno = ENOSPC;
            return -1;
        }
        const std::size_t now = std::min(size, room);
        room -= now;
        return static_cast<long>(::write(fd, data, now));
    });
    {
        MessageCatcher failure;
        EXPECT_FALSE(form.files().saveClick());
        EXPECT_TRUE(failure.text.contains(QString::fromUtf8("на диске нет места"))) << failure.text.toStdString();
        EXPECT_TRUE(failure.text.contains(QString::fromUtf8("Прежний файл не изменён")));
    }
    EXPECT_EQ(savedBytes(), before);
    EXPECT_TRUE(form.isWindowModified());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"work.csv"});
    {
        MessageCatcher failure;
        EXPECT_FALSE(form.files().saveFile(folder.filePath("new.csv")));
        EXPECT_TRUE(failure.seen);
        EXPECT_FALSE(failure.text.contains(QString::fromUtf8("Прежний файл"))) << failure.text.toStdString();
        EXPECT_FALSE(QFileInfo::exists(folder.filePath("new.csv")));
    }
    {
        MessageCatcher question(QMessageBox::Cancel);
        Exit->trigger();
        EXPECT_TRUE(question.seen);
    }
    form.files().setWriteChunk({});
    EXPECT_TRUE(form.files().saveClick());
    EXPECT_FALSE(form.isWindowModified());
}

// The same on a real, full file system: a small tmpfs (mounting it needs root).
TEST_F(WindowTest, SaveOntoARealFullDisk)
{
    const QTemporaryDir folder;
    const QByteArray disk = QFile::encodeName(folder.path());
    if (::mount("tmpfs", disk.constData(), "tmpfs", 0, "size=8k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here (error " << errno << ")";
    const std::unique_ptr<const char, void (*)(const char*)> unmount(disk.constData(), [](const char* at) { ::umount(at); });
    const QString path = folder.filePath("work.csv");
    ASSERT_TRUE(form.files().saveFile(path));
    QFile filler(folder.filePath("filler"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    while (filler.write(QByteArray(512, 'f')) > 0) {
    }
    filler.close();
    GridMA->setCell(0, 1, "8");
    GridMA->edited();
    MessageCatcher failure;
    EXPECT_FALSE(form.files().saveClick());
    EXPECT_TRUE(failure.text.contains(QString::fromUtf8("на диске нет места"))) << failure.text.toStdString();
    EXPECT_TRUE(form.isWindowModified());
    ASSERT_TRUE(form.files().openFile(path)); // the previous file is whole and opens
    EXPECT_EQ(GridMA->cell(0, 1), "6");
}

// Bad files are refused with a message naming the file and the line; nothing changes.
TEST_F(WindowTest, BadFilesChangeNothing)
{
    clickStart();
    const QTemporaryDir folder;
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* says;
    };
    const Case cases[] = {
        {"notes.csv", "shopping list\nmilk,eggs\n", "строка 1"},
        {"wide.csv", QString::fromUtf8("Количество рейсов,5\nМехико-Аккапулько,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16\n").toUtf8(), "строка 2"},
        {"count.csv", QString::fromUtf8("Количество рейсов,40\n").toUtf8(), "строка 1"},
        {"latin1.csv", "Количество рейсов,5\n\xE9\n", "строка 2"},
        {"binary.csv", QByteArray("\x7F" "ELF\0\0\1", 7), "строка 1"},
        {"huge.csv", QByteArray((1 << 20) + 10, '1'), "1 МиБ"},
    };
    const QString before = GridMA->cell(0, 1) + EditKol->text() + GridTW->cell(1, 1) + LabeledEdit->text();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(folder.filePath(c.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        MessageCatcher message;
        EXPECT_FALSE(form.files().openFile(file.fileName()));
        EXPECT_TRUE(message.seen);
        EXPECT_TRUE(message.text.contains(c.name)) << message.text.toStdString();
        EXPECT_TRUE(message.text.contains(QString::fromUtf8(c.says))) << message.text.toStdString();
        EXPECT_EQ(GridMA->cell(0, 1) + EditKol->text() + GridTW->cell(1, 1) + LabeledEdit->text(), before);
    }
    MessageCatcher missing;
    EXPECT_FALSE(form.files().openFile(folder.filePath("nowhere.csv")));
    EXPECT_TRUE(missing.text.contains("nowhere.csv"));

    // A named pipe is refused at once rather than waited on; so is a folder.
    const QString pipe = folder.filePath("pipe.csv");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    for (const QString& path : {pipe, folder.path()}) {
        MessageCatcher refused;
        EXPECT_FALSE(form.files().openFile(path));
        EXPECT_TRUE(refused.text.contains(QFileInfo(path).fileName())) << refused.text.toStdString();
    }
}

// Exit and Open ask before unsaved changes are lost; Cancel keeps everything, Discard goes on.
TEST_F(WindowTest, UnsavedChangesAreNeverLostWithoutAQuestion)
{
    GridMA->setCell(0, 1, "8");
    GridMA->edited();
    ASSERT_TRUE(form.isWindowModified());
    {
        MessageCatcher question(QMessageBox::Cancel);
        Exit->trigger();
        EXPECT_TRUE(question.seen);
        EXPECT_EQ(question.buttons.size(), 3);
        EXPECT_TRUE(form.isVisible());
    }
    {
        MessageCatcher question(QMessageBox::Cancel);
        Open->trigger(); // cancelled before any file dialog
        EXPECT_TRUE(question.seen);
        EXPECT_EQ(GridMA->cell(0, 1), "8");
    }
    MessageCatcher question(QMessageBox::Discard);
    form.close();
    EXPECT_TRUE(question.seen);
    EXPECT_FALSE(form.isVisible());
}

// A file dropped on the window opens, as `mexico FILE` does at start-up.
TEST_F(WindowTest, DroppedFileOpens)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath("dropped.csv");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QString::fromUtf8("Количество рейсов,3\nМехико-Аккапулько,18.5,19,20.5\nАккапулько-Мехико,7.5,10.5,22\n").toUtf8());
    file.close();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &drop);
    EXPECT_EQ(EditKol->text(), "3");
    EXPECT_EQ(GridMA->cell(0, 1), "18.5");
    EXPECT_TRUE(form.windowTitle().contains("dropped.csv"));
}

// Export and Print follow the results shown: off before a run and after a refused one, on
// after Reset; the printed page holds the timetables, the matrix, the pairs and the total.
TEST_F(WindowTest, ExportAndPrintTheResults)
{
    EXPECT_FALSE(ExportResults->isEnabled());
    EXPECT_FALSE(Print->isEnabled());
    clickStart();
    Reset->trigger();
    EXPECT_TRUE(ExportResults->isEnabled());
    EXPECT_TRUE(Print->isEnabled());

    const QTemporaryDir folder;
    ASSERT_TRUE(form.files().exportResults(folder.filePath("results.csv")));
    QFile exported(folder.filePath("results.csv"));
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    const QString csv = QString::fromUtf8(exported.readAll());
    EXPECT_TRUE(csv.startsWith(QString::fromUtf8("\"Матрица ожидания, мин\",1,2,3,4,5\r\nd,270,240,840,1050,1380")));
    EXPECT_TRUE(csv.contains(QString::fromUtf8("Суммарное время ожидания,2010=33 часа(ов)")));

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath("page.pdf"));
    form.printResults(printer);
    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-layout", folder.filePath("page.pdf"), "-"});
    ASSERT_TRUE(pdftotext.waitForFinished(20000));
    const QString page = QString::fromUtf8(pdftotext.readAllStandardOutput());
    for (const char* text : {"Расписание Мехико-Аккапулько", "24.5", "Матрица ожидания", "1380", "Отпр", "Возвр",
                             "2010=33 часа(ов)", "Экипаж из Мехико"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(text))) << text << "\n" << page.toStdString();

    setTimetable("5", {"x"}, {});
    MessageCatcher message;
    clickStart();
    EXPECT_FALSE(ExportResults->isEnabled());
    EXPECT_FALSE(Print->isEnabled());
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
        {tinyMegabyte, true}, // 0 minutes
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
        if (c.text.size() > 1000) { // the long ones arrive as a user would bring them: pasted
            QApplication::clipboard()->setText(c.text);
            GridAM->setFocus();
            GridAM->setCurrentGridCell(0, 1);
            QTest::keyClick(GridAM, Qt::Key_V, Qt::ControlModifier);
        } else {
            GridAM->setCell(0, 1, c.text);
        }
        ASSERT_EQ(GridAM->cell(0, 1), c.text);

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

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
