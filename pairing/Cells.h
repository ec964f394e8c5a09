#pragma once

#include <string>
#include <string_view>

namespace pairing {

// The text every cell holds when it is to look empty. The Start run reads it as a missing entry.
inline const std::string BlankCell = " ";

// A table of text cells addressed column first, both counted from 0, like the window's grids.
// Reads outside the table give an empty text and writes outside it are dropped, so no stage
// can reach past a grid whatever the flight count.
class TextGrid {
public:
    virtual ~TextGrid() = default;
    virtual int colCount() const = 0;
    virtual int rowCount() const = 0;
    virtual std::string cell(int col, int row) const = 0;
    virtual void setCell(int col, int row, std::string_view text) = 0;

    bool contains(int col, int row) const
    {
        return col >= 0 && row >= 0 && col < colCount() && row < rowCount();
    }
};

// A one-line text field: the flight count and the total line.
class TextField {
public:
    virtual ~TextField() = default;
    virtual std::string text() const = 0;
    virtual void setText(const std::string& text) = 0;
};

} // namespace pairing
