#include "CellKeys.h"

#include "Subclass.h"

#include <commctrl.h>

#include <string>

namespace win32 {
namespace {

constexpr UINT_PTR CellKeysId = 1;

// A cell's state while it has the focus: whether F2, typing or a second click began an edit,
// whether it was clicked since it took the focus, and the text the edit began with, for Escape.
struct CellEdit {
    bool editing = false;
    bool clicked = false;
    std::wstring before;
};

std::wstring textOf(HWND cell)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(cell)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(cell, text.data(), static_cast<int>(text.size()))));
    return text;
}

void tellWindow(HWND cell, CellNotification what)
{
    SendMessageW(GetParent(cell), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(cell), what), reinterpret_cast<LPARAM>(cell));
}

LRESULT CALLBACK cellProc(HWND cell, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data)
{
    auto* edit = reinterpret_cast<CellEdit*>(data);
    switch (message) {
    case WM_GETDLGCODE:
        // Enter and Escape belong to the cell, not to the dialog navigation around it.
        if (lParam && reinterpret_cast<const MSG*>(lParam)->message == WM_KEYDOWN &&
            (reinterpret_cast<const MSG*>(lParam)->wParam == VK_RETURN ||
             reinterpret_cast<const MSG*>(lParam)->wParam == VK_ESCAPE))
            return DLGC_WANTMESSAGE | passOn(cell, message, wParam, lParam);
        break;
    case WM_LBUTTONDOWN:
        // A first click selects the cell's text, whether or not the cell had the focus; a
        // second places the caret and edits in place, as in a spreadsheet.
        if (!edit->editing && !edit->clicked) {
            if (GetFocus() != cell)
                SetFocus(cell);
            SendMessageW(cell, EM_SETSEL, 0, -1);
            edit->clicked = true;
            return 0;
        }
        edit->editing = true;
        break;
    case WM_LBUTTONDBLCLK:
        // Two quick clicks place the caret too, rather than select a word.
        if (!edit->editing) {
            edit->editing = true;
            return passOn(cell, WM_LBUTTONDOWN, wParam, lParam);
        }
        break;
    case WM_SETFOCUS:
        edit->editing = false;
        edit->clicked = false;
        edit->before = textOf(cell);
        SendMessageW(cell, EM_SETSEL, 0, -1);
        break;
    case WM_KILLFOCUS: {
        const LRESULT result = passOn(cell, message, wParam, lParam);
        // A cell left shows the start of its text, not the end its caret was at.
        SendMessageW(cell, EM_SETSEL, 0, 0);
        SendMessageW(cell, EM_SCROLLCARET, 0, 0);
        return result;
    }
    case WM_CHAR:
        if (wParam == L'\r' || wParam == 0x1B)
            return 0; // no beep for the keys handled below
        // Text typed or erased begins an edit; the control characters of Ctrl+C and the like
        // do not.
        if (wParam >= 0x20 || wParam == L'\b')
            edit->editing = true;
        break;
    case WM_KEYDOWN: {
        DWORD start = 0, end = 0;
        SendMessageW(cell, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        const DWORD length = static_cast<DWORD>(GetWindowTextLengthW(cell));
        switch (wParam) {
        case VK_F2:
            edit->editing = true;
            SendMessageW(cell, EM_SETSEL, length, length);
            return 0;
        case VK_RETURN:
            edit->editing = false;
            edit->before = textOf(cell);
            SendMessageW(cell, EM_SETSEL, 0, -1);
            tellWindow(cell, CellCommitted);
            return 0;
        case VK_ESCAPE:
            if (edit->editing) {
                SetWindowTextW(cell, edit->before.c_str());
                edit->editing = false;
            }
            SendMessageW(cell, EM_SETSEL, 0, -1);
            return 0;
        case VK_LEFT:
            if (!edit->editing || (start == 0 && end == 0)) {
                tellWindow(cell, CellPrevious);
                return 0;
            }
            break;
        case VK_RIGHT:
            if (!edit->editing || (start == length && end == length)) {
                tellWindow(cell, CellNext);
                return 0;
            }
            break;
        }
        break;
    }
    case WM_PASTE:
        tellWindow(cell, CellPasted);
        return 0;
    case WM_NCDESTROY:
        unsubclass(cell, &cellProc, CellKeysId);
        delete edit;
        break;
    }
    return passOn(cell, message, wParam, lParam);
}

} // namespace

void attachCellKeys(HWND cell)
{
    subclass(cell, &cellProc, CellKeysId, reinterpret_cast<DWORD_PTR>(new CellEdit));
}

} // namespace win32
