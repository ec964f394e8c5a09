// The Windows program's entry: the common controls, then the window until it closes.

#include "Mexico.h"

#include <commctrl.h>
#include <cstdlib>

#include <exception>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show)
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_UPDOWN_CLASS | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    try {
        // A timetable file named on the command line (as Explorer's "Open with" does) opens.
        // The C runtime's arguments, split by the rules of CommandLineToArgvW.
        const std::wstring file = __argc > 1 && __wargv ? __wargv[1] : L"";
        TForm1 Form1;
        return Form1.run(instance, show, file);
    } catch (const std::exception& error) {
        // What escapes start-up gets the standard error report, and the program ends.
        MessageBoxW(nullptr, win32::wide(error.what()).c_str(), L"Mexico", MB_OK | MB_ICONERROR);
    }
    return 1;
}
