#pragma once

#include "pairing/Cells.h"

#include "windowlogic/ChoicesSheet.h"
#include "windowlogic/PastedText.h"

#include <QTableWidget>

// A grid of text cells in the manner of a spreadsheet. Its first `fixedRows` rows and
// `fixedCols` columns are fixed: grey header cells that stay in view when the grid scrolls and
// never take the current cell or the selection, but are read and written like any cell. The
// grid addresses cells column first, fixed ones included (cell(col, row), as the Start run
// does); behind it the fixed row and column are the table's header sections.
//
// Keyboard and mouse: a click selects; typing replaces the cell's text and starts editing; F2,
// Enter or a double click edit in place; Escape cancels an edit; the arrows, Home/End and Page
// Up/Down move within the grid; Tab leaves it for the next control. With no editor open,
// Ctrl+C copies the selection as tab-separated text (blank cells as empty fields; a whole
// read-only grid with its header row and column) and, where the grid is editable, Ctrl+X
// cuts, Ctrl+V pastes into the time row from the current column and Delete blanks the
// selection. The same commands are on the context menu.
class StringGrid : public QTableWidget {
    Q_OBJECT

public:
    struct Layout {
        int cols;
        int rows;
        int fixedCols;
        int fixedRows;
        int colWidth;
        int rowHeight;
        bool editable;
        bool rangeSelection;
    };

    StringGrid(const Layout& layout, QWidget* parent = nullptr);

    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString& text);

    // The cells as the Start run sees them.
    pairing::TextGrid& cells() { return cells_; }
    const pairing::TextGrid& cells() const { return cells_; }

    // The current cell in grid coordinates; -1 when there is none.
    int currentGridColumn() const;
    int currentGridRow() const;
    // Makes a cell current and selects it alone; a fixed cell is refused.
    void setCurrentGridCell(int col, int row);
    // Selects the rectangle of cells between two corners, fixed cells left out.
    void selectGridRange(int left, int top, int right, int bottom);
    // Explains a body cell in its tooltip (wrapped to a readable width) and, when `marked`, marks
    // it as one of the chosen pairs: the pairs' fill, a frame that shows under any highlight,
    // and "выбранная пара" for a screen reader. All go with clearNotes.
    void setCellNote(int col, int row, const QString& note, bool marked);
    // What a screen reader hears of a marked cell; "выбранная пара" until set.
    void setMarkName(const QString& name) { markName_ = name; }

    // What a body cell at `cell` shows of `text` when the grid's view is `view`: the text where
    // it fits the part of the cell in view, else the text elided with "…" to that part, so a
    // number is never cut so that it reads as another ("1065" as "065"). O(length of text).
    struct ShownText {
        QRect area;
        QString text;
    };
    static ShownText shownText(const QString& text, const QRect& cell, const QRect& view, const QFontMetrics& metrics);
    void clearNotes();

    // A rule the user set on a body cell: pinned cells are framed in blue, forbidden ones
    // crossed out, and a screen reader is told which. Kept until set again or clearNotes.
    using CellRule = windowlogic::PairRule;
    void setCellRule(int col, int row, CellRule rule);
    CellRule cellRule(int col, int row) const;
    // Text shown over a body cell's own, in another colour and read out beside it (the price of
    // a pair); an empty text removes it. The cell's own text is kept. clearOverlays removes all.
    void setCellOverlay(int col, int row, const QString& text);
    void clearOverlays();
    // Widens each column to its widest overlay text, so that prices read whole; columns without
    // one go back to the grid's own width. O(cells).
    void fitColumnsToOverlays();

    // Commands of the cell under the cursor, added to the context menu after the grid's own and
    // working by their shortcuts while the grid has the focus.
    void addCellActions(const QList<QAction*>& actions);

    // Whether a cell editor is open.
    bool isEditing() const { return state() == QAbstractItemView::EditingState; }
    // Selects and focuses one cell, as after a failed run.
    void focusCell(int col, int row);

    void copySelection() const;
    // Editable grids only; each is one change, announced by `edited`.
    void cutSelection();
    void blankSelection();
    // Pastes by the timetables' rule (windowlogic/PastedText.h): one row into this grid from its
    // current column, or a block handed to the window.
    void paste(const QString& text);
    // Writes `values` (UTF-8) into `row` from `firstCol` on, up to the last column, without
    // announcing it; returns whether any cell changed.
    bool fillRow(int row, int firstCol, const std::vector<std::string>& values);

signals:
    // The user changed cells: typed, pasted, cut or blanked. Programmatic setCell is silent.
    void edited();
    // A paste of several rows, such as both timetables copied from a spreadsheet: the grid
    // leaves them to its window, which knows where each row goes.
    void blockPasted(const windowlogic::PastePlan& block);
    // A paste into one row left out values beyond the last column; `said` tells how many.
    void pasteLeftOut(const QString& said);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    class Cells : public pairing::TextGrid {
    public:
        explicit Cells(StringGrid& grid) : grid_(grid) {}
        int colCount() const override { return grid_.layout_.cols; }
        int rowCount() const override { return grid_.layout_.rows; }
        std::string cell(int col, int row) const override;
        void setCell(int col, int row, std::string_view text) override;

    private:
        StringGrid& grid_;
    };

    bool contains(int col, int row) const;
    // What a screen reader hears of a body cell: the overlay, when one is shown over the text, as
    // its name; beside it the mark, the rule and the text under the overlay.
    void describeCell(QTableWidgetItem* cellItem);
    void blankCells(const QList<QTableWidgetSelectionRange>& ranges);

    Layout layout_;
    QString corner_; // the cell where the fixed row and column meet
    Cells cells_{*this};
    QList<QAction*> cellActions_;
    QString markName_ = QString::fromStdString(windowlogic::chosenPairName(0));
};
