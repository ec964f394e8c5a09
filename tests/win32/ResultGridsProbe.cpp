// The Windows window's result grids and cells under a user's mouse and keys (SendInput), read
// from another process. After Start on the default timetable:
//  - a matrix cell and a row of the pairs explain their crew in a tooltip, the whole wait in it;
//  - Edit → Copy, the context menu from the keyboard and from a right click copy a grid whole;
//  - with the planner open, a cell of its what-if table explains itself in a tooltip, in the
//    words of the planner's sheet, and Edit → Copy there copies the sheet's table whole; the
//    rows of that cell's column are painted on their difference's grounds, as on the screen;
//  - a cell typed past its width and left shows the start of its text.
// Usage (inside a Wine desktop): result_grids_probe.exe mexico.exe

#include "PlannerProbe.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

using namespace probe;

// The result lists, in the order the window makes them.
HWND list(const Window& window, int which)
{
    HWND found = nullptr;
    for (int i = 0; i <= which; ++i)
        found = FindWindowExW(window.handle(), found, L"SysListView32", nullptr);
    return found;
}

// The centre of the first row's cell in column `column` of `list`, on the screen.
POINT cellCentre(HWND list, int column)
{
    RECT header{};
    GetWindowRect(reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0)), &header);
    POINT origin{0, 0};
    ClientToScreen(list, &origin);
    int left = 0;
    for (int col = 0; col < column; ++col)
        left += static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, col, 0));
    left -= GetScrollPos(list, SB_HORZ); // a report view scrolls by pixels
    const int width = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, column, 0));
    return {origin.x + left + width / 2, header.bottom + 6};
}

void send(INPUT input)
{
    SendInput(1, &input, sizeof input);
    Sleep(30);
}

void mouse(POINT at, DWORD buttons = 0)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(at.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = MulDiv(at.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | buttons;
    send(input);
}

void click(POINT at, bool right = false)
{
    mouse(at);
    mouse(at, right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN);
    mouse(at, right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP);
    Sleep(200);
}

void key(WORD code, bool up)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = code;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    send(input);
}

// Presses `keys` together (the first ones held as modifiers), then lets them go.
void press(std::initializer_list<WORD> keys)
{
    for (WORD code : keys)
        key(code, false);
    for (auto code = keys.end(); code != keys.begin();)
        key(*--code, true);
    Sleep(200);
}

void type(const std::wstring& text)
{
    for (wchar_t character : text)
        for (bool up : {false, true}) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wScan = character;
            input.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
            send(input);
        }
}

std::wstring clipboard()
{
    std::wstring text;
    if (!OpenClipboard(nullptr))
        return text;
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* characters = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = characters;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

void emptyClipboard()
{
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
}

// The text of the window's tooltip once one shows, or empty.
std::wstring tooltipText(const Window& window)
{
    std::wstring text;
    waitUntil(
        [&] {
            const HWND tip = topLevel(TOOLTIPS_CLASSW, nullptr, window.process());
            text = tip ? textOf(tip) : std::wstring();
            return !text.empty();
        },
        5);
    return text;
}

void tooltips(const Window& window)
{
    // The matrix's first row is column d, its column 1 Acapulco flight 1: the crew from Mexico
    // City that waits 270 minutes; the pairs' first row is that crew.
    const struct {
        const char* grid;
        int which, column;
        const wchar_t* says; // the crew and its whole wait, as the Linux window's tooltip says them
    } cases[] = {{"matrix", 0, 1, L"экипаж из Мехико ждёт в Аккапулько 270 мин"},
                 {"pairs", 1, 0, L"Экипаж из Мехико: "}};
    for (const auto& c : cases) {
        mouse({5, 5}); // away, so that the tooltip before goes
        Sleep(300);
        const POINT centre = cellCentre(list(window, c.which), c.column);
        mouse(centre);
        mouse({centre.x + 1, centre.y});
        const std::wstring tip = tooltipText(window);
        check(tip.find(c.says) != std::wstring::npos && tip.find(L"270 мин") != std::wstring::npos,
              std::string("the ") + c.grid + "' first cell explains its crew and its whole wait in a tooltip (shows «" + narrow(tip) + "»)");
    }
}

// The colours on the screen down a line at `x` from `top`, `height` pixels long.
std::set<COLORREF> coloursDown(int x, int top, int height)
{
    const HDC screen = GetDC(nullptr);
    const HDC copy = CreateCompatibleDC(screen);
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = 1;
    format.bmiHeader.biHeight = -height; // top down
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    const HBITMAP strip = CreateDIBSection(copy, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ old = SelectObject(copy, strip);
    BitBlt(copy, 0, 0, 1, height, screen, x, top, SRCCOPY);
    GdiFlush();
    std::set<COLORREF> colours;
    for (int y = 0; y < height; ++y) {
        const DWORD pixel = static_cast<const DWORD*>(bits)[y]; // 0x00RRGGBB
        colours.insert(RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF));
    }
    SelectObject(copy, old);
    DeleteObject(strip);
    DeleteDC(copy);
    ReleaseDC(nullptr, screen);
    return colours;
}

// The table's cells of `column` are painted on the grounds the sheet gives their differences,
// read from the screen near each cell's right edge (the numbers are at the left). The selected
// row, in the list's highlight, and the best move, framed, are left out.
void tableGrounds(HWND table, const windowlogic::PlannerSheet& sheet, int column)
{
    const POINT centre = cellCentre(table, column);
    const int width = static_cast<int>(SendMessageW(table, LVM_GETCOLUMNWIDTH, column, 0));
    RECT client{};
    GetClientRect(table, &client);
    POINT bottom{0, client.bottom};
    ClientToScreen(table, &bottom);
    const int selected = static_cast<int>(SendMessageW(table, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    const auto best = sheet.bestCell();
    std::set<COLORREF> expected;
    for (int row = 0; row < sheet.rowCount(); ++row)
        if (row != selected && !(best && *best == std::pair{row, column})) {
            const windowlogic::SheetCell cell = sheet.cell(row, column);
            const windowlogic::Rgb ground =
                cell.difference == windowlogic::Difference::None ? windowlogic::Rgb{} : windowlogic::differenceGround(cell.amount);
            expected.insert(RGB(ground.red, ground.green, ground.blue));
        }
    std::set<COLORREF> seen;
    waitUntil(
        [&] {
            seen = coloursDown(centre.x + width / 2 - 4, centre.y - 6, bottom.y - (centre.y - 6));
            return std::includes(seen.begin(), seen.end(), expected.begin(), expected.end());
        },
        10);
    std::string missing;
    for (const COLORREF colour : expected)
        if (!seen.contains(colour))
            missing += " #" + std::to_string(GetRValue(colour)) + "," + std::to_string(GetGValue(colour)) + "," +
                       std::to_string(GetBValue(colour));
    check(missing.empty(), "the what-if table's column " + std::to_string(column) + " shows each row's ground (" +
                               std::to_string(expected.size()) + " grounds; missing:" + missing + ")");
}

void plannerTable(const Window& window)
{
    const HWND table = openPlanner(window);
    check(table != nullptr, "the planner opens with its what-if table");
    if (!table)
        return;
    // The first row's cell at the best move when it is in that row (the table keeps it in view),
    // else at no shift.
    const windowlogic::PlannerSheet sheet = plannerSheet(window);
    const auto best = sheet.bestCell();
    const int column = best && best->first == 0 ? best->second : sheet.shiftColumn(0);
    const std::string says = sheet.cell(0, column).tooltip;
    std::wstring tip;
    for (int attempt = 0; attempt < 2 && tip.empty(); ++attempt) { // the window may still be growing for the pane
        mouse({5, 5});
        Sleep(500);
        const POINT centre = cellCentre(table, column);
        mouse(centre);
        mouse({centre.x + 1, centre.y});
        tip = tooltipText(window);
    }
    check(!says.empty() && tip == wide(says), "the what-if table's cell explains itself in a tooltip: «" + says +
                                                   "» (shows «" + narrow(tip) + "»)");
    mouse({5, 5}); // the tooltip away from the cells
    Sleep(300);
    tableGrounds(table, sheet, column);
    // Edit → Copy with the table focused (by a click on that cell): the table with Windows' line
    // ends, once the day curves have arrived.
    std::wstring expected;
    for (const wchar_t c : wide(sheet.copyText()))
        expected += c == L'\n' ? std::wstring(L"\r\n") : std::wstring(1, c);
    SetForegroundWindow(window.handle());
    click(cellCentre(table, column));
    std::wstring copied;
    waitUntil(
        [&] {
            emptyClipboard();
            press({VK_MENU, 'E'});
            press({'C'});
            waitUntil([&] { return !(copied = clipboard()).empty(); }, 2);
            return copied == expected;
        },
        10);
    check(copied == expected, "Edit → Copy in the what-if table copies it whole (copied «" + narrow(copied.substr(0, 60)) + "»)");
}

void copies(const Window& window)
{
    const HWND matrix = list(window, 0), pairs = list(window, 1);
    const struct {
        const char* how;
        HWND grid;
        void (*ask)(HWND grid);
        const wchar_t* begins;
    } cases[] = {
        {"Edit → Copy in the matrix", matrix,
         [](HWND grid) {
             click(cellCentre(grid, 1));
             press({VK_MENU, 'E'});
             press({'C'});
         },
         L"\t1\t2\t3\t4\t5\t"},
        {"the matrix's context menu from the keyboard", matrix,
         [](HWND grid) {
             click(cellCentre(grid, 1));
             press({VK_SHIFT, VK_F10});
             press({VK_DOWN});
             press({VK_RETURN});
         },
         L"\t1\t2\t3\t4\t5\t"},
        {"the pairs' context menu from a right click", pairs,
         [](HWND grid) {
             click(cellCentre(grid, 0), true);
             press({VK_DOWN});
             press({VK_RETURN});
         },
         L"Отпр\tВозвр\r\nd\t1\r\n"},
    };
    for (const auto& c : cases) {
        emptyClipboard();
        SetForegroundWindow(window.handle());
        c.ask(c.grid);
        std::wstring copied;
        waitUntil([&] { return !(copied = clipboard()).empty(); }, 5);
        check(copied.rfind(c.begins, 0) == 0, std::string(c.how) + " copies the grid whole (copied «" + narrow(copied.substr(0, 40)) + "»)");
    }
}

void cellStart(const Window& window)
{
    // Typed past its width, the cell shows its end while edited and its start once left.
    const HWND cell = window.item(FirstCellId + 1);
    RECT frame{};
    GetWindowRect(cell, &frame);
    SetForegroundWindow(window.handle());
    click({(frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2});
    press({VK_END});
    type(L"0166666666666666666666666666");
    const LRESULT whileEdited = SendMessageW(cell, EM_GETFIRSTVISIBLELINE, 0, 0);
    press({VK_TAB});
    const LRESULT left = SendMessageW(cell, EM_GETFIRSTVISIBLELINE, 0, 0);
    check(whileEdited > 0 && left == 0, "a cell typed past its width shows its start once left (first character shown: " +
                                            std::to_string(whileEdited) + " while edited, " + std::to_string(left) + " after)");
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: result_grids_probe mexico.exe\n");
        return 2;
    }
    const Window window(argv[1]);
    check(window.handle() != nullptr, "the window opens");
    if (window.handle()) {
        SetForegroundWindow(window.handle());
        window.start();
        Sleep(1500); // the run is a few milliseconds; the window's repaint under Wine more
        tooltips(window);
        copies(window);
        plannerTable(window);
        cellStart(window);
    }
    return finish("result grids");
}
