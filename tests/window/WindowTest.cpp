#include "Mexico.h"

#include "ExpectedResults.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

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

// Answers the next modal message box with OK, and keeps what it showed.
class MessageCatcher {
public:
    MessageCatcher() { QTimer::singleShot(0, [this] { answer(50); }); }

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
                QTimer::singleShot(10, [this, triesLeft] { answer(triesLeft - 1); });
            return;
        }
        seen = true;
        caption = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = box->buttons();
        owner = box->parentWidget();
        box->button(QMessageBox::Ok)->click();
    }
};

class WindowTest : public ::testing::Test {
protected:
    WindowTest()
    {
        form.show();
        QApplication::setActiveWindow(&form);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    void clickStart() { QTest::mouseClick(form.BtnStart, Qt::LeftButton); }

    void setTimetable(const QString& count, const QStringList& ma, const QStringList& am)
    {
        form.EditKol->setText(count);
        for (int i = 0; i < ma.size(); ++i)
            form.GridMA->setCell(i, 1, ma[i]);
        for (int i = 0; i < am.size(); ++i)
            form.GridAM->setCell(i, 1, am[i]);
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
        for (int col = 0; col < grid->columnCount(); ++col)
            for (int row = firstRow; row < grid->rowCount(); ++row)
                if (grid->cell(col, row) != " ")
                    return false;
        return true;
    }

    TForm1 form;
};

TEST_F(WindowTest, StartUpState)
{
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Расписание"));
    EXPECT_EQ(form.centralWidget()->size(), QSize(687, 426));
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(form.File->title(), "File");
    EXPECT_EQ(form.Load->text(), "Default");
    EXPECT_EQ(form.Reset->text(), "Reset");
    EXPECT_EQ(form.Exit->text(), "Exit");
    EXPECT_EQ(form.BtnStart->text(), "Start");
    EXPECT_EQ(form.LabeledEditLabel->text(), QString::fromUtf8("Суммарное время ожидания"));

    for (int col = 0; col < 15; ++col) {
        EXPECT_EQ(form.GridMA->cell(col, 0), QString::number(col + 1));
        EXPECT_EQ(form.GridAM->cell(col, 0), QString(QChar('a' + col)));
    }
    EXPECT_EQ(shown(form.GridMA, 6, 2)[1], (std::vector<QString>{"6", "7.5", "11.5", "19", "24.5", " "}));
    EXPECT_EQ(shown(form.GridAM, 6, 2)[1], (std::vector<QString>{"5.5", "9", "15", "18.5", "24", " "}));
    EXPECT_EQ(form.GridMA->cell(14, 1), " ");
    EXPECT_EQ(form.EditKol->text(), "5");
    EXPECT_EQ(form.GridRez->cell(0, 0), QString::fromUtf8("Отпр"));
    EXPECT_EQ(form.GridRez->cell(1, 0), QString::fromUtf8("Возвр"));
    EXPECT_EQ(form.GridTW->cell(1, 1), "");
    EXPECT_EQ(form.LabeledEdit->text(), "");
    EXPECT_TRUE(form.LabeledEdit->isReadOnly());
    EXPECT_EQ(form.GridTW->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_NE(form.GridMA->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_F(WindowTest, StartOnTheReferenceTimetables)
{
    for (const expected::Run* run : {&expected::DefaultTimetable, &expected::ThreeFlights}) {
        SCOPED_TRACE(run->count);
        setTimetable(QString::number(run->count), qStrings(run->ma), qStrings(run->am));
        clickStart();
        const int n = run->count;
        EXPECT_EQ(shown(form.GridTW, n + 1, n + 1), qTexts(run->matrixGrid));
        const Texts pairs = shown(form.GridRez, 2, n + 1);
        EXPECT_EQ(pairs[0], (std::vector<QString>{QString::fromUtf8("Отпр"), QString::fromUtf8("Возвр")}));
        EXPECT_EQ(Texts(pairs.begin() + 1, pairs.end()), qTexts(run->pairs));
        EXPECT_TRUE(allBlank(form.GridRez, n + 1));
        EXPECT_EQ(form.LabeledEdit->text(), QString::fromStdString(run->totalLine));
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

    EXPECT_TRUE(allBlank(form.GridTW, 0));
    EXPECT_TRUE(allBlank(form.GridRez, 1));
    EXPECT_EQ(form.LabeledEdit->text(), QString::fromUtf8("2010=33 часа(ов)"));
    EXPECT_EQ(form.GridAM->currentRow(), 1);
    EXPECT_EQ(form.GridAM->currentColumn(), 1);
    EXPECT_EQ(form.focusWidget(), form.GridAM); // focused as soon as the window is active again
}

TEST_F(WindowTest, DefaultKeepsColumnsBeyondTheFifth)
{
    QStringList typed;
    for (int i = 0; i < 10; ++i)
        typed << QString::number(i + 1);
    setTimetable("10", typed, typed);
    form.Load->trigger();
    EXPECT_EQ(form.EditKol->text(), "5");
    EXPECT_EQ(form.GridMA->cell(0, 1), "6");
    EXPECT_EQ(form.GridMA->cell(4, 1), "24.5");
    EXPECT_EQ(form.GridMA->cell(5, 1), "6");
    EXPECT_EQ(form.GridAM->cell(9, 1), "10");
}

TEST_F(WindowTest, ResetRestoresTheTimetableAndKeepsTheResults)
{
    clickStart();
    setTimetable("10", {"1", "2", "3", "4", "5", "6", "7"}, {});
    form.Reset->trigger();
    EXPECT_EQ(form.GridMA->cell(0, 1), "6");
    EXPECT_EQ(form.GridMA->cell(5, 1), " ");
    EXPECT_EQ(form.GridMA->cell(6, 1), " ");
    EXPECT_EQ(form.EditKol->text(), "5");
    EXPECT_EQ(form.GridTW->cell(1, 1), "270");
    EXPECT_EQ(form.GridRez->cell(0, 1), "d");
    EXPECT_EQ(form.LabeledEdit->text(), QString::fromUtf8("2010=33 часа(ов)"));
}

TEST_F(WindowTest, CountFieldIsCorrected)
{
    struct Case {
        const char* typed;
        const char* corrected;
    };
    for (const Case& c : {Case{"20", "15"}, Case{"", "2"}, Case{"abc", "2"}, Case{"1", "2"}, Case{"7", "7"}}) {
        form.EditKol->setFocus();
        QTest::keyClick(form.EditKol, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(form.EditKol, Qt::Key_Delete);
        QTest::keyClicks(form.EditKol, c.typed);
        form.BtnStart->setFocus(); // leaving the field corrects it
        EXPECT_EQ(form.EditKol->text(), c.corrected) << c.typed;
    }

    // Start sees the corrected count: 15 columns are needed, five are filled.
    form.EditKol->setFocus();
    QTest::keyClick(form.EditKol, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(form.EditKol, "20");
    MessageCatcher message;
    QTest::keyClick(form.BtnStart, Qt::Key_Space);
    EXPECT_EQ(form.runState().FlightCount, 15);
    EXPECT_TRUE(message.seen);

    // The arrow keys step within 2..15.
    form.EditKol->setText("15");
    form.EditKol->setFocus();
    QTest::keyClick(form.EditKol, Qt::Key_Up);
    EXPECT_EQ(form.EditKol->text(), "15");
    form.EditKol->setText("3");
    QTest::keyClick(form.EditKol, Qt::Key_Down);
    QTest::keyClick(form.EditKol, Qt::Key_Down);
    EXPECT_EQ(form.EditKol->text(), "2");
}

TEST_F(WindowTest, FifteenFlightsShowTheFifteenthRowAndColumn)
{
    setTimetable("15", qStrings(expected::FifteenMA), qStrings(expected::FifteenAM));
    clickStart();
    EXPECT_EQ(form.GridTW->cell(15, 0), "15");
    EXPECT_EQ(form.GridTW->cell(0, 15).size(), 1);
    EXPECT_NE(form.GridTW->cell(15, 15), " ");
    EXPECT_NE(form.GridRez->cell(0, 15), " ");
    EXPECT_EQ(form.LabeledEdit->text().section('=', 0, 0).toUInt(), expected::FifteenTotal);
}

TEST_F(WindowTest, CopyAndPasteCells)
{
    QApplication::clipboard()->setText("8\t9.5 10\n11");
    form.GridMA->setFocus();
    form.GridMA->setCurrentCell(1, 13);
    QTest::keyClick(form.GridMA, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(form.GridMA->cell(13, 1), "8");
    EXPECT_EQ(form.GridMA->cell(14, 1), "9.5");
    EXPECT_EQ(form.GridMA->cell(13, 0), "14"); // the header row is never written

    form.GridMA->setCurrentCell(0, 2); // on the header row, paste goes to the time row below it
    QTest::keyClick(form.GridMA, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(form.GridMA->cell(2, 1), "8");
    EXPECT_EQ(form.GridMA->cell(2, 0), "3");

    form.Load->trigger();
    clickStart();
    form.GridTW->setFocus();
    form.GridTW->setRangeSelected(QTableWidgetSelectionRange(1, 1, 2, 2), true);
    QTest::keyClick(form.GridTW, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "270\t240\n780\t570");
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
        form.Load->trigger();
        if (c.text.size() > 1000) { // the long ones arrive as a user would bring them: pasted
            QApplication::clipboard()->setText(c.text);
            form.GridAM->setFocus();
            form.GridAM->setCurrentCell(1, 0);
            QTest::keyClick(form.GridAM, Qt::Key_V, Qt::ControlModifier);
        } else {
            form.GridAM->setCell(0, 1, c.text);
        }
        ASSERT_EQ(form.GridAM->cell(0, 1), c.text);

        MessageCatcher message;
        clickStart();
        EXPECT_EQ(message.seen, !c.accepted);
        EXPECT_EQ(form.GridTW->cell(1, 0), c.accepted ? "1" : " ");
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
    EXPECT_NE(form.GridRez->cell(0, 15), " ");
    EXPECT_TRUE(form.LabeledEdit->text().endsWith(QString::fromUtf8(" часа(ов)")));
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
