// The Windows window with its planner open, over 200 distinct fifteen-flight timetables, each
// entered as one edit (the cells written, the last one committed as Enter does), and the same
// edits with the planner closed, the floor of an edit in this window under this Wine:
//  - the window's thread per edit: the commit and its paint, and each message after it (the
//    planner's answers from the background among them) with the paint it leaves, the longest
//    of these stretches against a 60 Hz frame (16.7 ms);
//  - the what-if table filled from its answer and painted, beside its floor: a bare owner-data
//    list view of the same size, rows and columns refilled and repainted, with and without
//    its header repainted too;
//  - the smallest repaint, a label given a new text, as the start-up benchmark's floor.
// All in one process under the same Wine and X server. Google Benchmark has no MinGW build in
// Debian, so this program times by itself: medians and 95th percentiles.
// Usage: planner_edit.exe (prints one line per measure).

#include "CellKeys.h"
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
constexpr UINT WorkAnswer = WM_APP + 17; // the planner's answers from its workers

struct Figures {
    double median;
    double p95;
};

Figures figures(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[ms.size() * 95 / 100]};
}

double since(Clock::time_point begun)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - begun).count();
}

// Fifteen distinct departures each way on a five-minute grid, in hours with ".".
std::vector<std::vector<std::wstring>> fifteenFlightTimetables()
{
    std::mt19937 random(2027);
    std::vector<int> grid(24 * 12);
    for (std::size_t i = 0; i < grid.size(); ++i)
        grid[i] = static_cast<int>(i) * 5;
    std::vector<std::vector<std::wstring>> timetables;
    for (int t = 0; t < Timetables; ++t) {
        std::vector<std::wstring> cells;
        for (int way = 0; way < 2; ++way) {
            std::shuffle(grid.begin(), grid.end(), random);
            std::vector<int> minutes(grid.begin(), grid.begin() + 15);
            std::sort(minutes.begin(), minutes.end());
            for (int m : minutes) {
                wchar_t text[16];
                std::swprintf(text, 16, L"%.4f", m / 60.0);
                cells.push_back(text);
            }
        }
        timetables.push_back(cells);
    }
    return timetables;
}

HWND found = nullptr;
// The planner's what-if table: the list view with id 2 on a page of the planner.
HWND whatIfTable(HWND window)
{
    found = nullptr;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM) {
            wchar_t kind[64]{}, parent[64]{};
            GetClassNameW(child, kind, 64);
            GetClassNameW(GetParent(child), parent, 64);
            if (std::wstring(kind) == L"SysListView32" && GetDlgCtrlID(child) == 2 && std::wstring(parent) == L"MexicoPlannerPane") {
                found = child;
                return FALSE;
            }
            return TRUE;
        },
        0);
    return found;
}

struct EditFigures {
    Figures commit;   // the commit and its paint
    Figures longest;  // the longest stretch of the window's thread an edit gave it
    Figures table;    // the what-if answer handled and the table painted
};

EditFigures edits(HINSTANCE instance, bool plannerOpen, SIZE& tableSize)
{
    TForm1 form;
    const HWND window = form.create(instance, SW_SHOWNOACTIVATE);
    SetWindowTextW(GetDlgItem(window, TForm1::EditKolId), L"15");
    if (plannerOpen) {
        SendMessageW(window, WM_COMMAND, TForm1::PlannerId, 0);
        RECT client{};
        GetClientRect(whatIfTable(window), &client);
        tableSize = {client.right, client.bottom};
    } else {
        SetFocus(window); // off the cells: a caret's blinking would never leave the window quiet
    }
    std::vector<double> commits, longest, tables;
    // Pumps the window's messages, each timed with the paint it leaves, until none has come for
    // `quiet` ms; the longest stretch, and the what-if answer's (the first answer).
    const auto settle = [&](double quiet, double& longestStretch, double& whatIfAnswer) {
        auto lastMessage = Clock::now();
        bool answered = false;
        while (since(lastMessage) < quiet) {
            MSG message;
            if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
                continue;
            }
            const auto begun = Clock::now();
            TranslateMessage(&message);
            DispatchMessageW(&message);
            RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            const double ms = since(begun);
            longestStretch = std::max(longestStretch, ms);
            if (message.message == WorkAnswer && !answered) {
                whatIfAnswer = ms;
                answered = true;
            }
            lastMessage = Clock::now();
        }
    };
    double ignored = 0, ignoredAnswer = 0;
    settle(1000, ignored, ignoredAnswer);
    const HWND last = GetDlgItem(window, TForm1::FirstCellId + 29);
    for (const auto& cells : fifteenFlightTimetables()) {
        for (int i = 0; i < 29; ++i)
            SetWindowTextW(GetDlgItem(window, TForm1::FirstCellId + i), cells[static_cast<std::size_t>(i)].c_str());
        SetWindowTextW(last, cells[29].c_str());
        RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN); // the cells as typed, before the commit
        const auto begun = Clock::now();
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(TForm1::FirstCellId + 29, win32::CellCommitted), reinterpret_cast<LPARAM>(last));
        RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        const double commit = since(begun);
        double stretch = commit, whatIf = 0;
        settle(400, stretch, whatIf); // the day curves take longest: until the window is quiet
        commits.push_back(commit);
        longest.push_back(stretch);
        tables.push_back(whatIf);
    }
    DestroyWindow(window);
    return {figures(commits), figures(longest), figures(tables)};
}

// The floor of the what-if table: a bare owner-data list view of its size and shape (a label
// column and 27 narrow ones, 30 rows of short numbers, grid lines), refilled and repainted; and
// the same list with WS_CLIPCHILDREN, as the table has it, whose repaints spare its header.
std::vector<std::wstring> shownTexts;
LRESULT CALLBACK floorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == LVN_GETDISPINFOW) {
        auto& info = reinterpret_cast<NMLVDISPINFOW*>(lParam)->item;
        if (info.mask & LVIF_TEXT) {
            const std::wstring& text = shownTexts[static_cast<std::size_t>(info.iItem * 28 + info.iSubItem)];
            std::wcsncpy(info.pszText, text.c_str(), static_cast<std::size_t>(info.cchTextMax));
        }
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

Figures ownerDataListRefill(HINSTANCE instance, SIZE size, DWORD style)
{
    WNDCLASSW kind{};
    kind.lpfnWndProc = floorProc;
    kind.hInstance = instance;
    kind.lpszClassName = L"PlannerFloor";
    RegisterClassW(&kind); // the second time: registered already
    const HWND window = CreateWindowExW(0, L"PlannerFloor", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, size.cx + 40,
                                        size.cy + 60, nullptr, nullptr, instance, nullptr);
    const HWND list = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDATA | style,
                                      0, 0, size.cx, size.cy, window, nullptr, instance, nullptr);
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT,
                 LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    for (int col = 0; col < 28; ++col) {
        LVCOLUMNW column{};
        column.mask = LVCF_WIDTH | LVCF_TEXT;
        column.cx = col == 0 ? 150 : col < 3 ? 90 : 40;
        column.pszText = const_cast<wchar_t*>(L"+5");
        SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(&column));
    }
    shownTexts.assign(30 * 28, L"");
    std::vector<double> ms;
    for (int n = 0; n < Timetables; ++n) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        const auto begun = Clock::now();
        for (int cell = 0; cell < 30 * 28; ++cell)
            shownTexts[static_cast<std::size_t>(cell)] = std::to_wstring((n * 7 + cell) % 400 - 200);
        SendMessageW(list, LVM_SETITEMCOUNT, 30, LVSICF_NOSCROLL);
        InvalidateRect(list, nullptr, FALSE);
        RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        ms.push_back(since(begun));
    }
    DestroyWindow(window);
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
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        const auto begun = Clock::now();
        SetWindowTextW(label, (std::to_wstring(1000 + n) + L"=" + std::to_wstring(n) + L" часа(ов)").c_str());
        RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        ms.push_back(since(begun));
    }
    DestroyWindow(window);
    return figures(ms);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_UPDOWN_CLASS | ICC_STANDARD_CLASSES |
                                                       ICC_TAB_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    SIZE tableSize{};
    const Figures floor = minimalWindowRepaint(instance);
    const EditFigures closed = edits(instance, false, tableSize);
    const EditFigures open = edits(instance, true, tableSize);
    const Figures list = ownerDataListRefill(instance, tableSize, 0);
    const Figures clippedList = ownerDataListRefill(instance, tableSize, WS_CLIPCHILDREN);
    std::printf("minimal window repaint         median %6.2f ms  p95 %6.2f ms\n", floor.median, floor.p95);
    std::printf("planner closed: edit committed  median %6.2f ms  p95 %6.2f ms  (%.2f / %.2f of a 60 Hz frame)\n",
                closed.commit.median, closed.commit.p95, closed.commit.median / 16.7, closed.commit.p95 / 16.7);
    std::printf("planner closed: longest stretch median %6.2f ms  p95 %6.2f ms  (%.2f / %.2f of a 60 Hz frame)\n",
                closed.longest.median, closed.longest.p95, closed.longest.median / 16.7, closed.longest.p95 / 16.7);
    std::printf("edit committed and painted     median %6.2f ms  p95 %6.2f ms  (%.2f / %.2f of a 60 Hz frame)\n",
                open.commit.median, open.commit.p95, open.commit.median / 16.7, open.commit.p95 / 16.7);
    std::printf("longest stretch of an edit     median %6.2f ms  p95 %6.2f ms  (%.2f / %.2f of a 60 Hz frame; %.2fx / %.2fx the planner closed)\n",
                open.longest.median, open.longest.p95, open.longest.median / 16.7, open.longest.p95 / 16.7,
                open.longest.median / closed.longest.median, open.longest.p95 / closed.longest.p95);
    std::printf("bare owner-data list %ldx%ld  median %6.2f ms  p95 %6.2f ms  (refilled and repainted)\n", tableSize.cx,
                tableSize.cy, list.median, list.p95);
    std::printf("the same, header spared        median %6.2f ms  p95 %6.2f ms  (WS_CLIPCHILDREN)\n", clippedList.median,
                clippedList.p95);
    std::printf("what-if table filled, painted  median %6.2f ms  p95 %6.2f ms  (%.2fx / %.2fx the bare list)\n",
                open.table.median, open.table.p95, open.table.median / list.median, open.table.p95 / list.p95);
    return 0;
}
