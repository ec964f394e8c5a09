#include "Win32Cells.h"

#include <commctrl.h>

#include <vector>

namespace win32 {

std::wstring wide(std::string_view text)
{
    if (text.empty())
        return {};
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
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int read = GetWindowTextW(control, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(read));
    return narrow(text);
}

void setControlText(HWND control, std::string_view text)
{
    SetWindowTextW(control, wide(text).c_str());
}

std::string TimetableRowGrid::cell(int col, int row) const
{
    if (!contains(col, row))
        return {};
    return controlText(row == 0 ? headers[static_cast<std::size_t>(col)] : cells[static_cast<std::size_t>(col)]);
}

void TimetableRowGrid::setCell(int col, int row, std::string_view text)
{
    if (contains(col, row))
        setControlText(row == 0 ? headers[static_cast<std::size_t>(col)] : cells[static_cast<std::size_t>(col)], text);
}

ListViewGrid::ListViewGrid(HWND list, int columns, int rows, int columnWidth) : list_(list), columns_(columns), rows_(rows)
{
    for (int col = 0; col < columns; ++col) {
        LVCOLUMNW column{};
        column.mask = LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        column.cx = columnWidth;
        column.pszText = const_cast<wchar_t*>(L"");
        column.iSubItem = col;
        SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(&column));
    }
    for (int row = 1; row < rows; ++row) {
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = row - 1;
        item.pszText = const_cast<wchar_t*>(L"");
        SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
}

std::string ListViewGrid::cell(int col, int row) const
{
    if (!contains(col, row))
        return {};
    std::vector<wchar_t> buffer(256, L'\0');
    if (row == 0) {
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT;
        column.pszText = buffer.data();
        column.cchTextMax = static_cast<int>(buffer.size());
        SendMessageW(list_, LVM_GETCOLUMNW, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(&column));
    } else {
        LVITEMW item{};
        item.iSubItem = col;
        item.pszText = buffer.data();
        item.cchTextMax = static_cast<int>(buffer.size());
        SendMessageW(list_, LVM_GETITEMTEXTW, static_cast<WPARAM>(row - 1), reinterpret_cast<LPARAM>(&item));
    }
    return narrow(buffer.data());
}

void ListViewGrid::setCell(int col, int row, std::string_view text)
{
    if (!contains(col, row))
        return;
    std::wstring value = wide(text);
    if (row == 0) {
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT;
        column.pszText = value.data();
        SendMessageW(list_, LVM_SETCOLUMNW, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(&column));
    } else {
        LVITEMW item{};
        item.iSubItem = col;
        item.pszText = value.data();
        SendMessageW(list_, LVM_SETITEMTEXTW, static_cast<WPARAM>(row - 1), reinterpret_cast<LPARAM>(&item));
    }
}

} // namespace win32
