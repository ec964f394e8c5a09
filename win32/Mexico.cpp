#include "Mexico.h"

#include "Accessibility.h"
#include "CellKeys.h"
#include "SystemLibrary.h"
#include "Win32Clipboard.h"

#include "pairing/DefaultTimetable.h"
#include "pairing/ResultDisplay.h"
#include "timetablefile/TimetableFile.h"
#include "timetablefile/UserDecimalSeparator.h"
#include "windowlogic/FlightCount.h"
#include "windowlogic/CellText.h"
#include "windowlogic/ChoicesSheet.h"
#include "windowlogic/PastedText.h"
#include "windowlogic/PlannerPlace.h"
#include "windowlogic/WindowTexts.h"

#include <commctrl.h>
#include <shellapi.h> // the types of dropped files

#include <algorithm>
#include <exception>
#include <variant>

namespace {

constexpr COLORREF StaleText = RGB(0x80, 0x80, 0x80);

constexpr int ClientWidth = 687; // the client area and the controls' places at 96 DPI
constexpr int ClientHeight = 426;
constexpr int MinimumWidth = 695; // the whole window's smallest size at 96 DPI
constexpr int MinimumHeight = 472;
constexpr int TimetableColumnWidth = 40;
constexpr int TimetableRowHeight = 24;
constexpr int PairsColumnWidth = 45;

// The controls' places at 96 DPI in the client area.
constexpr TForm1::Place StaticText1Place{16, 11, 169, 17};
constexpr TForm1::Place Label1Place{368, 11, 128, 13};
constexpr TForm1::Place EditKolPlace{512, 8, 121, 22};
constexpr TForm1::Place StaticText2Place{16, 107, 169, 17};
constexpr int GridMATop = 43;
constexpr int GridAMTop = 139;
constexpr TForm1::Place BtnStartPlace{16, 211, 75, 25};
constexpr TForm1::Place GridTWPlace{16, 251, 337, 161};
constexpr TForm1::Place GridRezPlace{368, 251, 113, 158};
constexpr TForm1::Place LabeledEditLabelPlace{496, 268 - 3 - 13, 145, 13};
constexpr TForm1::Place LabeledEditPlace{496, 268, 145, 21};

const wchar_t* const WindowClass = L"TForm1";
// Sizable and maximisable; its smallest size is the one it opens at. Its background is not
// painted over its controls, which a resize may have just drawn.
constexpr DWORD WindowStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD WindowExtendedStyle = WS_EX_CONTROLPARENT | WS_EX_ACCEPTFILES;

void showErrorReport(HWND owner, const std::string& what)
{
    MessageBoxW(owner, win32::wide(what).c_str(), L"Mexico", MB_OK | MB_ICONERROR);
}

} // namespace

int TForm1::run(HINSTANCE instance, int show, const std::wstring& file)
{
    if (!create(instance, show, file))
        return 1;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // The planner's own keys on its table (Enter, the arrows, Ctrl+C), Escape in a search and
        // Ctrl+Tab, Ctrl+PageDown and their reverses between its tabs.
        if (planner_ && planner_->preTranslate(message))
            continue;
        // Ctrl+S on a chart saves the chart.
        if (win32::ChartView::takeKey(message))
            continue;
        // The menu's shortcut keys, wherever the focus is in the window (not in the chart's).
        if ((message.hwnd == window_ || IsChild(window_, message.hwnd)) && TranslateAcceleratorW(window_, accelerators_, &message))
            continue;
        // Escape on the matrix or anywhere on the page of variants brings back Start's results in
        // place of a variant.
        if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE && variantShown() > 0 &&
            (message.hwnd == GridTW.handle() || IsChild(variantsPage_->handle(), message.hwnd))) {
            variantsPage_->showStartResults();
            continue;
        }
        // Enter on the focused Start button runs it, as Space does.
        if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN && message.hwnd == BtnStart) {
            SendMessageW(BtnStart, BM_CLICK, 0, 0);
            continue;
        }
        // Tab and Shift+Tab move through the controls in their order.
        if (IsDialogMessageW(window_, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

TForm1::~TForm1()
{
    for (HGDIOBJ object : std::initializer_list<HGDIOBJ>{font_, boldFont_, silver_})
        if (object)
            DeleteObject(object);
    if (accelerators_)
        DestroyAcceleratorTable(accelerators_);
}

HWND TForm1::create(HINSTANCE instance, int show, const std::wstring& file)
{
    instance_ = instance;
    silver_ = CreateSolidBrush(RGB(0xC0, 0xC0, 0xC0));
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &TForm1::windowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    windowClass.hbrBackground = silver_;
    windowClass.lpszClassName = WindowClass;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    RegisterClassExW(&windowClass);

    // The menu's shortcuts are those of the Linux window; the keys are the accelerators below.
    HMENU fileMenu = CreatePopupMenu();
    AppendMenuW(fileMenu, MF_STRING, OpenId, L"&Open…\tCtrl+O");
    AppendMenuW(fileMenu, MF_STRING, SaveId, L"&Save\tCtrl+S");
    AppendMenuW(fileMenu, MF_STRING, SaveAsId, L"Save &As…\tCtrl+Shift+S");
    AppendMenuW(fileMenu, MF_STRING | MF_GRAYED, ExportResultsId, L"&Export results…");
    AppendMenuW(fileMenu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(fileMenu, MF_STRING, LoadId, L"&Default");
    AppendMenuW(fileMenu, MF_STRING, ResetId, L"&Reset");
    AppendMenuW(fileMenu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(fileMenu, MF_STRING, ExitId, L"E&xit");
    HMENU editMenu = CreatePopupMenu();
    AppendMenuW(editMenu, MF_STRING | MF_GRAYED, UndoId, L"&Undo\tCtrl+Z");
    AppendMenuW(editMenu, MF_STRING | MF_GRAYED, RedoId, L"&Redo\tCtrl+Y");
    AppendMenuW(editMenu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(editMenu, MF_STRING, CopyId, L"&Copy\tCtrl+C"); // the key is each control's own
    HMENU viewMenu = CreatePopupMenu();
    AppendMenuW(viewMenu, MF_STRING, PlannerId, L"&Planner\tF7"); // the Linux window's key
    AppendMenuW(viewMenu, MF_STRING, RotationChartId, L"&Rotation chart");
    HMENU MainMenu1 = CreateMenu();
    AppendMenuW(MainMenu1, MF_POPUP, reinterpret_cast<UINT_PTR>(fileMenu), L"&File");
    AppendMenuW(MainMenu1, MF_POPUP, reinterpret_cast<UINT_PTR>(editMenu), L"&Edit");
    AppendMenuW(MainMenu1, MF_POPUP, reinterpret_cast<UINT_PTR>(viewMenu), L"&View");
    menu_ = MainMenu1;
    ACCEL keys[] = {
        {FCONTROL | FVIRTKEY, 'O', OpenId},          {FCONTROL | FVIRTKEY, 'S', SaveId},
        {FCONTROL | FSHIFT | FVIRTKEY, 'S', SaveAsId}, {FCONTROL | FVIRTKEY, 'Z', UndoId},
        {FCONTROL | FVIRTKEY, 'Y', RedoId},          {FCONTROL | FSHIFT | FVIRTKEY, 'Z', RedoId},
        {FCONTROL | FVIRTKEY, 'K', PinPairId},       {FCONTROL | FSHIFT | FVIRTKEY, 'K', ForbidPairId},
        {FVIRTKEY, VK_F7, PlannerId},
    };
    accelerators_ = CreateAcceleratorTableW(keys, static_cast<int>(std::size(keys)));

    // Made at 96 DPI, then sized for the monitor it lands on.
    // WS_EX_ACCEPTFILES: files dropped on the window arrive as WM_DROPFILES.
    window_ = CreateWindowExW(WindowExtendedStyle, WindowClass, L"Расписание", WindowStyle, 257, 96, MinimumWidth,
                              MinimumHeight, nullptr, MainMenu1, instance, this);
    if (!window_)
        return nullptr;
    dpi_ = GetDpiForWindow(window_);
    RECT frame{0, 0, MulDiv(ClientWidth, static_cast<int>(dpi_), 96), MulDiv(ClientHeight, static_cast<int>(dpi_), 96)};
    AdjustWindowRectExForDpi(&frame, WindowStyle, TRUE, WindowExtendedStyle, dpi_);
    SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top, SWP_NOMOVE | SWP_NOZORDER);
    makeFonts();
    createControls();
    SendMessageW(statusBar_, WM_SIZE, 0, 0);
    // The client area of the original window, with the status bar below it.
    RECT bar{};
    GetWindowRect(statusBar_, &bar);
    frame.bottom += bar.bottom - bar.top;
    SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top, SWP_NOMOVE | SWP_NOZORDER);
    FormCreate();
    // Start-up is where undo begins, not a step of it; edits from then on count as unsaved.
    history_ = windowlogic::EditHistory(typedTimetable());
    freshness_ = windowlogic::ResultsFreshness(history_.recorded());
    files_.emplace(win32::TimetableFiles::Window{
        window_, &history_, [this] { record(windowlogic::EditStep); },
        [this](pairing::TypedTimetable typed) {
            // A cell holds no more than a window cell can; what was cut is said.
            const int cut = windowlogic::cutCells(typed);
            asOneStep(windowlogic::OpenStep, [&] { enterTimetable(typed); });
            if (cut > 0)
                say(windowlogic::cutCellsText(cut) + (saidRules_.empty() ? "" : ". " + saidRules_));
        },
        timetablefile::userDecimalSeparator,
        [this]() -> std::optional<std::string> {
            if (!results_)
                return std::nullopt;
            return timetablefile::writeResults(runState_, *results_);
        }});
    ShowWindow(window_, show);
    SetFocus(GridMA.cells[0]);
    if (!file.empty())
        files_->openFile(file);
    return window_;
}

HWND TForm1::control(const wchar_t* kind, const wchar_t* text, DWORD style, Place place, int id, DWORD extendedStyle)
{
    // Made at its place, in the window's font: placing it afterwards would cost a second
    // round of messages for every control.
    const HWND made = CreateWindowExW(extendedStyle, kind, text, WS_CHILD | WS_VISIBLE | style, scaled(place.left),
                                      scaled(place.top), scaled(place.width), scaled(place.height), window_,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
    SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    placed_.push_back({made, place});
    return made;
}

int TForm1::scaled(int pixels) const
{
    return MulDiv(pixels, static_cast<int>(dpi_), 96);
}

void TForm1::createControls()
{
    // Made in the tab order: the timetables, Start, the matrix, the count, the pairs, the total.
    StaticText1 = control(L"STATIC", win32::wide(pairing::MexicoAcapulcoCaption).c_str(), SS_LEFT, StaticText1Place);
    StaticText2 = control(L"STATIC", win32::wide(pairing::AcapulcoMexicoCaption).c_str(), SS_LEFT, StaticText2Place);
    int cellId = FirstCellId;
    for (const auto& [grid, top] : {std::pair{&GridMA, GridMATop}, std::pair{&GridAM, GridAMTop}})
        for (int col = 0; col < win32::TimetableRowGrid::Columns; ++col) {
            // Each cell's header comes just before it, so a screen reader names the cell by it.
            const int left = 16 + col * (TimetableColumnWidth + 1);
            grid->headers[static_cast<std::size_t>(col)] =
                control(L"STATIC", L"", SS_LEFT | WS_BORDER, {left, top, TimetableColumnWidth + 1, TimetableRowHeight + 1});
            // The row is one stop of the tab order, at its first cell until another is visited.
            const HWND cell = control(L"EDIT", L"", ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | (col == 0 ? WS_TABSTOP : 0),
                                      {left, top + TimetableRowHeight, TimetableColumnWidth + 1, TimetableRowHeight + 1},
                                      cellId++);
            grid->cells[static_cast<std::size_t>(col)] = cell;
            // Typed text stops at what a cell holds (in UTF-16 units, so never more code points).
            SendMessageW(cell, EM_SETLIMITTEXT, windowlogic::MaxCellCodePoints, 0);
            win32::attachCellKeys(cell);
        }
    BtnStart = control(L"BUTTON", L"&Start", BS_PUSHBUTTON | WS_TABSTOP, BtnStartPlace, BtnStartId);
    // WS_CLIPCHILDREN on the grids: a repaint of their cells leaves their headers alone, which Wine
    // would otherwise repaint column by column each time.
    GridTW = win32::ListViewGrid(control(WC_LISTVIEWW, L"", LVS_REPORT | LVS_OWNERDATA | LVS_NOSORTHEADER | LVS_SINGLESEL | WS_TABSTOP | WS_CLIPCHILDREN,
                                         GridTWPlace, 0, WS_EX_CLIENTEDGE),
                                 pairing::MatrixGridSize, pairing::MatrixGridSize, scaled(MatrixColumnWidth));
    Label1 = control(L"STATIC", L"Количество рейсов (1-15)", SS_LEFT, Label1Place);
    EditKol = control(L"EDIT", L"", ES_LEFT | WS_BORDER | WS_TABSTOP, EditKolPlace, EditKolId);
    EditKolUpDown = CreateWindowExW(0, UPDOWN_CLASSW, L"",
                                    WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS,
                                    0, 0, 0, 0, window_, nullptr, instance_, nullptr);
    SendMessageW(EditKolUpDown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(EditKol), 0);
    SendMessageW(EditKolUpDown, UDM_SETRANGE32, pairing::MinFlights, pairing::MaxFlights);
    GridRez = win32::ListViewGrid(control(WC_LISTVIEWW, L"", LVS_REPORT | LVS_OWNERDATA | LVS_NOSORTHEADER | LVS_SINGLESEL | WS_TABSTOP | WS_CLIPCHILDREN,
                                          GridRezPlace, 0, WS_EX_CLIENTEDGE),
                                  2, pairing::PairsGridRows, scaled(PairsColumnWidth));
    LabeledEditLabel = control(L"STATIC", L"Суммарное время ожидания", SS_LEFT, LabeledEditLabelPlace);
    LabeledEdit = control(L"EDIT", L"", ES_LEFT | ES_READONLY | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, LabeledEditPlace);
    for (HWND list : {GridTW.handle(), GridRez.handle()})
        SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_GRIDLINES, LVS_EX_GRIDLINES);
    count_ = win32::EditField(EditKol);
    total_ = win32::EditField(LabeledEdit);
    statusBar_ = CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0, 0, 0, window_,
                                 nullptr, instance_, nullptr);
    SendMessageW(statusBar_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    fitCaptions();
    nameForScreenReaders();
    attachResultTips();
}

void TForm1::makeFonts()
{
    for (HFONT font : {font_, boldFont_})
        if (font)
            DeleteObject(font);
    // "MS Sans Serif" is a bitmap face that does not scale; Microsoft Sans Serif is its
    // scalable outline, at the same 11 pixels at 96 DPI.
    font_ = CreateFontW(-scaled(11), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Microsoft Sans Serif");
    boldFont_ = CreateFontW(-scaled(11), 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Microsoft Sans Serif");
}

void TForm1::fitCaptions()
{
    // A caption is at least as wide and tall as its text in the font at hand: no face with
    // the metrics the places were drawn for is sure to be installed.
    const auto fit = [&](HWND caption, Place place, int rightLimit = 0) {
        const SIZE size = win32::controlTextSize(caption, font_);
        // A few pixels beyond the measured text: the static control draws with a margin of its own.
        const int fullWidth = std::max<int>(scaled(place.width), size.cx + scaled(6));
        const int fullHeight = std::max<int>(scaled(place.height), size.cy);
        if (fullWidth == scaled(place.width) && fullHeight == scaled(place.height))
            return;
        // One that would run into the control after it moves left instead.
        const int x = rightLimit > 0 ? std::min(scaled(place.left), scaled(rightLimit) - fullWidth) : scaled(place.left);
        SetWindowPos(caption, nullptr, x, scaled(place.top), fullWidth, fullHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    };
    fit(StaticText1, StaticText1Place);
    fit(Label1, Label1Place, EditKolPlace.left - 4);
    fit(StaticText2, StaticText2Place);
    fit(LabeledEditLabel, LabeledEditLabelPlace);
}

void TForm1::layOut()
{
    makeFonts();
    for (const auto& [control, place] : placed_) {
        SetWindowPos(control, nullptr, scaled(place.left), scaled(place.top), scaled(place.width), scaled(place.height),
                     SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    }
    fitCaptions();
    SendMessageW(EditKolUpDown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(EditKol), 0); // re-aligns it beside the field
    for (int col = 0; col < GridTW.colCount(); ++col)
        SendMessageW(GridTW.handle(), LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(col), scaled(MatrixColumnWidth));
    for (int col = 0; col < GridRez.colCount(); ++col)
        SendMessageW(GridRez.handle(), LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(col), scaled(PairsColumnWidth));
    SendMessageW(statusBar_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    if (rotation_) // the chart's window paints in the window's font, made again here
        SendMessageW(rotation_->chart().handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
    fitToClient();
    scaleResultTips();
    InvalidateRect(window_, nullptr, TRUE);
}

void TForm1::fitToClient()
{
    SendMessageW(statusBar_, WM_SIZE, 0, 0); // along the bottom edge, at the window's width
    InvalidateRect(statusBar_, nullptr, TRUE);
    if (!GridTW.handle())
        return;
    RECT client{}, bar{};
    GetClientRect(window_, &client);
    GetWindowRect(statusBar_, &bar);
    int wider = std::max<int>(0, client.right - scaled(ClientWidth));
    int taller = std::max<int>(0, client.bottom - (bar.bottom - bar.top) - scaled(ClientHeight));
    if (plannerOpen()) {
        // The planner takes the room the results do not use: beside them, or below them when the
        // screen is too narrow for both side by side.
        const RECT area = plannerBelow_ ? RECT{0, scaled(ClientHeight), client.right, client.bottom - (bar.bottom - bar.top)}
                                        : RECT{scaled(ClientWidth), 0, client.right, client.bottom - (bar.bottom - bar.top)};
        planner_->place(area, dpi_, font_);
        (plannerBelow_ ? taller : wider) = 0;
    }
    // As the Linux window: the matrix takes the room; the pairs and the total keep to its right,
    // each drawn afresh where it lands rather than from bits copied from where it was.
    const auto place = [&](HWND control, Place at, int right, int grow, int down, UINT flags = 0) {
        SetWindowPos(control, nullptr, scaled(at.left) + right, scaled(at.top), scaled(at.width) + grow,
                     scaled(at.height) + down, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS | flags);
    };
    place(GridTW.handle(), GridTWPlace, 0, wider, taller);
    place(GridRez.handle(), GridRezPlace, wider, 0, taller);
    place(LabeledEdit, LabeledEditPlace, wider, 0, 0);
    place(LabeledEditLabel, LabeledEditLabelPlace, wider, 0, 0, SWP_NOSIZE); // its size fits its caption
    // The lists draw their grid lines where their rows now are, not over the text drawn before.
    for (HWND list : {GridTW.handle(), GridRez.handle()})
        InvalidateRect(list, nullptr, TRUE);
}

void TForm1::FormCreate()
{
    pairing::labelGrids(GridMA, GridAM, GridRez);
    pairing::loadDefaultTimetable(count_, GridMA, GridAM, timetablefile::userDecimalSeparator());
}

void TForm1::LoadClick()
{
    asOneStep(windowlogic::DefaultStep, [this] {
        pinnedPairs_.clear(); // the rules name pairs of the timetable replaced
        forbiddenPairs_.clear();
        pairing::loadDefaultTimetable(count_, GridMA, GridAM, timetablefile::userDecimalSeparator());
    });
}

void TForm1::ResetClick()
{
    asOneStep(windowlogic::ResetStep, [this] {
        pinnedPairs_.clear();
        forbiddenPairs_.clear();
        FormCreate();
    });
}

void TForm1::ExitClick()
{
    closeAsked();
}

void TForm1::closeAsked()
{
    if (planner_)
        planner_->stopSearch(); // its answer is not waited for by a question box
    if (files_->maybeSave())
        DestroyWindow(window_);
}

pairing::TypedTimetable TForm1::typedTimetable() const
{
    pairing::TypedTimetable typed = pairing::typedTimetable(count_, GridMA, GridAM);
    typed.pinnedPairs = pinnedPairs_;
    typed.forbiddenPairs = forbiddenPairs_;
    return typed;
}

void TForm1::enterTimetable(const pairing::TypedTimetable& typed)
{
    pairing::enterTimetable(typed, count_, GridMA, GridAM);
    pinnedPairs_ = typed.pinnedPairs;
    forbiddenPairs_ = typed.forbiddenPairs;
}

void TForm1::sayRules()
{
    const std::string rules = windowlogic::timetableRulesText(history_.recorded());
    if (rules == saidRules_)
        return;
    if (!rules.empty())
        say(rules);
    else if (win32::controlText(statusBar_) == saidRules_)
        say({});
    saidRules_ = rules;
}

void TForm1::record(const char* what)
{
    if (!writing_ && history_.record(typedTimetable(), what))
        recordedChanged();
}

void TForm1::asOneStep(const char* what, const std::function<void()>& change, const windowlogic::ColumnPlaces& places)
{
    writing_ = true;
    change();
    writing_ = false;
    if (history_.record(typedTimetable(), what, places))
        recordedChanged();
}

void TForm1::togglePlanner()
{
    if (plannerOpen()) {
        planner_->close();
        CheckMenuItem(menu_, PlannerId, MF_BYCOMMAND | MF_UNCHECKED);
        fitToClient();
        SetFocus(GridMA.cells[0]);
        return;
    }
    if (!planner_)
        planner_.emplace(win32::PlannerPane::Window{
            window_, instance_, [this] { return typedTimetable(); }, timetablefile::userDecimalSeparator,
            [this](const windowlogic::PlannerChange& change) {
                asOneStep(change.step.c_str(), [&] { enterTimetable(change.typed); }, change.places);
            }});
    if (!variantsPage_) {
        addVariantsPage();
        variantsPage_->setStartTotal(currentStartTotal()); // a run made before the pane was first opened
    }
    // As the Linux window: the window grows for the pane up to the monitor's work area and never
    // past it, the pane beside the results where its smallest width fits, below them where not.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    RECT frame{}, client{}, bar{};
    GetWindowRect(window_, &frame);
    GetClientRect(window_, &client);
    GetWindowRect(statusBar_, &bar);
    const int chromeWidth = (frame.right - frame.left) - client.right;
    const int chromeHeight = (frame.bottom - frame.top) - client.bottom;
    const windowlogic::PlannerPlace place = windowlogic::placePlanner(
        {scaled(ClientWidth), scaled(ClientHeight) + (bar.bottom - bar.top)}, scaled(win32::PlannerPane::SmallestWidth),
        {scaled(win32::PlannerPane::PreferredWidth), scaled(win32::PlannerPane::PreferredHeight)},
        {client.right, client.bottom}, {(work.right - work.left) - chromeWidth, (work.bottom - work.top) - chromeHeight});
    plannerBelow_ = !place.beside;
    const int width = place.client.width + chromeWidth;
    const int height = place.client.height + chromeHeight;
    if (!IsZoomed(window_))
        SetWindowPos(window_, nullptr, std::clamp<int>(frame.left, work.left, work.right - width),
                     std::clamp<int>(frame.top, work.top, work.bottom - height), width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    planner_->open();
    variantsPage_->refresh();
    CheckMenuItem(menu_, PlannerId, MF_BYCOMMAND | MF_CHECKED);
    fitToClient();
}

void TForm1::undoClick()
{
    if (planner_)
        planner_->stopSearch(); // it worked on the timetable undo replaces
    record(windowlogic::EditStep); // an edit not yet committed is a step of its own
    if (history_.canUndo())
        showRecorded(history_.undo());
}

void TForm1::redoClick()
{
    if (planner_)
        planner_->stopSearch();
    record(windowlogic::EditStep);
    if (history_.canRedo())
        showRecorded(history_.redo());
}

void TForm1::showRecorded(const pairing::TypedTimetable& typed)
{
    writing_ = true;
    enterTimetable(typed);
    writing_ = false;
    recordedChanged();
}

void TForm1::recordedChanged()
{
    if (freshness_.recorded(history_.recorded()) && freshness_.state() != windowlogic::Results::None)
        setResultsStale(freshness_.state() == windowlogic::Results::Stale);
    EnableMenuItem(menu_, UndoId, MF_BYCOMMAND | (history_.canUndo() ? MF_ENABLED : MF_GRAYED));
    EnableMenuItem(menu_, RedoId, MF_BYCOMMAND | (history_.canRedo() ? MF_ENABLED : MF_GRAYED));
    files_->updateTitle();
    sayRules();
    if (pinnedPairs_ != pinsDrawn_ || forbiddenPairs_ != forbidsDrawn_) { // undo may bring back others
        pinsDrawn_ = pinnedPairs_;
        forbidsDrawn_ = forbiddenPairs_;
        InvalidateRect(GridTW.handle(), nullptr, FALSE);
    }
    if (planner_) {
        planner_->followFlights(history_.lastPlaces());
        planner_->refresh();
    }
    if (plannerOpen())
        variantsPage_->refresh();
}

void TForm1::setResultsStale(bool stale)
{
    const std::string staleText = windowlogic::StaleResultsText;
    if (stale)
        say(staleText);
    else if (resultsStale_ && win32::controlText(statusBar_) == staleText)
        say({});
    if (stale != resultsStale_) {
        resultsStale_ = stale;
        for (HWND result : {GridTW.handle(), GridRez.handle(), LabeledEdit})
            InvalidateRect(result, nullptr, TRUE);
        updateRotationChart();
    }
    if (variantsPage_)
        variantsPage_->setStartTotal(currentStartTotal());
}

std::optional<std::int64_t> TForm1::currentStartTotal() const
{
    return resultsStale_ || !results_ ? std::nullopt : std::optional<std::int64_t>(runState_.BestTotal);
}

void TForm1::pasteInto(win32::TimetableRowGrid& grid, int col)
{
    const windowlogic::PastePlan plan = windowlogic::planPaste(
        windowlogic::pastedRows(win32::clipboardText(window_)), col, win32::TimetableRowGrid::Columns);
    if (plan.rows.empty())
        return;
    asOneStep(windowlogic::PasteStep, [&] {
        for (std::size_t row = 0; row < plan.rows.size(); ++row) {
            win32::TimetableRowGrid& into = plan.block() ? (row == 0 ? GridMA : GridAM) : grid;
            for (std::size_t i = 0; i < plan.rows[row].size(); ++i)
                into.setCell(plan.firstColumn + static_cast<int>(i), 1, plan.rows[row][i]);
        }
    });
    const std::string leftOut = windowlogic::leftOutText(plan);
    if (!leftOut.empty())
        say(leftOut);
    SendMessageW(GetFocus(), EM_SETSEL, 0, -1);
}

void TForm1::cellNotified(int id, WORD code)
{
    const int index = id - FirstCellId;
    win32::TimetableRowGrid& grid = index < win32::TimetableRowGrid::Columns ? GridMA : GridAM;
    const int col = index % win32::TimetableRowGrid::Columns;
    switch (code) {
    case EN_SETFOCUS:
        makeTabStop(grid, grid.cells[static_cast<std::size_t>(col)]);
        break;
    case EN_KILLFOCUS:
    case win32::CellCommitted:
        record(windowlogic::EditStep);
        break;
    case win32::CellPasted:
        pasteInto(grid, col);
        break;
    case win32::CellPrevious:
        if (col > 0)
            SetFocus(grid.cells[static_cast<std::size_t>(col - 1)]);
        break;
    case win32::CellNext:
        if (col + 1 < win32::TimetableRowGrid::Columns)
            SetFocus(grid.cells[static_cast<std::size_t>(col + 1)]);
        break;
    }
}

void TForm1::makeTabStop(const win32::TimetableRowGrid& grid, HWND cell)
{
    for (HWND other : grid.cells) {
        const LONG_PTR style = GetWindowLongPtrW(other, GWL_STYLE);
        SetWindowLongPtrW(other, GWL_STYLE, other == cell ? style | WS_TABSTOP : style & ~static_cast<LONG_PTR>(WS_TABSTOP));
    }
}

void TForm1::copyGrid(const win32::ListViewGrid& grid)
{
    std::string text;
    for (int row = 0; row < grid.rowCount(); ++row) {
        for (int col = 0; col < grid.colCount(); ++col) {
            const std::string cell = grid.cell(col, row);
            text += (col > 0 ? "\t" : "") + (cell == pairing::BlankCell ? std::string() : cell);
        }
        text += "\r\n";
    }
    win32::setClipboardText(window_, text);
}

void TForm1::openDropped(HDROP drop)
{
    const auto dropped = win32::systemFunction<decltype(DragQueryFileW)>(L"shell32.dll", "DragQueryFileW");
    const auto finish = win32::systemFunction<decltype(DragFinish)>(L"shell32.dll", "DragFinish");
    if (!dropped || !finish)
        return;
    std::wstring path;
    if (dropped(drop, 0xFFFFFFFF, nullptr, 0) == 1) {
        path.resize(dropped(drop, 0, nullptr, 0) + 1);
        path.resize(dropped(drop, 0, path.data(), static_cast<UINT>(path.size())));
    }
    finish(drop);
    if (!path.empty() && files_->maybeSave())
        files_->openFile(path);
}

void TForm1::correctCount()
{
    const std::string typed = count_.text();
    const windowlogic::CountCorrection correction = windowlogic::correctCount(typed);
    if (correction.count != typed)
        count_.setText(correction.count);
    if (!correction.note.empty())
        countNote_ = correction.note;
}

void TForm1::say(const std::string& text)
{
    SendMessageW(statusBar_, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(win32::wide(text).c_str()));
    win32::nameChanged(statusBar_); // the bar is named by what it says
}

void TForm1::openRotationChart()
{
    if (!rotation_) {
        rotation_ = std::make_unique<win32::RotationChartWindow>(window_, dpi_, font_);
        rotation_->chart().setTimetableFile([this] { return files_->currentFile(); });
        updateRotationChart();
    }
    rotation_->show();
}

void TForm1::updateRotationChart()
{
    if (!rotation_)
        return;
    // A variant chosen on the planner's page is charted with its own total, as the matrix shows it.
    const int number = variantShown();
    const planner::RankedPairing* variant = number > 0 ? windowlogic::variantOf(variantsPage_->sheet(), number) : nullptr;
    const std::string total = variant ? windowlogic::variantTotalText(number, variant->total, variantsPage_->sheet().ranked.front().total)
                                      : win32::controlText(LabeledEdit);
    rotation_->setData(matrixSheet_ ? windowlogic::RotationData{matrixSheet_->departures, matrixSheet_->crews, total}
                                    : windowlogic::RotationData{},
                       resultsStale_, number);
}

void TForm1::BtnStartClick()
{
    say({});
    correctCount();
    // A correction of the count this run reads, made now or as the field lost the focus to
    // Start, is said again after the run unless the run has more to say.
    const std::string countNote = std::exchange(countNote_, {});
    record(windowlogic::EditStep); // the cells and the count as the run reads them
    const std::string separator = timetablefile::userDecimalSeparator();
    pairing::RunControls controls{count_, GridMA, GridAM, GridTW, GridRez, total_, separator};
    results_.reset();
    // The grids take their few hundred cells without redrawing after each, then paint once
    // (the matrix's marks go with the results).
    GridTW.beginUpdate();
    GridRez.beginUpdate();
    const pairing::RunOutcome outcome = pairing::BtnStartClick(runState_, controls);
    GridTW.endUpdate();
    GridRez.endUpdate();
    EnableMenuItem(menu_, ExportResultsId,
                   MF_BYCOMMAND | (std::holds_alternative<pairing::RunSummary>(outcome) ? MF_ENABLED : MF_GRAYED));
    matrixSheet_.reset();
    if (const auto* summary = std::get_if<pairing::RunSummary>(&outcome)) {
        results_ = *summary;
        matrixSheet_ = windowlogic::startSheet(*summary, runState_);
        updateRotationChart();
        matrixColumn_ = std::min(matrixColumn_, runState_.FlightCount - 1);
        freshness_.ran(history_.recorded());
        setResultsStale(false);
        if (variantsPage_) {
            // Start's results take the matrix back from a variant; prices asked for stay.
            variantsPage_->showStartResults();
            if (pricesShown())
                fillMatrix();
        }
        if (summary->smallestTotal < runState_.BestTotal)
            say(pairing::smallestTotalNote(summary->smallestTotal));
        else if (!countNote.empty())
            say(countNote);
        return;
    }
    freshness_.refused();
    updateRotationChart();
    if (const auto* invalidCount = std::get_if<pairing::InvalidCount>(&outcome)) {
        showErrorReport(window_, invalidCount->message());
    } else if (const auto* invalid = std::get_if<pairing::InvalidTimetable>(&outcome)) {
        // The refused cell and the reason, in the status bar and in the message box (which a
        // screen reader speaks), and the cell takes the focus with its text selected.
        const win32::TimetableRowGrid& grid = invalid->timetable == pairing::Direction::MexicoAcapulco ? GridMA : GridAM;
        const std::string refusal = pairing::refusalText(*invalid, grid.cell(invalid->col, 1), separator);
        say(refusal);
        MessageBoxW(window_, win32::wide(pairing::invalidTimetableMessage() + ".\n\n" + refusal).c_str(),
                    win32::wide(pairing::InvalidTimetableCaption).c_str(), MB_OK | MB_ICONERROR);
        SetFocus(grid.cells[static_cast<std::size_t>(invalid->col)]);
    }
}

LRESULT TForm1::drawMatrixCell(NMLVCUSTOMDRAW& draw)
{
    switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        // Before the first results there is nothing to mark: the list draws itself.
        return results_ ? CDRF_NOTIFYITEMDRAW : CDRF_DODEFAULT;
    case CDDS_ITEMPREPAINT:
        return CDRF_NOTIFYSUBITEMDRAW;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
        // The list's item c is matrix column c; its subitem i + 1 is Acapulco flight i.
        const int column = static_cast<int>(draw.nmcd.dwItemSpec);
        const int acapulco = draw.iSubItem - 1;
        const bool chosen = matrixSheet_ && acapulco >= 0 && acapulco < static_cast<int>(matrixSheet_->cells.size()) &&
                            column < static_cast<int>(matrixSheet_->cells[static_cast<std::size_t>(acapulco)].size()) &&
                            matrixSheet_->cells[static_cast<std::size_t>(acapulco)][static_cast<std::size_t>(column)].chosen;
        SelectObject(draw.nmcd.hdc, chosen ? boldFont_ : font_);
        draw.clrText = resultsStale_ ? StaleText : RGB(0, 0, 0);
        draw.clrTextBk = chosen ? RGB(0xFF, 0xD8, 0x9E) : RGB(0xFF, 0xFF, 0xFF);
        return CDRF_NEWFONT | CDRF_NOTIFYPOSTPAINT;
    }
    case CDDS_ITEMPOSTPAINT | CDDS_SUBITEM:
        drawCellRule(draw);
        return CDRF_DODEFAULT;
    }
    return CDRF_DODEFAULT;
}

LRESULT TForm1::drawPairsCell(NMLVCUSTOMDRAW& draw)
{
    if (draw.nmcd.dwDrawStage == CDDS_PREPAINT)
        return resultsStale_ ? CDRF_NOTIFYITEMDRAW : CDRF_DODEFAULT;
    if (draw.nmcd.dwDrawStage == CDDS_ITEMPREPAINT)
        draw.clrText = resultsStale_ ? StaleText : RGB(0, 0, 0);
    return CDRF_DODEFAULT;
}

LRESULT CALLBACK TForm1::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* form = static_cast<TForm1*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        form->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<TForm1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!form)
        return DefWindowProcW(window, message, wParam, lParam);
    // An error that escapes a handler gets the standard report, and the window goes on.
    try {
        return form->handle(message, wParam, lParam);
    } catch (const std::exception& error) {
        showErrorReport(window, error.what());
    } catch (...) {
        showErrorReport(window, "unknown error");
    }
    return 0;
}

LRESULT TForm1::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wParam) >= FirstCellId && LOWORD(wParam) < FirstCellId + 2 * win32::TimetableRowGrid::Columns) {
            cellNotified(LOWORD(wParam), HIWORD(wParam));
            return 0;
        }
        switch (LOWORD(wParam)) {
        case OpenId:
            files_->openClick();
            return 0;
        case SaveId:
            files_->saveClick();
            return 0;
        case SaveAsId:
            files_->saveAsClick();
            return 0;
        case ExportResultsId:
            files_->exportResultsClick();
            return 0;
        case UndoId:
            undoClick();
            return 0;
        case RedoId:
            redoClick();
            return 0;
        case CopyId:
            copyFocused();
            return 0;
        case PinPairId:
        case ForbidPairId:
            // The keys are the matrix's: elsewhere they do nothing.
            if (GetFocus() == GridTW.handle())
                toggleRule(LOWORD(wParam) == PinPairId ? windowlogic::PairRule::Pinned : windowlogic::PairRule::Forbidden);
            return 0;
        case PlannerId:
            togglePlanner();
            return 0;
        case RotationChartId:
            openRotationChart();
            return 0;
        case LoadId:
            LoadClick();
            return 0;
        case ResetId:
            ResetClick();
            return 0;
        case ExitId:
            ExitClick();
            return 0;
        case BtnStartId:
            if (HIWORD(wParam) == BN_CLICKED)
                BtnStartClick();
            return 0;
        case EditKolId:
            if (HIWORD(wParam) == EN_CHANGE)
                countNote_.clear(); // a count typed since is no longer the one corrected
            if (HIWORD(wParam) == EN_KILLFOCUS) {
                correctCount();
                record(windowlogic::CountStep);
                if (!countNote_.empty())
                    say(countNote_); // after what the record said of the results
            }
            return 0;
        }
        break;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->code == LVN_GETDISPINFOW && (header->hwndFrom == GridTW.handle() || header->hwndFrom == GridRez.handle())) {
            (header->hwndFrom == GridTW.handle() ? GridTW : GridRez).displayInfo(*reinterpret_cast<NMLVDISPINFOW*>(lParam));
            return 0;
        }
        if (header->hwndFrom == GridTW.handle() && header->code == NM_CUSTOMDRAW)
            return drawMatrixCell(*reinterpret_cast<NMLVCUSTOMDRAW*>(lParam));
        if (header->hwndFrom == GridRez.handle() && header->code == NM_CUSTOMDRAW)
            return drawPairsCell(*reinterpret_cast<NMLVCUSTOMDRAW*>(lParam));
        if (header->hwndFrom == GridTW.handle() && header->code == LVN_KEYDOWN &&
            matrixKey(*reinterpret_cast<NMLVKEYDOWN*>(lParam)))
            return 0;
        if (header->hwndFrom == GridTW.handle() && (header->code == NM_CLICK || header->code == NM_RCLICK))
            matrixClicked(*reinterpret_cast<NMITEMACTIVATE*>(lParam));
        // Ctrl+C in a result grid copies it whole, headers and all, for a spreadsheet.
        if (header->code == LVN_KEYDOWN && reinterpret_cast<NMLVKEYDOWN*>(lParam)->wVKey == 'C' &&
            (GetKeyState(VK_CONTROL) & 0x8000))
            copyGrid(header->hwndFrom == GridTW.handle() ? GridTW : GridRez);
        break;
    }
    case WM_VSCROLL:
        // The count's arrows changed it.
        if (reinterpret_cast<HWND>(lParam) == EditKolUpDown && LOWORD(wParam) == SB_THUMBPOSITION)
            record(windowlogic::CountStep);
        return 0;
    case WM_CONTEXTMENU:
        if (showResultMenu(reinterpret_cast<HWND>(wParam), lParam))
            return 0;
        break;
    case WM_DROPFILES:
        openDropped(reinterpret_cast<HDROP>(wParam));
        return 0;
    case WM_CLOSE:
        closeAsked();
        return 0;
    case WM_SIZE:
        fitToClient();
        return 0;
    case WM_ACTIVATE:
        // The focus leaves with the window (for a dialog, another program) and comes back to the
        // same control, as in a dialog box.
        if (LOWORD(wParam) == WA_INACTIVE) {
            if (const HWND focus = GetFocus(); focus && IsChild(window_, focus))
                focused_ = focus;
            return 0;
        }
        if (focused_ && IsWindow(focused_) && !IsIconic(window_)) {
            SetFocus(focused_);
            return 0;
        }
        break;
    case WM_CTLCOLORSTATIC:
        // Captions on the window's silver; the read-only total stays white like the grids.
        if (reinterpret_cast<HWND>(lParam) != LabeledEdit) {
            SetBkColor(reinterpret_cast<HDC>(wParam), RGB(0xC0, 0xC0, 0xC0));
            return reinterpret_cast<LRESULT>(silver_);
        }
        SetBkColor(reinterpret_cast<HDC>(wParam), RGB(0xFF, 0xFF, 0xFF));
        SetTextColor(reinterpret_cast<HDC>(wParam), resultsStale_ ? StaleText : RGB(0, 0, 0));
        return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
    case WM_GETMINMAXINFO: {
        auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        // The planner beside the results keeps its smallest width, with nothing of it cut.
        const int planner = plannerOpen() && !plannerBelow_ ? win32::PlannerPane::SmallestWidth : 0;
        limits->ptMinTrackSize.x = MulDiv(MinimumWidth + planner, static_cast<int>(dpi_), 96);
        RECT bar{};
        if (statusBar_)
            GetWindowRect(statusBar_, &bar);
        limits->ptMinTrackSize.y = MulDiv(MinimumHeight, static_cast<int>(dpi_), 96) + (bar.bottom - bar.top);
        return 0;
    }
    case WM_DPICHANGED: {
        // Moved to a monitor of another scale: everything is placed and lettered for it.
        dpi_ = HIWORD(wParam);
        const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(window_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        layOut();
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}
