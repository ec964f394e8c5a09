/*
 * Opens a fresh form for each test and drives it through its own widgets. A test fills the
 * timetables with setTimetable, runs them with clickStart, and reads a grid back with shown, whose
 * rows compare directly with what qTexts makes of the expected ones. Grid coordinates go column
 * first, then row, with row 0 holding the headers. A MessageCatcher has to exist before the call
 * that opens a modal box, because that call returns only once the box is answered.
 */
#pragma once

// What every window test shares: the window, its controls found by name, and helpers.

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
#include <QProgressDialog>
#include <QProcess>
#include <QTimer>
#include <QListWidget>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolTip>

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <memory>

// Readable failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace windowtest {

using Texts = std::vector<std::vector<QString>>;

inline QStringList qStrings(const std::vector<std::string>& texts)
{
    QStringList out;
    for (const std::string& text : texts)
        out << QString::fromStdString(text);
    return out;
}

inline Texts qTexts(const expected::Texts& rows)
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
    // The first look is queued, not made here, so it runs inside the box's own event loop. After
    // it come up to 50 more, 10 ms apart: with no box in about half a second `seen` stays false.
    // `reply` must be a button the box offers.
    explicit MessageCatcher(QMessageBox::StandardButton reply = QMessageBox::Ok) : reply_(reply)
    {
        QTimer::singleShot(0, &context_, [this] { answer(50); });
    }

    bool seen = false;
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QAbstractButton*> buttons; // gone once the box is answered: count them, no more
    QStringList buttonTexts;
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
        // Everything is copied before the click below, which closes the box and lets its caller
        // destroy it.
        seen = true;
        caption = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = box->buttons();
        // Captions lose their mnemonic mark, "&Save" giving "Save"; text() returns a copy, so the
        // box keeps its own.
        for (const QAbstractButton* button : buttons)
            buttonTexts << button->text().remove('&');
        owner = box->parentWidget();
        box->button(reply_)->click();
    }

    QMessageBox::StandardButton reply_;
    QObject context_;
};

// Where a cell of a grid's body is on screen, scrolled into view; `row` counts the header row.
inline QPoint cellCentre(StringGrid* grid, int col, int row)
{
    // Only the row is shifted: column 0, row 1 is the model's index (0, 0).
    const QModelIndex index = grid->model()->index(row - 1, col);
    // Scrolling comes first, since visualRect answers in viewport coordinates that move with the
    // scroll bars.
    grid->scrollTo(index);
    return grid->visualRect(index).center();
}

class WindowTest : public ::testing::Test {
protected:
    // Declared first because members are initialised in order and the lookups below search it. A
    // name the window lacks leaves a null pointer.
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

    // Focus checks and key presses need an active window, so the wait ends before the test body
    // starts. EXPECT is used since ASSERT returns, which a constructor does not allow.
    WindowTest()
    {
        form.show();
        QApplication::setActiveWindow(&form);
        // An X server without a window manager (the accessibility run) never activates it.
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
        else
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    void clickStart() { QTest::mouseClick(BtnStart, Qt::LeftButton); }
    QLabel* statusLine() const { return form.findChild<QLabel*>("StatusLine"); }

    // Overwrites only the columns listed: {"5.5", "x"} sets columns 0 and 1 and keeps the rest,
    // and an empty list leaves its grid alone. The count is set separately and need not match the
    // lists.
    void setTimetable(const QString& count, const QStringList& ma, const QStringList& am)
    {
        EditKol->setText(count);
        for (int i = 0; i < ma.size(); ++i)
            GridMA->setCell(i, 1, ma[i]);
        for (int i = 0; i < am.size(); ++i)
            GridAM->setCell(i, 1, am[i]);
    }

    // The result is indexed [row][col], the reverse of cell(col, row); shown(GridMA, 6, 2)[1] is
    // the first six times.
    static Texts shown(const StringGrid* grid, int cols, int rows)
    {
        Texts out(rows);
        for (int row = 0; row < rows; ++row)
            for (int col = 0; col < cols; ++col)
                out[row].push_back(grid->cell(col, row));
        return out;
    }

    // Blank means exactly one space, so an empty string counts as filled. Pass 1 as `firstRow` to
    // skip the headers.
    static bool allBlank(const StringGrid* grid, int firstRow)
    {
        for (int col = 0; col < grid->cells().colCount(); ++col)
            for (int row = firstRow; row < grid->cells().rowCount(); ++row)
                if (grid->cell(col, row) != " ")
                    return false;
        return true;
    }
};

} // namespace windowtest
