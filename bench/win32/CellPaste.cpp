// The Windows window's paste of 64 KB into a timetable cell, from the paste until the window has
// painted, over 200 distinct texts (a value of random digits with no separator, which the cell
// cuts to 64 characters); beside it the floor: the same paste of a text the cell holds whole,
// 64 random digits, through the same clipboard, rule, undo step and repaint. All under the same
// Wine and X server, timed by the program itself as start_paint.exe times Start.
// Usage: cell_paste.exe (prints one line per measure).

#include "Mexico.h"
#include "Win32Clipboard.h"

#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int Texts = 200;

struct Figures {
    double median;
    double p95;
};

Figures figures(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[ms.size() * 95 / 100]};
}

std::vector<std::string> digitTexts(std::size_t length, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> digit('0', '9');
    std::vector<std::string> texts(Texts);
    for (std::string& text : texts)
        for (std::size_t i = 0; i < length; ++i)
            text += static_cast<char>(digit(random));
    return texts;
}

void drainMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Each text put on the clipboard, then pasted into the first cell and painted.
Figures pasteEach(HWND window, const std::vector<std::string>& texts)
{
    const HWND cell = GetDlgItem(window, TForm1::FirstCellId);
    SetFocus(cell);
    std::vector<double> ms;
    for (const std::string& text : texts) {
        win32::setClipboardText(window, text);
        drainMessages();
        const auto begun = Clock::now();
        SendMessageW(cell, WM_PASTE, 0, 0);
        RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begun).count());
    }
    return figures(ms);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_UPDOWN_CLASS | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    TForm1 form;
    const HWND window = form.create(instance, SW_SHOWNOACTIVATE);
    // The floor before and after, so that neither measure has the warmer caches alone.
    const std::vector<std::string> short64 = digitTexts(64, 1);
    const std::vector<std::string> long64k = digitTexts(64 * 1024, 2);
    const Figures floor = pasteEach(window, short64);
    const Figures paste = pasteEach(window, long64k);
    const Figures floorAgain = pasteEach(window, short64);
    std::printf("paste of 64 characters   median %6.2f ms  p95 %6.2f ms  (again after: median %6.2f ms)\n",
                floor.median, floor.p95, floorAgain.median);
    std::printf("paste of 64 KB           median %6.2f ms  p95 %6.2f ms  (%.1fx the floor's median)\n", paste.median,
                paste.p95, paste.median / std::max(floor.median, floorAgain.median));
    DestroyWindow(window);
    return 0;
}
