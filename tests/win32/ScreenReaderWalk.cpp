// A screen reader's view of the Windows window, read as one reads it: through
// AccessibleObjectFromWindow and IAccessible from another process. It starts the window on the
// default timetable and walks it:
//  - every control that takes the focus has a name, the timetable cells their timetable and
//    flight, the result lists and the status bar theirs, and a blank cell reads as empty; the
//    count has its range as its description, and Start and the status bar their roles;
//  - after Start on a file with a pinned and a forbidden pair, the matrix's rows tell of their
//    chosen cells, one a row, and of the pinned and the forbidden cell by their columns, and the
//    rotation chart (View) tells its crews and the total as its description;
//  - a count of 1 is run as 2 and the status bar (by its name, with a name-change event) says so;
//  - a refused cell's message box names the cell and the reason, as the status bar does;
//  - the question before unsaved changes are lost offers our own three buttons;
//  - with the planner open, every control of it that takes the focus is named too, and the
//    what-if table's rows read as their current cells, in the words of the planner's sheet: the
//    best move's at first, with its description, then the next shift's after Right, said anew;
//  - on the planner's page Варианты, its controls that take the focus are named, and each rule
//    curve's chart is named by its title and gives every value in words as its description, in
//    the words of the desk.
// Usage (inside a Wine desktop): screen_reader_walk.exe mexico.exe
// Exit status 0 when every check holds; each failure is printed, then how many checks ran.

#include "PlannerProbe.h"

#include "win32/Mexico.h"
#include "windowlogic/ChoicesSheet.h"
#include "windowlogic/CurveChart.h"
#include "windowlogic/RotationLayout.h"
#include "windowlogic/FlightCount.h"
#include "windowlogic/WindowTexts.h"

#include <windows.h>
#include <oleacc.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace probe;

// Given here: MinGW's liboleacc.a resolves IID_IAccessible to code, which the system's objects
// refuse with E_NOINTERFACE.
constexpr GUID AccessibleInterface = {0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

// What IAccessible says of a window's client object (or of its child `child`): its name, value,
// description, or role (as its number); "<no object>" when the window gives none.
enum class Property { Name, Value, Description, Role };
std::wstring accessible(HWND window, Property property, long child = CHILDID_SELF)
{
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), AccessibleInterface,
                                          reinterpret_cast<void**>(&object))) ||
        !object)
        return L"<no object>";
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = child;
    std::wstring result;
    if (property == Property::Role) {
        VARIANT role;
        VariantInit(&role);
        if (SUCCEEDED(object->get_accRole(self, &role)) && role.vt == VT_I4)
            result = std::to_wstring(role.lVal);
        VariantClear(&role);
    } else {
        BSTR text = nullptr;
        const HRESULT read = property == Property::Name    ? object->get_accName(self, &text)
                             : property == Property::Value ? object->get_accValue(self, &text)
                                                           : object->get_accDescription(self, &text);
        if (SUCCEEDED(read) && text)
            result.assign(text, SysStringLen(text));
        SysFreeString(text);
    }
    object->Release();
    return result;
}

// The accessible names of a dialog's controls and of the controls inside them (a task dialog
// keeps its text and buttons in a child window).
std::vector<std::wstring> namesIn(HWND dialog)
{
    std::vector<std::wstring> names;
    for (HWND child : children(dialog))
        names.push_back(accessible(child, Property::Name));
    return names;
}

bool anyHolds(const std::vector<std::wstring>& texts, const std::wstring& part)
{
    for (const std::wstring& text : texts)
        if (text.find(part) != std::wstring::npos)
            return true;
    return false;
}

// Every control of the window that takes the focus is named.
void everyFocusableNamed(HWND window)
{
    for (HWND child : children(window)) {
        const LONG style = GetWindowLongW(child, GWL_STYLE);
        if (!(style & WS_TABSTOP) || !(style & WS_VISIBLE))
            continue;
        const std::wstring name = accessible(child, Property::Name);
        check(!name.empty() && name != L"<no object>",
              "the focusable " + narrow(className(child)) + " " + std::to_string(GetDlgCtrlID(child)) + " is named «" + narrow(name) + "»");
    }
}

void walkNames(const Window& form)
{
    const HWND window = form.handle();
    everyFocusableNamed(window);
    // Each timetable cell by its timetable and flight; a blank one reads as empty.
    for (int index = 0; index < 2 * Columns; ++index) {
        const HWND cell = form.item(FirstCellId + index);
        const std::string expected = windowlogic::timetableCellName(index < Columns, index % Columns);
        const std::wstring name = accessible(cell, Property::Name);
        check(name == wide(expected), "cell " + std::to_string(index) + " is named «" + expected + "» (reads «" + narrow(name) + "»)");
    }
    const HWND blank = form.item(FirstCellId + 5); // the default timetable has five flights
    check(textOf(blank) == L" " && accessible(blank, Property::Value).empty(), "a blank cell reads as empty");
    // The result lists and the status bar.
    std::set<std::wstring> lists;
    HWND statusBar = nullptr;
    for (HWND child : children(window)) {
        if (className(child) == L"SysListView32")
            lists.insert(accessible(child, Property::Name));
        if (className(child) == L"msctls_statusbar32")
            statusBar = child;
    }
    check(lists == std::set<std::wstring>{wide(windowlogic::MatrixName), wide(windowlogic::PairsName)},
          "the result lists are named «" + std::string(windowlogic::MatrixName) + "» and «" + windowlogic::PairsName + "»");
    // What else a reader is told of single controls.
    const struct {
        const char* what;
        HWND control;
        Property property;
        std::wstring expected;
    } rows[] = {
        {"the empty status bar's name", statusBar, Property::Name, wide(windowlogic::StatusLineName)},
        {"the status bar's role", statusBar, Property::Role, std::to_wstring(ROLE_SYSTEM_STATUSBAR)},
        {"Start's role", form.item(StartId), Property::Role, std::to_wstring(ROLE_SYSTEM_PUSHBUTTON)},
        {"the count's description", form.item(CountId), Property::Description, wide(windowlogic::CountRangeText)},
    };
    for (const auto& row : rows) {
        const std::wstring read = accessible(row.control, row.property);
        check(read == row.expected, std::string(row.what) + " is «" + narrow(row.expected) + "» (reads «" + narrow(read) + "»)");
    }
}

// The number of times `part` occurs in `text`.
int occurrences(const std::wstring& text, const std::wstring& part)
{
    int found = 0;
    for (std::size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at + part.size()))
        ++found;
    return found;
}

// View → Rotation chart after Start: the chart is named as its window and tells its crews and
// their waits, one line a crew, and the total, as its description.
void rotationChart(const Window& window)
{
    PostMessageW(window.handle(), WM_COMMAND, TForm1::RotationChartId, 0);
    const HWND shown = waitFor([&] { return topLevel(L"MexicoRotationChart", window.handle(), window.process()); }, 20);
    HWND chart = nullptr;
    for (HWND child : shown ? children(shown) : std::vector<HWND>{})
        if (className(child) == L"MexicoChartView")
            chart = child;
    check(chart != nullptr, "the rotation chart opens");
    if (!chart)
        return;
    const std::wstring description = accessible(chart, Property::Description);
    check(accessible(chart, Property::Name) == wide(windowlogic::RotationTitle), "the chart is named «График смен»");
    check(accessible(chart, Property::Role) == std::to_wstring(ROLE_SYSTEM_CHART), "the chart has the role of a chart");
    check(occurrences(description, L"Экипаж из ") == 5 && occurrences(description, L"Суммарное время ожидания: 2010") == 1,
          "the chart tells its five crews and the total: «" + narrow(description) + "»");
}

// A file of the default timetable with am1-ma3 pinned and am2-ma2 forbidden, Start run on it:
// the matrix's rows (list items, children 1..5) tell of Start's chosen cells, one a row, and of
// the rules' cells under their Acapulco flights' columns.
void matrixRows(const std::wstring& program)
{
    wchar_t folder[MAX_PATH]{};
    GetTempPathW(MAX_PATH, folder);
    const std::wstring file = std::wstring(folder) + L"walk-rules.csv";
    std::ofstream(file.c_str(), std::ios::binary) << "Количество рейсов,5\r\nМехико-Аккапулько,6,7.5,11.5,19,24.5\r\n"
                                             "Аккапулько-Мехико,5.5,9,15,18.5,24\r\nЗакреплённые пары,am1-ma3\r\n"
                                             "Запрещённые пары,am2-ma2\r\n";
    const Window window(program, file);
    HWND matrix = nullptr;
    for (HWND child : children(window.handle()))
        if (className(child) == L"SysListView32" && accessible(child, Property::Name) == wide(windowlogic::MatrixName))
            matrix = child;
    check(matrix != nullptr, "the matrix is found by its name");
    if (!matrix)
        return;
    window.start();
    std::vector<std::wstring> rows(5);
    waitUntil(
        [&] {
            for (long row = 0; row < 5; ++row)
                rows[static_cast<std::size_t>(row)] = accessible(matrix, Property::Description, row + 1);
            return std::all_of(rows.begin(), rows.end(), [](const std::wstring& row) { return !row.empty(); });
        },
        20);
    std::wstring all;
    for (const std::wstring& row : rows) {
        check(occurrences(row, wide(windowlogic::chosenPairName(0))) == 1, "a matrix row tells of one chosen cell: «" + narrow(row) + "»");
        all += row + L"; ";
    }
    check(occurrences(all, L"1: " + wide(windowlogic::chosenPairName(0)) + L", " + wide(windowlogic::PinnedPairName)) +
                  occurrences(all, L"1: " + wide(windowlogic::PinnedPairName)) ==
              1,
          "one row tells of the pinned cell under Acapulco flight 1: «" + narrow(all) + "»");
    check(occurrences(all, wide(windowlogic::ForbiddenPairName)) == 1 && occurrences(all, wide(windowlogic::PinnedPairName)) == 1,
          "the rows tell of one pinned and one forbidden cell");
    rotationChart(window);
    DeleteFileW(file.c_str());
}

// The name changes of a control (the status bar, the what-if table or one of its rows) that a
// screen reader was told of (out of context, as one listens).
HWND listenedTo = nullptr;
int nameChangesHeard = 0;
void CALLBACK heard(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG, DWORD, DWORD)
{
    if (window == listenedTo && object == OBJID_CLIENT)
        ++nameChangesHeard;
}

void countCorrection(const Window& window)
{
    listenedTo = window.statusBar();
    const HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE, nullptr, &heard,
                                               window.process(), 0, WINEVENT_OUTOFCONTEXT);
    SendMessageW(window.item(CountId), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"1"));
    window.start();
    const std::wstring note = wide(windowlogic::correctCount("1").note);
    check(waitUntil(
              [&] {
                  MSG message; // the hook's events come as messages of this thread
                  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
                      DispatchMessageW(&message);
                  return accessible(window.statusBar(), Property::Name) == note && nameChangesHeard > 0;
              },
              10),
          "a count of 1 is run as 2, and the status bar's name says «" + narrow(note) + "», with a name-change event (" +
              std::to_string(nameChangesHeard) + " heard)");
    UnhookWinEvent(hook);
    check(textOf(window.item(CountId)) == L"2", "the count field holds 2 after the run");
}

void refusal(const Window& window)
{
    SendMessageW(window.item(FirstCellId), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"x"));
    window.start();
    const HWND box = window.dialog(10);
    check(box != nullptr, "a refused cell gives a message box");
    if (!box)
        return;
    Sleep(300);
    const std::wstring where = L"Мехико-Аккапулько, рейс 1: «x» — не число часов";
    check(anyHolds(namesIn(box), where), "the message box names the cell and the reason: «" + narrow(where) + "»");
    check(accessible(window.statusBar(), Property::Name).find(where) != std::wstring::npos,
          "the status bar's name says the same");
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    waitUntil([&] { return !IsWindow(box); }, 10);
}

void plannerNames(const Window& window)
{
    const HWND table = openPlanner(window);
    check(table != nullptr, "the planner opens with its what-if table");
    if (!table)
        return;
    everyFocusableNamed(window.handle());
    const windowlogic::PlannerSheet sheet = plannerSheet(window);
    const auto best = sheet.bestCell();
    check(best.has_value(), "the default timetable has a best move");
    if (!best)
        return;
    const auto [row, column] = *best;
    const long child = row + 1;
    std::wstring said;
    const std::wstring expected = wide(sheet.spokenCell(row, column));
    check(waitUntil([&] { return (said = accessible(table, Property::Name, child)) == expected; }, 10),
          "the best move's row reads «" + narrow(expected) + "» (reads «" + narrow(said) + "»)");
    const std::wstring described = accessible(table, Property::Description, child);
    check(described == wide(sheet.cell(row, column).description),
          "its description is «" + sheet.cell(row, column).description + "» (reads «" + narrow(described) + "»)");
    // Right: the next shift becomes the row's current cell, and a reader is told.
    listenedTo = table;
    nameChangesHeard = 0;
    const HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE, nullptr, &heard,
                                               window.process(), 0, WINEVENT_OUTOFCONTEXT);
    PostMessageW(table, WM_KEYDOWN, VK_RIGHT, 0);
    const std::wstring next = wide(sheet.spokenCell(row, column + 1));
    check(waitUntil(
              [&] {
                  MSG message;
                  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
                      DispatchMessageW(&message);
                  return (said = accessible(table, Property::Name, child)) == next && nameChangesHeard > 0;
              },
              10),
          "after Right the row reads «" + narrow(next) + "» (reads «" + narrow(said) + "»), with a name-change event (" +
              std::to_string(nameChangesHeard) + " heard)");
    UnhookWinEvent(hook);
    PostMessageW(window.handle(), WM_COMMAND, PlannerId, 0);
    waitUntil([&] { return whatIfTable(window) == nullptr; }, 10);
}

// Shows the planner's tab `index` as a click on it would (TCM_SETCURFOCUS selects it and tells
// the pane).
void showPlannerTab(const Window& window, int index)
{
    for (HWND child : children(window.handle()))
        if (className(child) == L"SysTabControl32" && IsWindowVisible(child))
            SendMessageW(child, TCM_SETCURFOCUS, static_cast<WPARAM>(index), 0);
}

void variantsNames(const Window& window)
{
    if (!openPlanner(window)) {
        check(false, "the planner opens for its page Варианты");
        return;
    }
    showPlannerTab(window, 1);
    const auto figures = choiceFigures(window);
    check(figures.has_value(), "the default timetable has figures of its choices");
    if (!figures)
        return;
    const windowlogic::CurveData curves[] = {windowlogic::crewsPerBaseCurve(figures->crews),
                                             windowlogic::restCurve(figures->rest)};
    std::vector<HWND> charts;
    waitUntil(
        [&] {
            charts.clear();
            for (HWND child : children(window.handle()))
                if (className(child) == L"MexicoChartView" && IsWindowVisible(child))
                    charts.push_back(child);
            return charts.size() == 2 &&
                   accessible(charts[1], Property::Description) == wide(windowlogic::curveDescription(curves[1]));
        },
        30);
    check(charts.size() == 2, "the page Варианты shows two rule curves (" + std::to_string(charts.size()) + " seen)");
    for (std::size_t i = 0; i < std::min<std::size_t>(charts.size(), 2); ++i) {
        const std::wstring name = accessible(charts[i], Property::Name);
        const std::wstring described = accessible(charts[i], Property::Description);
        check(name == wide(curves[i].title), "a rule curve is named «" + curves[i].title + "» (reads «" + narrow(name) + "»)");
        check(described == wide(windowlogic::curveDescription(curves[i])),
              "the curve «" + curves[i].title + "» gives its values in words (reads «" + narrow(described) + "»)");
    }
    everyFocusableNamed(window.handle());
    showPlannerTab(window, 0);
    PostMessageW(window.handle(), WM_COMMAND, PlannerId, 0);
    waitUntil([&] { return whatIfTable(window) == nullptr; }, 10);
}

void unsavedQuestion(const Window& window)
{
    PostMessageW(window.handle(), WM_CLOSE, 0, 0);
    const HWND question = window.dialog(10);
    check(question != nullptr, "closing with unsaved changes asks");
    if (!question)
        return;
    Sleep(300);
    std::set<std::wstring> buttons;
    HWND cancel = nullptr;
    for (HWND child : children(question))
        if (className(child) == L"Button") {
            buttons.insert(textOf(child));
            if (textOf(child) == wide(windowlogic::CancelButton))
                cancel = child;
        }
    std::string shown;
    for (const std::wstring& button : buttons)
        shown += " «" + narrow(button) + "»";
    check(buttons == std::set<std::wstring>{wide(windowlogic::SaveButton), wide(windowlogic::DontSaveButton),
                                            wide(windowlogic::CancelButton)},
          "the question's buttons are ours:" + shown);
    if (cancel)
        PostMessageW(cancel, BM_CLICK, 0, 0);
    else
        PostMessageW(question, WM_COMMAND, IDCANCEL, 0);
    check(waitUntil([&] { return !IsWindow(question); }, 10) && IsWindow(window.handle()), "Cancel keeps the window");
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: screen_reader_walk mexico.exe\n");
        return 2;
    }
    CoInitialize(nullptr);
    {
        const Window window(argv[1]);
        check(window.handle() != nullptr, "the window opens");
        if (window.handle()) {
            walkNames(window);
            plannerNames(window);
            variantsNames(window);
            countCorrection(window);
            refusal(window);
            unsavedQuestion(window);
        }
    }
    matrixRows(argv[1]);
    CoUninitialize();
    return finish("screen readers");
}
