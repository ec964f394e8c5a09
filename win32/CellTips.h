#pragma once

// Tooltips on the cells of a result list (the matrix, the pairs): the cell under the mouse
// explains itself in a tooltip of its own text, wrapped, as the Linux window's result grids do.

#include <windows.h>

#include <functional>
#include <string>

namespace win32 {

// The tooltips' wrapping width at 96 DPI, the Linux window's.
inline constexpr int CellTipWidth = 400;

class CellTips {
public:
    // The note of the list's item `item`, subitem `subItem` (UTF-8); empty: no tooltip there.
    using Notes = std::function<std::string(int item, int subItem)>;

    CellTips() = default;
    CellTips(const CellTips&) = delete;
    CellTips& operator=(const CellTips&) = delete;
    ~CellTips();

    // Gives the list view `list` (report view) its tooltips, wrapped at `width` pixels.
    // Precondition: called once, with a list of this thread that outlives this object's use.
    void attach(HWND list, Notes notes, int width);
    // Wraps at `width` pixels from now on (after a change of DPI).
    void setWidth(int width);

private:
    // Makes the tooltip, one tool over the whole list.
    void makeTip();
    static LRESULT CALLBACK listProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data);

    HWND list_ = nullptr;
    HWND tip_ = nullptr;
    Notes notes_;
    int width_ = 0;
    int item_ = -1; // the cell the tooltip is about
    int subItem_ = -1;
    std::wstring shown_;
};

} // namespace win32
