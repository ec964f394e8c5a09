#pragma once

// The run's view of the window's Win32 controls: text fields and grids whose cells are edit
// boxes or a list view's items, read and written as UTF-8 as the computation takes them.

#include "pairing/Cells.h"

#include <windows.h>
#include <commctrl.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace win32 {

// UTF-8 to UTF-16 and back; invalid sequences become U+FFFD.
std::wstring wide(std::string_view text);
std::string narrow(std::wstring_view text);

// A control's whole text, and replacing it.
std::string controlText(HWND control);
void setControlText(HWND control, std::string_view text);
// The width and height in pixels of a control's text on one line in `font`.
SIZE controlTextSize(HWND control, HFONT font);

// A one-line field: an edit box (the count, the total).
class EditField : public pairing::TextField {
public:
    explicit EditField(HWND edit = nullptr) : edit_(edit) {}
    std::string text() const override { return controlText(edit_); }
    void setText(const std::string& text) override { setControlText(edit_, text); }

private:
    HWND edit_;
};

// A timetable: row 0 the flights' headers (static texts), row 1 one edit box per flight, whose
// empty text reads as the blank cell.
class TimetableRowGrid : public pairing::TextGrid {
public:
    static constexpr int Columns = 15;
    std::array<HWND, Columns> headers{};
    std::array<HWND, Columns> cells{};

    int colCount() const override { return Columns; }
    int rowCount() const override { return 2; }
    std::string cell(int col, int row) const override;
    void setCell(int col, int row, std::string_view text) override;
};

// A list view in report view whose items the program keeps (LVS_OWNERDATA): row 0 is its
// header, rows 1.. its items, column 0 the items' own text and the others their subitems. The
// list asks for the text it shows through LVN_GETDISPINFO, which its window passes to
// displayInfo(); setting a cell is then only a store and an invalidation, not a message per
// cell that the list has to keep.
class ListViewGrid : public pairing::TextGrid {
public:
    ListViewGrid() = default;
    // Gives `list`, made with LVS_OWNERDATA, `columns` columns `columnWidth` pixels wide and
    // `rows` - 1 empty items.
    ListViewGrid(HWND list, int columns, int rows, int columnWidth);

    int colCount() const override { return columns_; }
    int rowCount() const override { return rows_; }
    std::string cell(int col, int row) const override;
    void setCell(int col, int row, std::string_view text) override;
    HWND handle() const { return list_; }

    // Between these, cells are set without redrawing; endUpdate() redraws the list once.
    void beginUpdate() { updating_ = true; }
    void endUpdate();
    // Answers the list's LVN_GETDISPINFOW for one of its items.
    void displayInfo(NMLVDISPINFOW& info) const;

private:
    std::wstring& item(int col, int row) { return items_[static_cast<std::size_t>((row - 1) * columns_ + col)]; }
    const std::wstring& item(int col, int row) const
    {
        return items_[static_cast<std::size_t>((row - 1) * columns_ + col)];
    }

    HWND list_ = nullptr;
    int columns_ = 0;
    int rows_ = 0;
    std::vector<std::wstring> items_; // rows 1.., a row after another
    bool updating_ = false;
};

} // namespace win32
