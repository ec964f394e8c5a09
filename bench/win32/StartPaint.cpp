// The Windows window's Start at fifteen flights, from the click until the window has painted the
// results, over 200 distinct timetables; beside it the floor: a window of a button and a label,
// the label given a new text on the click and painted, and a list view of the matrix's size given
// new texts and painted. All under the same Wine and X server.
// Google Benchmark has no MinGW build in Debian, so this program times by itself, with the
// same measure as the Linux window's benchmark: medians and 95th percentiles of single clicks.
// Usage: start_paint.exe (prints one line per measure).

#include "Mexico.h"

#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cwchar>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int Timetables = 200;

struct Figures {
    double median;
    double p95;
};

Figures figures(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[ms.size() * 95 / 100]};
}

// Minutes as hours with four decimals and ".", the separator of Wine's default locale.
std::wstring hours(int minutes)
{
    wchar_t text[16];
    std::swprintf(text, 16, L"%.4f", minutes / 60.0);
    return text;
}

// Fifteen random departures each way, on a five-minute grid within the day, in hours.
std::vector<std::pair<std::vector<std::wstring>, std::vector<std::wstring>>> fifteenFlightTimetables()
{
    std::mt19937 random(2026);
    std::uniform_int_distribution<int> fiveMinutes(0, 24 * 12 - 1);
    std::vector<std::pair<std::vector<std::wstring>, std::vector<std::wstring>>> timetables;
    for (int t = 0; t < Timetables; ++t) {
        std::vector<int> ma(15), am(15);
        for (int i = 0; i < 15; ++i) {
            ma[static_cast<std::size_t>(i)] = fiveMinutes(random) * 5;
            am[static_cast<std::size_t>(i)] = fiveMinutes(random) * 5;
        }
        std::sort(ma.begin(), ma.end());
        std::sort(am.begin(), am.end());
        std::vector<std::wstring> maHours, amHours;
        for (int i = 0; i < 15; ++i) {
            maHours.push_back(hours(ma[static_cast<std::size_t>(i)]));
            amHours.push_back(hours(am[static_cast<std::size_t>(i)]));
        }
        timetables.emplace_back(maHours, amHours);
    }
    return timetables;
}

void drainMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// A click, then the window's pending paint done at once, as the next frame would.
double clickAndPaint(HWND button, HWND window)
{
    const auto begun = Clock::now();
    SendMessageW(button, BM_CLICK, 0, 0);
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    return std::chrono::duration<double, std::milli>(Clock::now() - begun).count();
}

Figures startAtFifteenFlights(HINSTANCE instance)
{
    TForm1 form;
    const HWND window = form.create(instance, SW_SHOWNOACTIVATE);
    SetWindowTextW(GetDlgItem(window, TForm1::EditKolId), L"15");
    const HWND start = GetDlgItem(window, TForm1::BtnStartId);
    std::vector<double> ms;
    for (const auto& [ma, am] : fifteenFlightTimetables()) {
        for (int i = 0; i < 15; ++i) {
            SetWindowTextW(GetDlgItem(window, TForm1::FirstCellId + i), ma[static_cast<std::size_t>(i)].c_str());
            SetWindowTextW(GetDlgItem(window, TForm1::FirstCellId + 15 + i), am[static_cast<std::size_t>(i)].c_str());
        }
        RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        drainMessages();
        ms.push_back(clickAndPaint(start, window));
    }
    DestroyWindow(window);
    drainMessages();
    return figures(ms);
}

Figures minimalWindowRepaint(HINSTANCE instance)
{
    const HWND window = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 120, nullptr,
                                        nullptr, instance, nullptr);
    const HWND label = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 8, 40, 250, 20, window, nullptr,
                                       instance, nullptr);
    std::vector<double> ms;
    for (int n = 0; n < Timetables; ++n) {
        drainMessages();
        const auto begun = Clock::now();
        SetWindowTextW(label, (std::to_wstring(1000 + n) + L"=" + std::to_wstring(n) + L" часа(ов)").c_str());
        RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begun).count());
    }
    DestroyWindow(window);
    return figures(ms);
}

// A second floor: the common controls' own list view, as large as the matrix (sixteen columns,
// fifteen rows of numbers, grid lines), given new texts and painted; the part of Start's time
// that is the list view's alone.
Figures listViewRepaint(HINSTANCE instance)
{
    const HWND window = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 220, nullptr,
                                        nullptr, instance, nullptr);
    const HWND list = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 337,
                                      161, window, nullptr, instance, nullptr);
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_GRIDLINES, LVS_EX_GRIDLINES);
    for (int col = 0; col < 16; ++col) {
        LVCOLUMNW column{};
        column.mask = LVCF_WIDTH | LVCF_TEXT;
        column.cx = 30;
        column.pszText = const_cast<wchar_t*>(L"");
        SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(&column));
    }
    for (int row = 0; row < 15; ++row) {
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = row;
        item.pszText = const_cast<wchar_t*>(L"");
        SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    std::vector<double> ms;
    for (int n = 0; n < Timetables; ++n) {
        drainMessages();
        const auto begun = Clock::now();
        SendMessageW(list, WM_SETREDRAW, FALSE, 0);
        for (int row = 0; row < 15; ++row)
            for (int col = 0; col < 16; ++col) {
                std::wstring text = std::to_wstring((n * 7 + row * 16 + col) % 1440);
                LVITEMW item{};
                item.iSubItem = col;
                item.pszText = text.data();
                SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
            }
        SendMessageW(list, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(list, nullptr, TRUE);
        RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begun).count());
    }
    DestroyWindow(window);
    return figures(ms);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_UPDOWN_CLASS | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    const Figures floor = minimalWindowRepaint(instance);
    const Figures list = listViewRepaint(instance);
    const Figures start = startAtFifteenFlights(instance);
    std::printf("minimal window repaint   median %6.2f ms  p95 %6.2f ms\n", floor.median, floor.p95);
    std::printf("matrix-sized list view   median %6.2f ms  p95 %6.2f ms  (new texts and a repaint)\n", list.median,
                list.p95);
    std::printf("Start at 15 flights      median %6.2f ms  p95 %6.2f ms  (%.1fx the floor's median; a 60 Hz frame is 16.7 ms)\n",
                start.median, start.p95, start.median / floor.median);
    return 0;
}
