/*
 * Builds the planner as a child window with a row of tabs; its first page is a table of flights
 * against shifts of their departures, with a search for better departures below it. refresh()
 * reads the owner's timetable and hands the computing to background workers, whose answers come
 * back as posted messages and fill sheet_ and the controls on the pane's own thread. A generation
 * number ties each answer to the timetable it was computed from, and the table shown can be acted
 * on only while its generation is the current one. The list keeps no cells itself: its texts,
 * colours and locks are read from sheet_ as it paints. Moves and improvements leave through
 * window_.apply, so the pane never writes a timetable cell itself.
 */
#include "PlannerPane.h"

#include "Accessibility.h"
#include "Win32Cells.h"
#include "Win32Clipboard.h"

#include "windowlogic/WindowTexts.h"

#include <oleacc.h>

#include <algorithm>

namespace win32 {

namespace {

// Both the pane and its page of shifts are windows of this class, so both reach the same handle(),
// which tells them apart by comparing the window with pane_.
const wchar_t* const PaneClass = L"MexicoPlannerPane";
// The message that brings a worker's answer to the pane's thread: its lParam a heap call.
constexpr UINT WorkAnswer = WM_APP + 17;

// The controls of the shifts page send their commands to shifts_, their parent, and the tabs
// notify pane_. The last id is a timer's, not a control's.
enum ControlId : int { TabsId = 1, ListId, WindowEditId, StepEditId, ImproveId, ApplyId, ProgressTimerId };

// The list's columns: the flight (its lock as the item's check box), then the sheet's columns
// from the stable range on; the lock has no column of its own.
constexpr int FlightWidth = 150, StableWidth = 70, CurveWidth = 120, ShiftWidth = 40;

// List column 0 stands for the sheet's lock column; from 1 on the two numberings agree, so list
// column 3 is sheet column 3. A column of the list has to pass through here before it is used to
// read a cell of the sheet.
int sheetColumn(int listColumn)
{
    return listColumn == 0 ? windowlogic::PlannerSheet::LockColumn : listColumn;
}

COLORREF colour(const windowlogic::Rgb& rgb)
{
    return RGB(rgb.red, rgb.green, rgb.blue);
}

// GetCurrentThread names whichever thread calls it, so this has to run on the worker itself;
// called from the pane's thread it would slow the window instead.
void lowerWorker()
{
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
}

// The control is made with no size, since layOutShifts() or layOutContent() places it later. For a
// child window the menu argument of CreateWindowExW carries the control's id, hence the cast.
HWND child(HWND parent, const wchar_t* kind, const wchar_t* text, DWORD style, int id = 0, DWORD extendedStyle = 0)
{
    return CreateWindowExW(extendedStyle, kind, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
}

} // namespace

// The first function given to work_ may run on a worker's thread, so it touches no control and
// only posts. The window is made afterwards, with `this` as its creation parameter, and stays
// hidden until open().
PlannerPane::PlannerPane(Window window)
    : window_(std::move(window)),
      work_({[this](std::function<void()> call) {
                 // The call travels as a raw pointer and has one owner at a time: this function
                 // until the post succeeds, then the message. It is freed by the WorkAnswer case
                 // in handle(), by the destructor for messages not delivered, or here when posting
                 // fails.
                 auto* posted = new std::function<void()>(std::move(call));
                 if (!PostMessageW(pane_, WorkAnswer, 0, reinterpret_cast<LPARAM>(posted)))
                     delete posted; // the pane is gone: the answer is of no use
             },
             lowerWorker})
{
    WNDCLASSEXW paneClass{};
    paneClass.cbSize = sizeof paneClass;
    paneClass.lpfnWndProc = &PlannerPane::paneProc;
    paneClass.hInstance = window_.instance;
    paneClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    paneClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    paneClass.lpszClassName = PaneClass;
    RegisterClassExW(&paneClass); // a second pane finds it registered
    pane_ = CreateWindowExW(WS_EX_CONTROLPARENT, PaneClass, wide(windowlogic::PlannerTitle).c_str(),
                            WS_CHILD | WS_CLIPCHILDREN, 0, 0, 0, 0, window_.owner, nullptr, window_.instance, this);
    tabs_ = child(pane_, WC_TABCONTROLW, L"", WS_TABSTOP | WS_CLIPSIBLINGS, TabsId);
    nameControl(tabs_, {wide(windowlogic::PlannerTitle), wide(windowlogic::PlannerTabsDescription), false, false});
    // The page is made through the same addPage() as pages added from outside, so its tab and its
    // entry in pages_ both get index 0, which open() relies on.
    addPage(windowlogic::ShiftsTabName, [this](HWND parent, const RECT& area) { return makeShiftsPage(parent, area); });
}

// The order matters. The search is told to stop so that the wait is short, the workers end before
// the queue is emptied so that none can post again, and the window goes last because the posted
// messages are addressed to it.
PlannerPane::~PlannerPane()
{
    stopSearch();
    work_.waitForWorkers();
    // Answers posted and not yet delivered go with the window.
    MSG left;
    // The calls are deleted without being run: they would write to a sheet and to controls that
    // are about to go.
    while (PeekMessageW(&left, pane_, WorkAnswer, WorkAnswer, PM_REMOVE))
        delete reinterpret_cast<std::function<void()>*>(left.lParam);
    DestroyWindow(pane_);
}

// The tab and the entry in pages_ are both appended, so a tab's index is also its page's index;
// showTab() and stepTab() depend on that. The page shows at once only when its tab is the selected
// one.
HWND PlannerPane::addPage(const std::string& name, const PageMaker& make)
{
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    std::wstring text = wide(name);
    item.pszText = text.data();
    const int index = static_cast<int>(SendMessageW(tabs_, TCM_GETITEMCOUNT, 0, 0));
    SendMessageW(tabs_, TCM_INSERTITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    RECT area{};
    GetClientRect(tabs_, &area);
    // With FALSE the tab control turns its whole rectangle into the area inside its frame. The
    // tabs may have no size yet; layOutContent() sizes every page again once they have one.
    SendMessageW(tabs_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    const HWND page = make(pane_, area);
    pages_.push_back({page, make});
    ShowWindow(page, index == TabCtrl_GetCurSel(tabs_) ? SW_SHOW : SW_HIDE);
    return page;
}

// Makes the page's controls once, hidden where they have nothing to show yet, and names them for
// screen readers. The order in which they are made is the order in which Tab visits them: table,
// the two numbers, Improve, the moves, Apply.
HWND PlannerPane::makeShiftsPage(HWND parent, const RECT& area)
{
    shifts_ = CreateWindowExW(WS_EX_CONTROLPARENT, PaneClass, wide(windowlogic::ShiftsTabName).c_str(),
                              WS_CHILD | WS_CLIPCHILDREN, area.left, area.top, area.right - area.left,
                              area.bottom - area.top, parent, nullptr, window_.instance, this);
    summary_ = child(shifts_, L"STATIC", L"", SS_LEFT);
    catchingUp_ = child(shifts_, L"STATIC", L"", SS_LEFT);
    // WS_CLIPCHILDREN: repainting the rows leaves the header alone. Without it Wine repaints every
    // column's header with them, which took 17 of the 18 ms of a repaint of this table.
    list_ = child(shifts_, WC_LISTVIEWW, L"",
                  LVS_REPORT | LVS_OWNERDATA | LVS_NOSORTHEADER | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_TABSTOP |
                      WS_CLIPCHILDREN,
                  ListId, WS_EX_CLIENTEDGE);
    // The mask and the value are the same three styles, so these are switched on and any other
    // extended style is left as it is.
    SendMessageW(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT,
                 LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    windowCaption_ = child(shifts_, L"STATIC", wide(windowlogic::ImproveWindowCaption).c_str(), SS_LEFT);
    windowEdit_ = child(shifts_, L"EDIT", L"", ES_NUMBER | WS_BORDER | WS_TABSTOP, WindowEditId);
    windowUpDown_ = child(shifts_, UPDOWN_CLASSW, L"", UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS);
    stepCaption_ = child(shifts_, L"STATIC", wide(windowlogic::ImproveStepCaption).c_str(), SS_LEFT);
    stepEdit_ = child(shifts_, L"EDIT", L"", ES_NUMBER | WS_BORDER | WS_TABSTOP, StepEditId);
    stepUpDown_ = child(shifts_, UPDOWN_CLASSW, L"", UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS);
    for (const auto& [upDown, edit, value] : {std::tuple{windowUpDown_, windowEdit_, windowlogic::ImproveWindowDefault},
                                              std::tuple{stepUpDown_, stepEdit_, windowlogic::ImproveStepDefault}}) {
        // The buddy is set before the position, because UDS_SETBUDDYINT writes the position into
        // the buddy's text; in the other order the edit would start empty. The lower bound of 1
        // keeps the arrows from reaching a step or window of zero.
        SendMessageW(upDown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit), 0);
        SendMessageW(upDown, UDM_SETRANGE32, 1, windowlogic::ImproveLimit);
        SendMessageW(upDown, UDM_SETPOS32, 0, value);
    }
    improveButton_ = child(shifts_, L"BUTTON", L"&Improve", BS_PUSHBUTTON | WS_TABSTOP, ImproveId);
    progress_ = child(shifts_, PROGRESS_CLASSW, L"", 0);
    // The search reports its progress as a share, shown in thousandths: a share of 0.25 puts the
    // bar at 250.
    SendMessageW(progress_, PBM_SETRANGE32, 0, 1000);
    ShowWindow(progress_, SW_HIDE);
    improveSummary_ = child(shifts_, L"STATIC", L"", SS_LEFT);
    moves_ = child(shifts_, L"LISTBOX", L"", LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP);
    applyButton_ = child(shifts_, L"BUTTON", L"&Apply", BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED, ApplyId);
    ShowWindow(moves_, SW_HIDE);

    // A reader hears a row as the current cell of it: the flight, the shift and what it makes.
    nameControl(list_, {wide(windowlogic::WhatIfTableName), {}, false, false}, [this](long child) {
        // Accessibility numbers a list's items from 1, so child 5 is row 4; setCurrent() adds the
        // 1 back when it announces a row. currentColumn_ is read when the question is asked, so
        // the same row answers differently once the current cell has moved along it.
        const int row = static_cast<int>(child) - 1;
        if (!sheet_.hasTable() || row >= sheet_.rowCount() || currentColumn_ >= sheet_.columnCount())
            return ChildText{};
        const int column = sheetColumn(currentColumn_);
        return ChildText{wide(sheet_.spokenCell(row, column)), wide(sheet_.cell(row, column).description)};
    });
    // The list asks with its own column numbers and may ask before the first table has arrived; an
    // empty text then means no tip. The width is set here for the DPI known so far and again by
    // place().
    tips_.attach(
        list_,
        [this](int row, int column) {
            return sheet_.hasTable() && row < sheet_.rowCount() && column < sheet_.columnCount()
                       ? sheet_.cell(row, sheetColumn(column)).tooltip
                       : std::string();
        },
        scaled(CellTipWidth));
    nameControl(windowEdit_, {wide(windowlogic::ImproveWindowName), {}, false, false});
    nameControl(stepEdit_, {wide(windowlogic::ImproveStepName), {}, false, false});
    nameControl(moves_, {wide(windowlogic::ImproveMovesName), {}, false, false});
    nameControl(progress_, {wide(windowlogic::SearchProgressName), {}, false, false});
    nameControl(summary_, {wide(windowlogic::PlannerTitle), {}, true, false});
    nameControl(improveSummary_, {L"Improve", {}, true, false});
    nameControl(catchingUp_, {wide(windowlogic::CatchingUpText), {}, true, false});
    for (HWND button : {improveButton_, applyButton_})
        nameControl(button, {wide(controlText(button)), {}, false, false, ROLE_SYSTEM_PUSHBUTTON});
    return shifts_;
}

// The DPI and the font are stored first, since scaled() and layOutShifts() read them. The tabs get
// the font before the layout because the height of their row, and so the display area left for the
// pages, depends on it.
void PlannerPane::place(const RECT& area, UINT dpi, HFONT font)
{
    dpi_ = dpi;
    font_ = font;
    tips_.setWidth(scaled(CellTipWidth));
    SetWindowPos(pane_, nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(tabs_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    layOutContent();
}

// Lays everything out at its full height, even when the pane is shorter, and leaves it to
// scrollTo() to move the result under the pane's edge. Sizes are set here without moving anything,
// positions there without sizing.
void PlannerPane::layOutContent()
{
    RECT view{};
    GetClientRect(pane_, &view);
    // Decided on the height, which the vertical bar does not change. The client area is then read
    // again because the bar takes some of its width, and everything below is laid out to that
    // narrower width.
    scrolls_ = view.bottom < scaled(SmallestHeight);
    ShowScrollBar(pane_, SB_VERT, scrolls_);
    GetClientRect(pane_, &view); // narrower by the bar
    contentHeight_ = std::max<int>(view.bottom, scaled(SmallestHeight));
    const int width = view.right;
    SetWindowPos(tabs_, nullptr, 0, 0, width, contentHeight_, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    // display_ is kept in coordinates of the unscrolled content; scrollTo() subtracts the scroll
    // position from its top each time it places the pages.
    display_ = RECT{0, 0, width, contentHeight_};
    SendMessageW(tabs_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display_));
    // The tab control keeps only its tabs and frame, so that the pages, after it in the order
    // Tab follows, are seen and clicked through its display area.
    HRGN tabsAndFrame = CreateRectRgn(0, 0, width, contentHeight_);
    HRGN displayArea = CreateRectRgn(display_.left, display_.top, display_.right, display_.bottom);
    CombineRgn(tabsAndFrame, tabsAndFrame, displayArea, RGN_DIFF);
    DeleteObject(displayArea);
    SetWindowRgn(tabs_, tabsAndFrame, TRUE); // the system owns the region from here
    for (const auto& [page, make] : pages_)
        SetWindowPos(page, nullptr, 0, 0, display_.right - display_.left, display_.bottom - display_.top,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    // Has to follow the sizing of the pages, since it reads the client area of shifts_.
    layOutShifts();
    SCROLLINFO bar{};
    bar.cbSize = sizeof bar;
    bar.fMask = SIF_RANGE | SIF_PAGE;
    // The range of a scroll bar includes both ends, and its furthest position is nMax - nPage + 1.
    // For content 500 high in a pane of 400 that is 499 - 400 + 1 = 100, the same limit scrollTo()
    // clamps to.
    bar.nMax = contentHeight_ - 1;
    bar.nPage = static_cast<UINT>(view.bottom);
    SetScrollInfo(pane_, SB_VERT, &bar, scrolls_);
    // Setting -1 defeats the early return in scrollTo(), so that the tabs and pages are placed
    // even if the position has not changed. The old position is clamped there, which pulls the
    // content down again when the pane has grown.
    const int top = scrollTop_;
    scrollTop_ = -1; // placed afresh
    scrollTo(top);
}

// Accepts any position and clamps it, so callers may pass one before the start or past the end;
// content that fits the pane gives a limit of 0. Moving a page carries its controls along, so only
// the tabs and pages are moved.
void PlannerPane::scrollTo(int top)
{
    RECT view{};
    GetClientRect(pane_, &view);
    top = std::clamp<int>(top, 0, std::max<int>(0, contentHeight_ - view.bottom));
    if (top == scrollTop_)
        return;
    scrollTop_ = top;
    SetScrollPos(pane_, SB_VERT, top, TRUE);
    SetWindowPos(tabs_, nullptr, 0, -top, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
    for (const auto& [page, make] : pages_)
        SetWindowPos(page, nullptr, display_.left, display_.top - top, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
}

// Scrolls as little as needed. At 96 DPI in a pane 400 high, a control from 390 to 420 scrolls by
// min(24, 386) = 24. One from 100 to 700 scrolls by min(304, 96) = 96, so that its top stays
// visible although its bottom cannot.
void PlannerPane::bringIntoView(HWND control)
{
    if (!control || !IsChild(pane_, control))
        return;
    RECT box{}, view{};
    GetWindowRect(control, &box);
    MapWindowPoints(nullptr, pane_, reinterpret_cast<POINT*>(&box), 2);
    GetClientRect(pane_, &view);
    // Its top in view, and its bottom too where the pane is tall enough for both.
    if (box.top < 0)
        scrollTo(scrollTop_ + box.top - scaled(4));
    else if (box.bottom > view.bottom)
        scrollTo(scrollTop_ + std::min<int>(box.bottom - view.bottom + scaled(4), box.top - scaled(4)));
}

// Works down the page with `top`, every height fixed except the table's, which takes what is left.
// It can be called before the first table, when the list has no columns to widen.
void PlannerPane::layOutShifts()
{
    RECT page{};
    GetClientRect(shifts_, &page);
    const int width = page.right - scaled(8);
    const int line = scaled(18);
    int top = scaled(4);
    const auto put = [&](HWND control, int left, int y, int w, int h) {
        SetWindowPos(control, nullptr, left, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    };
    put(summary_, scaled(4), top, width - scaled(4), 2 * line);
    top += 2 * line;
    put(catchingUp_, scaled(4), top, width - scaled(4), line);
    top += line;
    // Below the table: Improve's row, its progress, its summary, its moves and Apply.
    const int below = scaled(26) + scaled(12) + 2 * line + scaled(60) + scaled(30);
    // At 96 DPI `top` is 58 here and `below` is 164, so a page 600 high gives the table 378 and
    // Apply ends at 598. A height added further down has to be added to `below` too, or the last
    // controls run off the page. On a low page the table keeps 80.
    const int tableHeight = std::max<int>(scaled(80), page.bottom - top - below);
    put(list_, scaled(4), top, width - scaled(4), tableHeight);
    top += tableHeight + scaled(4);
    int left = scaled(4);
    // Widths at 96 DPI, with a gap of 6 after each control: the caption starts at 4 and its edit
    // at 4 + 70 + 6 = 80. The captions sit 4 lower so that their text lines up with the text in
    // the edits.
    for (const auto& [control, w] : {std::pair{windowCaption_, 70}, std::pair{windowEdit_, 60}, std::pair{stepCaption_, 60},
                                     std::pair{stepEdit_, 60}, std::pair{improveButton_, 80}}) {
        put(control, left, top + (control == windowCaption_ || control == stepCaption_ ? scaled(4) : 0), scaled(w),
            scaled(22));
        left += scaled(w) + scaled(6);
    }
    // A spin box with UDS_ALIGNRIGHT takes its place at the edit's right edge, and narrows the
    // edit for it, only when the buddy is set. The edits have just been moved to their full width,
    // so it is set again.
    SendMessageW(windowUpDown_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(windowEdit_), 0);
    SendMessageW(stepUpDown_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(stepEdit_), 0);
    top += scaled(26);
    put(progress_, scaled(4), top, width - scaled(4), scaled(10));
    top += scaled(12);
    put(improveSummary_, scaled(4), top, width - scaled(4), 2 * line);
    top += 2 * line;
    put(moves_, scaled(4), top, width - scaled(4), scaled(56));
    top += scaled(60);
    put(applyButton_, scaled(4), top, scaled(80), scaled(24));
    // The header has no columns until showFigures() inserts them with these same widths, so the
    // loop does nothing before that. Later it rescales them for a new DPI.
    const int columns = static_cast<int>(SendMessageW(reinterpret_cast<HWND>(SendMessageW(list_, LVM_GETHEADER, 0, 0)),
                                                      HDM_GETITEMCOUNT, 0, 0));
    for (int c = 0; c < columns; ++c)
        SendMessageW(list_, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(c),
                     scaled(c == 0 ? FlightWidth : c == windowlogic::PlannerSheet::StableColumn ? StableWidth
                                                : c == windowlogic::PlannerSheet::CurveColumn ? CurveWidth
                                                                                               : ShiftWidth));
}

// The pane is shown before refresh(), which asks for new figures only while isOpen() holds. The
// list gets the focus at once, before its figures have arrived.
void PlannerPane::open()
{
    ShowWindow(pane_, SW_SHOW);
    refresh();
    TabCtrl_SetCurSel(tabs_, 0);
    showTab(0);
    SetFocus(list_);
}

// Only hides the window: the sheet keeps its table, so opening again shows the last one until the
// new figures come. A search still running notices the stop by itself and its result is delivered
// to the hidden pane.
void PlannerPane::close()
{
    stopSearch();
    ShowWindow(pane_, SW_HIDE);
}

void PlannerPane::showTab(int index)
{
    for (int i = 0; i < static_cast<int>(pages_.size()); ++i)
        ShowWindow(pages_[static_cast<std::size_t>(i)].first, i == index ? SW_SHOW : SW_HIDE);
}

// Wraps at both ends. With two tabs, a step of -1 from tab 0 gives -1 % 2 = -1 in C++, and adding
// the count before the second remainder makes it 1. Selecting a tab by message sends no
// TCN_SELCHANGE, hence the direct call of showTab().
void PlannerPane::stepTab(int step)
{
    const int count = static_cast<int>(pages_.size());
    const int index = ((TabCtrl_GetCurSel(tabs_) + step) % count + count) % count;
    TabCtrl_SetCurSel(tabs_, index);
    showTab(index);
    // The focus stays on the tabs; from a page it goes on to the first control of the new one.
    if (GetFocus() != tabs_)
        if (const HWND first = GetNextDlgTabItem(pages_[static_cast<std::size_t>(index)].first, nullptr, FALSE)) {
            SetFocus(first);
            bringIntoView(first);
        }
}

// The spin box reads what was typed into its buddy, which its range does not restrict as it does
// the arrows. The clamp holds the result between 1 and ImproveLimit, so a typed 0 counts as 1.
int PlannerPane::spinValue(HWND upDown) const
{
    BOOL failed = FALSE;
    const int value = static_cast<int>(SendMessageW(upDown, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&failed)));
    return std::clamp(value, 1, windowlogic::ImproveLimit);
}

// Has to run after each change of the timetable, also while the pane is closed: the improvement
// found and its moves belong to the old departures and are dropped even then. New figures are
// asked for only while the pane is open.
void PlannerPane::refresh()
{
    work_.changed(); // what is still worked out in the background belongs to the timetable before
    sheet_.dropImprovement();
    SendMessageW(moves_, LB_RESETCONTENT, 0, 0);
    ShowWindow(moves_, SW_HIDE);
    EnableWindow(applyButton_, FALSE);
    // improving_ stays true here. The worker has yet to notice the stop, and showImprovement()
    // clears the flag and enables the button when its result arrives.
    if (improving_) {
        // A search of the timetable before is of no use: it stops now, and says so at once.
        stopSearch();
        setControlText(improveSummary_, windowlogic::ImproveStoppedText);
    } else {
        setControlText(improveSummary_, "");
    }
    if (!isOpen())
        return;
    const pairing::TypedTimetable typed = window_.timetable();
    const auto read = windowlogic::plannerDepartures(typed, window_.decimalSeparator());
    // The departures come back either as values or as a text saying why they cannot be read. In
    // the second case nothing is computed: that text becomes the summary and the list is emptied.
    if (const auto* unreadable = std::get_if<std::string>(&read)) {
        shownGeneration_ = work_.generation();
        setControlText(catchingUp_, "");
        sheet_.showUnreadable(*unreadable);
        setControlText(summary_, *unreadable);
        SendMessageW(list_, LVM_SETITEMCOUNT, 0, 0);
        return;
    }
    // The table of the timetable before stays in view, not to be acted on, until this one's
    // arrives; that is said on a line of its own.
    setControlText(catchingUp_, windowlogic::CatchingUpText);
    const planner::Departures departures = std::get<planner::Departures>(read);
    // The worker gets its own copies of the departures and the timetable, because the sheet and
    // the owner's cells can change while it computes. It answers twice so that the figures need
    // not wait for the curves; messages posted to one window arrive in order, so the figures come
    // first.
    work_.compute([this, departures, typed](const windowlogic::BackgroundWork::Job& job) {
        planner::WhatIf whatIf = planner::whatIf(departures, windowlogic::PlannerRange, windowlogic::PlannerStep);
        // The generation is captured with the figures and becomes shownGeneration_ when they are
        // shown. That is what moveCurrent() and improve() compare to learn whether the table
        // matches the timetable.
        job.answer([this, departures, typed, whatIf = std::move(whatIf), generation = job.generation()]() mutable {
            shownGeneration_ = generation;
            showFigures(departures, typed, std::move(whatIf));
        });
        // The day curves, unless the timetable has changed meanwhile.
        if (!job.stale())
            job.answer([this, curves = planner::wholeDay(departures)]() mutable {
                sheet_.showCurves(std::move(curves));
                InvalidateRect(list_, nullptr, FALSE);
            });
    });
}

void PlannerPane::showFigures(const planner::Departures& departures, const pairing::TypedTimetable& typed,
                              planner::WhatIf whatIf)
{
    // The focused row and whether a table exists are both read before sheet_.show(), which
    // replaces the table they describe.
    const int currentRow = static_cast<int>(SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    const bool firstTable = !sheet_.hasTable();
    sheet_.show(departures, std::move(whatIf), windowlogic::hasRules(typed), currentRow, currentColumn_);
    setControlText(catchingUp_, "");
    setControlText(summary_, sheet_.summary());
    if (firstTable) {
        // The columns are inserted once only. The range and step passed to planner::whatIf are
        // constants, so later tables have the same shifts and only their figures change.
        for (int c = 0; c < sheet_.columnCount(); ++c) {
            const std::wstring header = c == 0 ? L"" : wide(sheet_.header(c));
            LVCOLUMNW column{};
            column.mask = LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
            column.cx = scaled(c == 0 ? FlightWidth : c == windowlogic::PlannerSheet::StableColumn ? StableWidth
                                                   : c == windowlogic::PlannerSheet::CurveColumn ? CurveWidth
                                                                                                  : ShiftWidth);
            // The structure wants a writable pointer, but for an insertion the list only reads the
            // text and copies it, so `header` need live no longer than the call.
            column.pszText = const_cast<wchar_t*>(header.c_str());
            column.iSubItem = c;
            SendMessageW(list_, LVM_INSERTCOLUMNW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&column));
        }
    }
    // Setting the count again costs the list as much as painting it: only a new count is set.
    if (ListView_GetItemCount(list_) != sheet_.rowCount())
        SendMessageW(list_, LVM_SETITEMCOUNT, static_cast<WPARAM>(sheet_.rowCount()), LVSICF_NOSCROLL);
    InvalidateRect(list_, nullptr, FALSE);
    // A current cell kept by the sheet wins. The best cell is chosen only for the first table, so
    // that later figures do not pull the user away from the cell being looked at.
    if (const auto kept = sheet_.takeKeptCurrent())
        setCurrent(kept->first, kept->second);
    else if (firstTable)
        if (const auto best = sheet_.bestCell())
            setCurrent(best->first, best->second);
}

// A column past either end is clamped, so Left on the first and Right on the last stay where they
// are, while a row outside the table changes nothing. The list itself knows only a focused row, so
// currentColumn_ holds the other half of the current cell.
void PlannerPane::setCurrent(int row, int column)
{
    if (row < 0 || row >= sheet_.rowCount())
        return;
    currentColumn_ = std::clamp(column, 0, std::max(sheet_.columnCount() - 1, 0));
    ListView_SetItemState(list_, row, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    ListView_EnsureVisible(list_, row, FALSE);
    // The current shift in view, horizontally.
    RECT cell{};
    ListView_GetSubItemRect(list_, row, currentColumn_, LVIR_BOUNDS, &cell);
    RECT client{};
    GetClientRect(list_, &client);
    // The cell's rectangle already includes the scrolling so far, so the difference is the
    // distance still to go. At 96 DPI a cell starting at 110 scrolls by 110 - 150 = -40 and then
    // starts at 150; one ending at 640 in a client width of 600 scrolls by 40.
    if (cell.left < scaled(FlightWidth) && currentColumn_ > 0)
        ListView_Scroll(list_, cell.left - scaled(FlightWidth), 0);
    else if (cell.right > client.right)
        ListView_Scroll(list_, cell.right - client.right, 0);
    InvalidateRect(list_, nullptr, FALSE);
    // The row reads as its current cell, which has changed: a reader says it again.
    nameChanged(list_, row + 1);
    // Reported only while the list has the focus: a reader takes this event as the focus moving,
    // and figures arriving in the background must not draw it away from another control.
    if (GetFocus() == list_)
        NotifyWinEvent(EVENT_OBJECT_FOCUS, list_, OBJID_CLIENT, row + 1);
}

void PlannerPane::displayInfo(NMLVDISPINFOW& info)
{
    const int row = info.item.iItem;
    if (row < 0 || row >= sheet_.rowCount())
        return;
    if (info.item.mask & LVIF_STATE) { // the lock, as the item's check box
        // State images count from 1: the first is the empty box, the second the ticked one, and 0
        // would mean no box.
        info.item.state = INDEXTOSTATEIMAGEMASK(sheet_.locked(row) ? 2 : 1);
        info.item.stateMask = LVIS_STATEIMAGEMASK;
    }
    if (!(info.item.mask & LVIF_TEXT) || info.item.cchTextMax <= 0)
        return;
    const int column = info.item.iSubItem;
    if (column >= sheet_.columnCount())
        return;
    shownText_ = column == 0 ? wide(sheet_.rowLabel(row))
                 : column == windowlogic::PlannerSheet::CurveColumn ? L"" // drawn
                                                                     : wide(sheet_.cell(row, sheetColumn(column)).text);
    // At most cchTextMax - 1 characters are copied, which leaves room for the terminating zero: a
    // buffer of 260 takes 259. The test above has already turned away a buffer without room for
    // even that.
    const std::size_t length = std::min<std::size_t>(shownText_.size(), static_cast<std::size_t>(info.item.cchTextMax - 1));
    std::copy_n(shownText_.data(), length, info.item.pszText);
    info.item.pszText[length] = L'\0';
}

// Wine's list view pays a notification, a text request and a drawn text for each cell, which
// made the table half as slow again as a bare list: each row is painted here at once, a cell a
// text call, and the list is left its grid lines. What is the same for every row is read once,
// as the paint begins.
LRESULT PlannerPane::drawRows(NMLVCUSTOMDRAW& draw)
{
    if (!sheet_.hasTable())
        return CDRF_DODEFAULT;
    // What all rows share is read into paint_ here, and the return value asks the list for a
    // notification for each row. Without it the paintRow() below would not be reached.
    if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) {
        beginPaint(draw.nmcd.hdc);
        return CDRF_NOTIFYITEMDRAW;
    }
    const int row = static_cast<int>(draw.nmcd.dwItemSpec);
    // The widths must match the sheet's columns one for one, since paintRow() indexes them by
    // column. If they do not, the list paints the row itself.
    if (draw.nmcd.dwDrawStage != CDDS_ITEMPREPAINT || row >= sheet_.rowCount() ||
        paint_.columnWidths.size() != static_cast<std::size_t>(sheet_.columnCount()))
        return CDRF_DODEFAULT;
    paintRow(draw.nmcd.hdc, row, draw.nmcd.rc);
    return CDRF_SKIPDEFAULT;
}

// Has to run at the start of each paint, not once: the widths, focus, scrolling and font can all
// have changed since the last.
void PlannerPane::beginPaint(HDC dc)
{
    paint_.columnWidths.clear();
    for (int column = 0; column < sheet_.columnCount(); ++column)
        paint_.columnWidths.push_back(ListView_GetColumnWidth(list_, column));
    GetClientRect(list_, &paint_.client);
    paint_.focusedRow = static_cast<int>(SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    paint_.listFocused = GetFocus() == list_;
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    paint_.textHeight = metrics.tmHeight;
    // The flight's label begins where the list puts it, after the lock's box.
    RECT bounds{}, label{};
    // Row 0 stands for all rows. Both rectangles shift alike when the list is scrolled sideways,
    // so their difference does not depend on the scrolling; with no rows it is 0.
    paint_.labelOffset = sheet_.rowCount() > 0 && ListView_GetItemRect(list_, 0, &bounds, LVIR_BOUNDS) &&
                                 ListView_GetItemRect(list_, 0, &label, LVIR_LABEL)
                             ? label.left - bounds.left
                             : 0;
}

// Paints each cell in layers: ground and text, then the curve, then the frames, so that neither of
// the last two is covered. The grounds are filled opaque, which also wipes what the previous paint
// left.
void PlannerPane::paintRow(HDC dc, int row, const RECT& bounds)
{
    const bool selected = (ListView_GetItemState(list_, row, LVIS_SELECTED) & LVIS_SELECTED) != 0;
    // A selected row in the list's own colours: the highlight while the list has the focus, the
    // face colour while it has not.
    const COLORREF selectedGround = GetSysColor(paint_.listFocused ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
    const COLORREF selectedText = GetSysColor(paint_.listFocused ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
    const int textTop = bounds.top + (bounds.bottom - bounds.top - paint_.textHeight) / 2;
    const int padding = scaled(6);
    SetBkMode(dc, OPAQUE);
    int left = bounds.left;
    for (int column = 0; column < sheet_.columnCount(); ++column) {
        const RECT box{left, bounds.top, left + paint_.columnWidths[static_cast<std::size_t>(column)], bounds.bottom};
        // Advanced before the test for visibility, so that a cell skipped outside the client area
        // still pushes the next one to its right place.
        left = box.right;
        if (box.right <= paint_.client.left || box.left >= paint_.client.right)
            continue;
        const windowlogic::SheetCell cell = sheet_.cell(row, sheetColumn(column));
        // Selection comes before the difference's colour. In a row not selected, a cell without a
        // difference has the plain window ground and any other a shade worked out from its amount.
        const COLORREF ground = selected ? selectedGround
                                : cell.difference == windowlogic::Difference::None
                                    ? GetSysColor(COLOR_WINDOW)
                                    : colour(windowlogic::differenceGround(cell.amount));
        SetTextColor(dc, selected ? selectedText : RGB(0, 0, 0));
        SetBkColor(dc, ground);
        // The grid lines are the list's, on the right and bottom edge of each cell.
        const RECT fill{box.left, box.top, box.right - 1, box.bottom - 1};
        if (column == 0) {
            // The lock's box on the table's own ground, the flight's label on the row's, as the
            // list draws them.
            const RECT lock{box.left, box.top, box.left + paint_.labelOffset, box.bottom};
            const RECT label{lock.right, fill.top, fill.right, fill.bottom};
            ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &label, nullptr, 0, nullptr);
            SetBkColor(dc, GetSysColor(COLOR_WINDOW));
            const RECT lockFill{lock.left, lock.top, lock.right, fill.bottom};
            ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &lockFill, nullptr, 0, nullptr);
            paintLock(dc, row, lock);
            SetBkColor(dc, ground);
            const std::wstring text = wide(sheet_.rowLabel(row));
            RECT area{label.left + scaled(5), box.top, box.right - scaled(2), box.bottom};
            DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area,
                      DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        } else {
            const std::wstring text = cell.curve ? std::wstring() : wide(cell.text);
            // Ground and text go out in one call, so the cell is never seen empty in between. A
            // cell with a curve passes an empty text and only gets its ground here.
            ExtTextOutW(dc, box.left + padding, textTop, ETO_OPAQUE | ETO_CLIPPED, &fill, text.c_str(),
                        static_cast<UINT>(text.size()), nullptr);
        }
        if (cell.curve)
            paintThumbnail(dc, row, box);
        // The current cell's frame needs the focused row and a column other than the flight's, so
        // moving to column 0 leaves no frame in the row.
        paintFrames(dc, box, cell.best, column == currentColumn_ && column > 0 && row == paint_.focusedRow);
    }
}

void PlannerPane::paintLock(HDC dc, int row, const RECT& area)
{
    // The list's own check boxes, from its state images (unchecked first, checked second), on the
    // table's ground. Drawing an image of the list, or making a device context to copy one from,
    // costs Wine as much as the rest of a row: both boxes are drawn once side by side into one
    // bitmap, again when the images or the ground change, and copied from a device context kept
    // for the pane's life.
    const HIMAGELIST boxes = ListView_GetImageList(list_, LVSIL_STATE);
    int width = 0, height = 0;
    if (!boxes || !ImageList_GetIconSize(boxes, &width, &height))
        return;
    const COLORREF ground = GetSysColor(COLOR_WINDOW);
    if (!lockImages_.dc)
        lockImages_.dc.reset(CreateCompatibleDC(dc));
    // The image list and the ground colour are the key of the cached bitmap. A change of either,
    // such as a new colour scheme, rebuilds it; otherwise the two boxes are reused for every row.
    if (boxes != lockImages_.boxes || ground != lockImages_.ground) {
        lockImages_.boxes = boxes;
        lockImages_.ground = ground;
        // GDI does not delete a bitmap while it is selected into a device context, so the original
        // is put back before reset() frees the old one. This also means that the SelectObject
        // below returns the original again, never one of the cached bitmaps.
        if (lockImages_.original)
            SelectObject(lockImages_.dc.get(), lockImages_.original);
        // Made compatible with the screen's context, not with the memory one: a new memory context
        // holds a monochrome bitmap, and the boxes would lose their colours.
        lockImages_.bitmap.reset(CreateCompatibleBitmap(dc, 2 * width, height));
        lockImages_.original = SelectObject(lockImages_.dc.get(), lockImages_.bitmap.get());
        const HBRUSH brush = CreateSolidBrush(ground);
        const RECT both{0, 0, 2 * width, height};
        FillRect(lockImages_.dc.get(), &both, brush);
        DeleteObject(brush);
        for (int image = 0; image < 2; ++image)
            ImageList_Draw(boxes, image, lockImages_.dc.get(), image * width, 0, ILD_NORMAL);
    }
    // The ticked box begins at x = width in the bitmap, the empty one at 0. The box is centred in
    // the area: one 16 wide in an area of 22 starts 3 from its left.
    BitBlt(dc, area.left + (area.right - area.left - width) / 2, area.top + (area.bottom - area.top - height) / 2, width,
           height, lockImages_.dc.get(), sheet_.locked(row) ? width : 0, 0, SRCCOPY);
}

// The curves arrive in an answer of their own after the figures, so a row may have none yet; its
// cell then keeps the plain ground until the list is repainted. The stable range is shaded first
// and the strokes are drawn last, over it and the line of the present departure.
void PlannerPane::paintThumbnail(HDC dc, int row, const RECT& box)
{
    const planner::DayCurve* curve = sheet_.curve(row);
    if (!curve)
        return;
    const windowlogic::Thumbnail drawn = windowlogic::thumbnail(*curve);
    const RECT area{box.left + 2, box.top + 2, box.right - 2, box.bottom - 2};
    // Turns a share of the area into a pixel: 0 is the left edge and 1 the right one. In a column
    // of 120 the area is 116 wide, so a share of 0.5 lies 58 from its left edge.
    const auto x = [&](double share) { return area.left + static_cast<int>(share * (area.right - area.left)); };
    const auto y = [&](double share) { return area.top + static_cast<int>(share * (area.bottom - area.top)); };
    const HBRUSH shade = CreateSolidBrush(colour(windowlogic::StableShade));
    const RECT stable{x(drawn.stableLeft), area.top, x(drawn.stableRight), area.bottom};
    FillRect(dc, &stable, shade);
    DeleteObject(shade);
    const HPEN now = CreatePen(PS_SOLID, 1, colour(windowlogic::NowLine));
    const HGDIOBJ old = SelectObject(dc, now);
    MoveToEx(dc, x(drawn.now), area.top, nullptr);
    LineTo(dc, x(drawn.now), area.bottom);
    const HPEN line = CreatePen(PS_SOLID, 1, colour(windowlogic::CurveLine));
    SelectObject(dc, line);
    // A stroke of a whole day has many points to a pixel: one polyline of the pixels it passes.
    std::vector<POINT> pixels;
    for (const auto& stroke : drawn.strokes) {
        pixels.clear();
        for (const auto& point : stroke) {
            const POINT pixel{x(point.x), y(point.y)};
            // Compares with the last pixel only, so a stroke that comes back to an earlier pixel
            // still passes through it again.
            if (pixels.empty() || pixel.x != pixels.back().x || pixel.y != pixels.back().y)
                pixels.push_back(pixel);
        }
        if (pixels.size() == 1)
            pixels.push_back({pixels.front().x + 1, pixels.front().y}); // a lone point shows as one pixel
        Polyline(dc, pixels.data(), static_cast<int>(pixels.size()));
    }
    // The pen that was there before is selected back first, so that neither of the two made here
    // is in use when it is deleted. `old` was taken before the first of them, hence one restore is
    // enough.
    SelectObject(dc, old);
    DeleteObject(now);
    DeleteObject(line);
}

// For a box from 100 to 140 across and 0 to 18 down, the best move gets frames at 101–140 × 0–18
// and 102–139 × 1–17, and a current cell its dotted one at 104–137 × 3–15. A cell that is only
// current gets a single black frame with the dots 2 inside it.
void PlannerPane::paintFrames(HDC dc, const RECT& box, bool best, bool current)
{
    if (!best && !current)
        return;
    // The best move's frame, and the current shift's dotted one inside it.
    const HBRUSH frame = CreateSolidBrush(best ? colour(windowlogic::BestMoveFrame) : RGB(0, 0, 0));
    RECT outer{box.left + 1, box.top, box.right, box.bottom};
    FrameRect(dc, &outer, frame);
    if (best) {
        InflateRect(&outer, -1, -1);
        FrameRect(dc, &outer, frame);
    }
    DeleteObject(frame);
    if (current) {
        InflateRect(&outer, -2, -2);
        DrawFocusRect(dc, &outer);
    }
}

// The change is worked out from the timetable as it is now and handed to the owner to carry out.
// Nothing happens when the sheet finds no change to make for the cell.
void PlannerPane::moveCurrent()
{
    if (!sheet_.hasTable() || shownGeneration_ != work_.generation())
        return; // the table shown is of the timetable before
    const int row = static_cast<int>(SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    if (const auto change = sheet_.move(row, currentColumn_, window_.timetable(), window_.decimalSeparator()))
        window_.apply(*change);
}

void PlannerPane::copyTable()
{
    std::string text = sheet_.copyText();
    // Windows' own line ends, for the programs that paste it.
    std::string lines;
    for (const char c : text)
        lines += c == '\n' ? std::string("\r\n") : std::string(1, c);
    setClipboardText(pane_, lines);
}

// False tells the caller that the table did not have the focus and nothing was copied, so that it
// can try another control.
bool PlannerPane::copyFocused()
{
    if (!isOpen() || GetFocus() != list_)
        return false;
    copyTable();
    return true;
}

// Starts one search at a time, and only from figures that match the timetable. The button stays
// disabled and the timer runs until showImprovement(), which ends every search, finished or
// stopped.
void PlannerPane::improve()
{
    if (improving_ || !sheet_.hasTable() || shownGeneration_ != work_.generation())
        return;
    const int window = spinValue(windowUpDown_);
    // A step wider than the window is cut down to it: a window of 5 with a step of 10 searches
    // with a step of 5.
    const int step = std::min(spinValue(stepUpDown_), window);
    const std::vector<bool> locked = sheet_.improveLocks();
    improving_ = true;
    if (GetFocus() == improveButton_)
        SetFocus(list_); // a disabled button would hold the keys back, Escape among them
    EnableWindow(improveButton_, FALSE);
    setControlText(improveSummary_, windowlogic::SearchingText);
    // Each search gets a new flag and a new progress value, shared with its worker. They are
    // atomic because the worker and the pane's thread use them at the same time, and shared so
    // that they live as long as the worker needs them.
    cancelSearch_ = std::make_shared<std::atomic<bool>>(false);
    searched_ = std::make_shared<std::atomic<double>>(0.0);
    SendMessageW(progress_, PBM_SETPOS, 0, 0);
    ShowWindow(progress_, SW_SHOW);
    SetTimer(shifts_, ProgressTimerId, 50, nullptr);
    // A copy, because sheet_ may be given another timetable while the search runs; the locks above
    // are copied for the same reason.
    const planner::Departures departures = *sheet_.departures();
    work_.start([=, this, cancelled = cancelSearch_, done = searched_](const windowlogic::BackgroundWork::Job& job) {
        // Called by the search as it goes, on the worker's thread. Its return value is how a stop
        // gets through: false once cancelSearch_ is set, so a search ends at its next report and
        // not at the moment Escape is pressed.
        planner::Improvement found = planner::improve(departures, window, step, locked, [=](double share) {
            done->store(share);
            return !cancelled->load();
        });
        // The flag is read when the result is delivered, not when the search ends, so Escape
        // pressed in between still counts as a stop. The generation goes along so that
        // showImprovement() can tell a result of an earlier timetable.
        job.post([this, generation = job.generation(), cancelled, found = std::move(found)]() mutable {
            showImprovement(generation, cancelled->load(), std::move(found));
        });
    });
}

// Only raises the flag and returns without waiting; improving_ and the controls stay as they are
// until the result arrives. Calling it with no search running does nothing.
void PlannerPane::stopSearch()
{
    if (improving_ && cancelSearch_)
        cancelSearch_->store(true);
}

// The timer, progress bar and button are put back before the generation is compared. A search
// overtaken by a change of the timetable would otherwise leave Improve disabled for good.
void PlannerPane::showImprovement(int generation, bool cancelled, planner::Improvement found)
{
    improving_ = false;
    KillTimer(shifts_, ProgressTimerId);
    ShowWindow(progress_, SW_HIDE);
    EnableWindow(improveButton_, TRUE);
    if (generation != work_.generation())
        return; // stopped by a change of the timetable, which said so
    sheet_.showImprovement(std::move(found), cancelled, window_.timetable(), window_.decimalSeparator());
    setControlText(improveSummary_, sheet_.improveSummary());
    SendMessageW(moves_, LB_RESETCONTENT, 0, 0);
    for (const std::string& move : sheet_.improveMoves())
        SendMessageW(moves_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide(move).c_str()));
    ShowWindow(moves_, sheet_.improveMoves().empty() ? SW_HIDE : SW_SHOW);
    EnableWindow(applyButton_, sheet_.canApply());
    // The focus moves only from another control of this page, so a user who has gone on to the
    // timetable or another tab is not interrupted. Apply has to be enabled first, since a disabled
    // button should not hold the focus.
    if (sheet_.canApply() && IsChild(shifts_, GetFocus()))
        SetFocus(applyButton_); // what the search was for, one key away
}

// There is no comparison of generations here: refresh() drops the improvement and disables Apply
// as soon as the timetable changes.
void PlannerPane::applyImprovement()
{
    const int row = static_cast<int>(SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    if (const auto change =
            sheet_.applyImprovement(row, currentColumn_, window_.timetable(), window_.decimalSeparator()))
        window_.apply(*change);
}

// Sees keys before they are dispatched; true means the key is used up and must not go any further.
// The tests go from the widest reach to the narrowest: Escape during a search, then the tabs, then
// the keys of the table alone.
bool PlannerPane::preTranslate(const MSG& message)
{
    if (message.message != WM_KEYDOWN || !isOpen())
        return false;
    // Taken only while a search runs, so at other times Escape keeps its usual meaning in the
    // window.
    if (message.wParam == VK_ESCAPE && improving_) {
        stopSearch();
        return true;
    }
    // Ctrl+Tab and Ctrl+PageDown the next tab, Ctrl+Shift+Tab and Ctrl+PageUp the one before, as
    // in Windows' tabbed dialogs, wherever the focus is in the pane.
    const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    // Tab and Shift+Tab move the focus as the dialog keys do anywhere in the window; a control of
    // the pane they reach in a part scrolled away is brought into view.
    if (!control && message.wParam == VK_TAB && scrolls_) {
        // IsDialogMessageW wants a pointer it may write through, hence the copy. It also
        // dispatches the message when it takes it, so true has to be returned or the key would be
        // handled twice.
        MSG copy = message;
        if (IsDialogMessageW(window_.owner, &copy)) {
            bringIntoView(GetFocus());
            return true;
        }
        return false;
    }
    if (control && (message.wParam == VK_TAB || message.wParam == VK_NEXT || message.wParam == VK_PRIOR) &&
        (message.hwnd == pane_ || IsChild(pane_, message.hwnd))) {
        const bool back = message.wParam == VK_PRIOR || (message.wParam == VK_TAB && (GetKeyState(VK_SHIFT) & 0x8000) != 0);
        stepTab(back ? -1 : 1);
        return true;
    }
    if (message.hwnd != list_)
        return false;
    const int row = static_cast<int>(SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    switch (message.wParam) {
    // Taken even when no move results, so that Enter in the table never goes on to press a button.
    case VK_RETURN:
        moveCurrent();
        return true;
    case VK_LEFT:
    case VK_RIGHT:
        // With no focused row, reported as -1, the arrows start in row 0; setCurrent() keeps the
        // column inside the table.
        setCurrent(std::max(row, 0), currentColumn_ + (message.wParam == VK_LEFT ? -1 : 1));
        return true;
    case VK_SPACE: // the lock of the current flight
        if (row >= 0 && row < sheet_.rowCount()) {
            // The lock is kept in the sheet, from which improve() takes it for its next search.
            // The figures do not change with it, so redrawing this one row is enough.
            sheet_.setLocked(row, !sheet_.locked(row));
            ListView_RedrawItems(list_, row, row);
        }
        return true;
    case 'C':
        if (GetKeyState(VK_CONTROL) & 0x8000) {
            copyTable();
            return true;
        }
        return false;
    }
    return false;
}

// The object's address comes with WM_NCCREATE and is kept in the window; until then messages get
// the default handling. Later messages of the creation reach handle() while CreateWindowExW is
// still running, before pane_ or shifts_ has been assigned.
LRESULT CALLBACK PlannerPane::paneProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE)
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    auto* pane = reinterpret_cast<PlannerPane*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return pane ? pane->handle(window, message, wParam, lParam) : DefWindowProcW(window, message, wParam, lParam);
}

LRESULT PlannerPane::handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WorkAnswer: {
        // Owned before it is run, so the call is freed on every way out of this case.
        const std::unique_ptr<std::function<void()>> call(reinterpret_cast<std::function<void()>*>(lParam));
        (*call)();
        return 0;
    }
    case WM_VSCROLL:
        if (window == pane_ && !lParam) { // its own scroll bar, not a spin box's
            RECT view{};
            GetClientRect(pane_, &view);
            SCROLLINFO bar{};
            bar.cbSize = sizeof bar;
            // The drag position is read from the bar because the message carries only 16 bits of
            // it, and a tall content at a high DPI may need more.
            bar.fMask = SIF_TRACKPOS;
            GetScrollInfo(pane_, SB_VERT, &bar);
            switch (LOWORD(wParam)) {
            case SB_LINEUP: scrollTo(scrollTop_ - scaled(16)); break;
            case SB_LINEDOWN: scrollTo(scrollTop_ + scaled(16)); break;
            case SB_PAGEUP: scrollTo(scrollTop_ - view.bottom); break;
            case SB_PAGEDOWN: scrollTo(scrollTop_ + view.bottom); break;
            case SB_THUMBTRACK:
            case SB_THUMBPOSITION: scrollTo(bar.nTrackPos); break;
            case SB_TOP: scrollTo(0); break;
            case SB_BOTTOM: scrollTo(contentHeight_); break;
            }
            return 0;
        }
        break;
    case WM_MOUSEWHEEL: // what the controls under the pointer leave reaches the pane
        if (window == pane_) {
            // A notch forwards is a delta of 120 and scrolls up by 48 at 96 DPI, from 100 to 52.
            // Multiplying before dividing keeps the small deltas of finer wheels: 40 gives 40 * 48
            // / 120 = 16, where dividing first would give 0.
            scrollTo(scrollTop_ - GET_WHEEL_DELTA_WPARAM(wParam) * scaled(48) / WHEEL_DELTA);
            return 0;
        }
        break;
    case WM_TIMER:
        // Reads the share the worker last stored, which is how progress reaches the bar without a
        // message for each report. searched_ is null until the first search.
        if (wParam == ProgressTimerId && searched_)
            SendMessageW(progress_, PBM_SETPOS, static_cast<WPARAM>(searched_->load() * 1000), 0);
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == ImproveId && HIWORD(wParam) == BN_CLICKED)
            improve();
        else if (LOWORD(wParam) == ApplyId && HIWORD(wParam) == BN_CLICKED)
            applyImprovement();
        return 0;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->hwndFrom == tabs_ && header->code == TCN_SELCHANGE) {
            showTab(TabCtrl_GetCurSel(tabs_));
            return 0;
        }
        if (header->hwndFrom != list_)
            break;
        switch (header->code) {
        case LVN_GETDISPINFOW:
            displayInfo(*reinterpret_cast<NMLVDISPINFOW*>(lParam));
            return 0;
        case NM_CUSTOMDRAW:
            // The value returned goes straight back to the list, which takes from it whether to
            // ask for rows or to skip its own painting.
            return drawRows(*reinterpret_cast<NMLVCUSTOMDRAW*>(lParam));
        case NM_CLICK:
        case NM_DBLCLK: {
            LVHITTESTINFO hit{};
            hit.pt = reinterpret_cast<NMITEMACTIVATE*>(lParam)->ptAction;
            if (ListView_SubItemHitTest(list_, &hit) < 0)
                return 0;
            // The lock's box toggles without moving the current column. A double click sends
            // NM_CLICK and then NM_DBLCLK, so two quick clicks on the box count as two toggles.
            if (hit.iSubItem == 0 && (hit.flags & LVHT_ONITEMSTATEICON)) { // the lock's box
                sheet_.setLocked(hit.iItem, !sheet_.locked(hit.iItem));
                ListView_RedrawItems(list_, hit.iItem, hit.iItem);
                return 0;
            }
            // Comes before moveCurrent(), which takes its cell from the focused row and
            // currentColumn_ and would otherwise move the flight by the shift chosen earlier.
            setCurrent(hit.iItem, hit.iSubItem);
            if (header->code == NM_DBLCLK)
                moveCurrent();
            return 0;
        }
        }
        break;
    }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace win32
