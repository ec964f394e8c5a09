#pragma once

#include "pairing/Cells.h"

#include <QTableWidget>

// A grid of text cells in the manner of a spreadsheet: its first `fixedRows` rows and
// `fixedCols` columns are grey header cells that belong to the grid (read and written like any
// cell) but cannot be edited or selected. Ctrl+C copies the selected cells as tab-separated
// text; where pasting is allowed, Ctrl+V fills the first editable row from the current column.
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
        bool pasteIntoRow;
    };

    StringGrid(const Layout& layout, QWidget* parent = nullptr);

    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString& text);

    // The cells as the Start run sees them.
    pairing::TextGrid& cells() { return cells_; }
    const pairing::TextGrid& cells() const { return cells_; }

    // Selects and focuses one cell, as after a failed run.
    void focusCell(int col, int row);

    void copySelection() const;
    void pasteRow(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    class Cells : public pairing::TextGrid {
    public:
        explicit Cells(StringGrid& grid) : grid_(grid) {}
        int colCount() const override { return grid_.columnCount(); }
        int rowCount() const override { return grid_.rowCount(); }
        std::string cell(int col, int row) const override;
        void setCell(int col, int row, std::string_view text) override;

    private:
        StringGrid& grid_;
    };

    bool isFixed(int col, int row) const;

    Layout layout_;
    Cells cells_{*this};
};
