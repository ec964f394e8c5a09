// The Windows program's entry: the common controls, then the window until it closes.

#include "Mexico.h"

#include <commctrl.h>
#include <shellapi.h>

#include <exception>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show)
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_UPDOWN_CLASS | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    try {
        // A timetable file named on the command line (as Explorer's "Open with" does) opens.
        int count = 0;
        LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
        const std::wstring file = arguments && count > 1 ? arguments[1] : L"";
        LocalFree(arguments);
        TForm1 Form1;
        return Form1.run(instance, show, file);
    } catch (const std::exception& error) {
        // What escapes start-up gets the standard error report, and the program ends.
        MessageBoxW(nullptr, win32::wide(error.what()).c_str(), L"Mexico", MB_OK | MB_ICONERROR);
    }
    return 1;
}
