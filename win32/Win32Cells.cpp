/*
 * Carries text between the program's UTF-8 strings and UTF-16 Win32 controls, and gives two kinds
 * of control a common cell interface by column and row. The edit-box grid keeps no text of its
 * own: each read or write goes to the control. The list-view grid keeps its item texts in memory
 * and hands them out when the list asks, while its header texts live in the list itself. Both
 * grids answer a cell outside their bounds with an empty string and ignore a write to it.
 */
#include "Win32Cells.h"

#include "windowlogic/CellText.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

namespace win32 {

std::wstring wide(std::string_view text)
{
    if (text.empty())
        return {};
    // The first call only measures. As the length is passed explicitly, the size counts no
    // terminator, so the string ends up exactly as long as its text: the two bytes of "é" give a
    // size of 1.
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring result(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size);
    return result;
}

std::string narrow(std::wstring_view text)
{
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size, nullptr, nullptr);
    return result;
}

std::string controlText(HWND control)
{
    const int length = GetWindowTextLengthW(control);
    // One unit more than the length, as GetWindowTextW also writes a terminator; the resize below
    // then cuts the string to the units really copied.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int read = GetWindowTextW(control, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(read));
    return narrow(text);
}

void setControlText(HWND control, std::string_view text)
{
    SetWindowTextW(control, wide(text).c_str());
}

SIZE controlTextSize(HWND control, HFONT font)
{
    const std::wstring text = wide(controlText(control));
    HDC context = GetDC(control);
    const HGDIOBJ previous = SelectObject(context, font);
    SIZE size{};
    GetTextExtentPoint32W(context, text.c_str(), static_cast<int>(text.size()), &size);
    // The caller's font must be out of the context before the context is released.
    SelectObject(context, previous);
    ReleaseDC(control, context);
    return size;
}

std::string TimetableRowGrid::cell(int col, int row) const
{
    if (!contains(col, row))
        return {};
    if (row == 0)
        return controlText(headers[static_cast<std::size_t>(col)]);
    return windowlogic::editedCell(controlText(cells[static_cast<std::size_t>(col)]));
}

void TimetableRowGrid::setCell(int col, int row, std::string_view text)
{
    if (contains(col, row))
        setControlText(row == 0 ? headers[static_cast<std::size_t>(col)] : cells[static_cast<std::size_t>(col)], text);
}

// Item texts lie row after row without the header: 3 columns and 3 rows give 6 strings, and column
// 2 of row 2 is at (2 - 1) * 3 + 2 = 5, the last.
ListViewGrid::ListViewGrid(HWND list, int columns, int rows, int columnWidth)
    : list_(list), columns_(columns), rows_(rows), items_(static_cast<std::size_t>((rows - 1) * columns))
{
    for (int col = 0; col < columns; ++col) {
        LVCOLUMNW column{};
        column.mask = LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        column.cx = columnWidth;
        column.pszText = const_cast<wchar_t*>(L"");
        column.iSubItem = col;
        SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(&column));
    }
    SendMessageW(list, LVM_SETITEMCOUNT, static_cast<WPARAM>(rows - 1), 0);
}

std::string ListViewGrid::cell(int col, int row) const
{
    if (!contains(col, row))
        return {};
    if (row > 0)
        return narrow(item(col, row));
    std::vector<wchar_t> buffer(256, L'\0');
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT;
    column.pszText = buffer.data();
    column.cchTextMax = static_cast<int>(buffer.size());
    SendMessageW(list_, LVM_GETCOLUMNW, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(&column));
    return narrow(buffer.data());
}

void ListViewGrid::setCell(int col, int row, std::string_view text)
{
    if (!contains(col, row))
        return;
    std::wstring value = wide(text);
    if (row == 0) {
        // The header redraws on every change: only a new text is given to it.
        if (narrow(value) == cell(col, 0))
            return;
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT;
        column.pszText = value.data();
        SendMessageW(list_, LVM_SETCOLUMNW, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(&column));
        return;
    }
    if (item(col, row) == value)
        return;
    item(col, row) = std::move(value);
    // List items count from 0 and leave the header out, so grid row 1 is item 0. During an update
    // the text is only stored, and endUpdate() has the whole list repainted.
    if (!updating_)
        SendMessageW(list_, LVM_REDRAWITEMS, static_cast<WPARAM>(row - 1), static_cast<LPARAM>(row - 1));
}

void ListViewGrid::endUpdate()
{
    updating_ = false;
    InvalidateRect(list_, nullptr, TRUE);
}

void ListViewGrid::displayInfo(NMLVDISPINFOW& info) const
{
    const int row = info.item.iItem + 1;
    if (!(info.item.mask & LVIF_TEXT) || !contains(info.item.iSubItem, row) || row == 0 || info.item.cchTextMax <= 0)
        return;
    const std::wstring& text = item(info.item.iSubItem, row);
    // cchTextMax includes the terminator: with room for 4, a text of 5 units is cut to 3 and the
    // zero goes to index 3.
    const std::size_t length = std::min<std::size_t>(text.size(), static_cast<std::size_t>(info.item.cchTextMax - 1));
    std::copy_n(text.data(), length, info.item.pszText);
    info.item.pszText[length] = L'\0';
}

} // namespace win32
