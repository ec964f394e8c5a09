#include "CellTips.h"

#include "Subclass.h"
#include "Win32Cells.h"

#include <commctrl.h>

namespace win32 {
namespace {

constexpr UINT_PTR CellTipsId = 3;

} // namespace

CellTips::~CellTips()
{
    if (list_)
        unsubclass(list_, &CellTips::listProc, CellTipsId);
    if (tip_)
        DestroyWindow(tip_);
}

void CellTips::attach(HWND list, Notes notes, int width)
{
    list_ = list;
    notes_ = std::move(notes);
    width_ = width;
    subclass(list, &CellTips::listProc, CellTipsId, reinterpret_cast<DWORD_PTR>(this));
}

void CellTips::makeTip()
{
    const HWND list = list_;
    tip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, GetParent(list), nullptr, nullptr, nullptr);
    // One tool over the whole list, which asks for its text (TTN_GETDISPINFO) whenever it shows.
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    // No TTF_SUBCLASS: the list's mouse messages are relayed to it from listProc, which is in the
    // list's chain already.
    tool.uFlags = 0;
    tool.hwnd = list;
    tool.uId = 1;
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    GetClientRect(list, &tool.rect);
    SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    SendMessageW(tip_, TTM_SETMAXTIPWIDTH, 0, width_);
}

void CellTips::setWidth(int width)
{
    width_ = width;
    if (tip_)
        SendMessageW(tip_, TTM_SETMAXTIPWIDTH, 0, width);
}

LRESULT CALLBACK CellTips::listProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data)
{
    auto* tips = reinterpret_cast<CellTips*>(data);
    if (message >= WM_MOUSEFIRST && message <= WM_MBUTTONDBLCLK) { // the messages a tooltip takes
        // The tooltip is made when the mouse first comes, not at start-up.
        if (!tips->tip_ && message == WM_MOUSEMOVE)
            tips->makeTip();
        if (tips->tip_) {
            MSG relayed{list, message, wParam, lParam, static_cast<DWORD>(GetMessageTime()), {}};
            relayed.pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            ClientToScreen(list, &relayed.pt);
            SendMessageW(tips->tip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
        }
    }
    switch (message) {
    case WM_MOUSEMOVE: {
        // Another cell: the tooltip shown goes, and the next one asks for that cell's text.
        LVHITTESTINFO hit{};
        hit.pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        const bool onCell = SendMessageW(list, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)) >= 0;
        const int item = onCell ? hit.iItem : -1;
        const int subItem = onCell ? hit.iSubItem : -1;
        if (item != tips->item_ || subItem != tips->subItem_) {
            tips->item_ = item;
            tips->subItem_ = subItem;
            SendMessageW(tips->tip_, TTM_POP, 0, 0);
        }
        break;
    }
    case WM_SIZE: {
        if (!tips->tip_)
            break;
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.hwnd = list;
        tool.uId = 1;
        GetClientRect(list, &tool.rect);
        SendMessageW(tips->tip_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
        break;
    }
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->hwndFrom == tips->tip_ && header->code == TTN_GETDISPINFOW) {
            auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
            tips->shown_ = tips->item_ >= 0 ? wide(tips->notes_(tips->item_, tips->subItem_)) : std::wstring();
            info->lpszText = tips->shown_.data(); // empty: no tooltip
            return 0;
        }
        break;
    }
    case WM_NCDESTROY:
        unsubclass(list, &CellTips::listProc, CellTipsId);
        tips->list_ = nullptr;
        break;
    }
    return passOn(list, message, wParam, lParam);
}

} // namespace win32
