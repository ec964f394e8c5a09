/*
 * Grids and text fields backed by plain strings, so that a run can read and write controls without
 * a window. A grid keeps its cells in one row-by-row vector sized once at construction; reads
 * outside it give an empty string and writes outside it are dropped.
 */
#pragma once

#include "Cells.h"

#include <string>
#include <vector>

namespace pairing {

// Cells kept in memory, for the command line and the tests.
class MemoryGrid : public TextGrid {
public:
    MemoryGrid(int cols, int rows) : cols_(cols), rows_(rows), cells_(std::size_t(cols) * rows) {}

    int colCount() const override { return cols_; }
    int rowCount() const override { return rows_; }
    std::string cell(int col, int row) const override
    {
        return contains(col, row) ? cells_[index(col, row)] : std::string();
    }
    void setCell(int col, int row, std::string_view text) override
    {
        if (col >= 0 && row >= 0 && col < cols_ && row < rows_)
            cells_[index(col, row)] = text;
    }

private:
    // Does no bounds check itself, so both callers test first. With 16 columns, column 3 of row 1
    // is at 1 * 16 + 3 = 19.
    std::size_t index(int col, int row) const { return std::size_t(row) * cols_ + col; }

    int cols_;
    int rows_;
    std::vector<std::string> cells_;
};

class MemoryField : public TextField {
public:
    explicit MemoryField(std::string text = {}) : text_(std::move(text)) {}
    std::string text() const override { return text_; }
    void setText(const std::string& text) override { text_ = text; }

private:
    std::string text_;
};

} // namespace pairing
