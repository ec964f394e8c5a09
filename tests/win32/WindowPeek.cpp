// Prints what a running window shows, for the scripts that drive the Windows window under Wine:
// on the desktop named by the first argument (Wine's "explorer /desktop=NAME"), one line for the
// top-level window whose title is exactly the second argument (class name optional as the third,
// "#32770" for a message box), then one per child window, in the order
// the system keeps them:
//   class <TAB> control id <TAB> left,top,right,bottom in the top-level's client area
//   <TAB> 1 for the control with the keyboard focus, else 0 <TAB> its text (at most 300 UTF-16
//   units, asked with WM_GETTEXT, which the system carries across processes; for a status bar,
//   its first part)
// The top-level's own line gives its client area on the screen, for clicks. Output is UTF-8.
// Exit status 1 when no such window exists.
// Usage: window_peek.exe desktop title [class]

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

HWND focused = nullptr;
HWND top = nullptr;

std::string utf8(const std::wstring& text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
    return bytes;
}

std::wstring textOf(HWND window)
{
    wchar_t text[301]{};
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, 301, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, &copied);
    std::wstring shown(text, std::min<DWORD_PTR>(copied, 300)); // some controls leave no terminator
    for (wchar_t& c : shown)
        if (c == L'\n' || c == L'\r' || c == L'\t')
            c = L' ';
    return shown;
}

void print(HWND window, const RECT& place)
{
    wchar_t kind[64]{};
    GetClassNameW(window, kind, 64);
    std::printf("%s\t%d\t%ld,%ld,%ld,%ld\t%d\t%s\n", utf8(kind).c_str(), GetDlgCtrlID(window), place.left, place.top,
                place.right, place.bottom, window == focused ? 1 : 0, utf8(textOf(window)).c_str());
}

BOOL CALLBACK printChild(HWND child, LPARAM)
{
    RECT place{};
    GetWindowRect(child, &place);
    MapWindowPoints(nullptr, top, reinterpret_cast<POINT*>(&place), 2);
    print(child, place);
    return TRUE;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3)
        return 2;
    // Windows are found only on the thread's own desktop.
    if (HDESK desktop = OpenDesktopW(argv[1], 0, FALSE, GENERIC_ALL))
        SetThreadDesktop(desktop);
    top = FindWindowW(argc > 3 ? argv[3] : nullptr, argv[2]);
    if (!top)
        return 1;
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    if (GetGUIThreadInfo(GetWindowThreadProcessId(top, nullptr), &thread))
        focused = thread.hwndFocus;
    RECT client{};
    GetClientRect(top, &client);
    MapWindowPoints(top, nullptr, reinterpret_cast<POINT*>(&client), 2);
    print(top, client);
    EnumChildWindows(top, &printChild, 0);
    return 0;
}
