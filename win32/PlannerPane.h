#pragma once

// The planner beside the results ("Планировщик"), on Windows: a pane of tabs. Its own tab
// "Сдвиги" holds the what-if table as an owner-data list view (each flight with its lock, its
// stable range and its day curve, then the shifts coloured by what they save or cost, the best
// move framed): Enter or a double click on a shift makes that move as one step of undo; Left and
// Right move the current shift. Below, Improve with its window and step, a progress bar while it
// searches (Escape, Ctrl+Z or closing the window stop it), its moves, and Apply. What it shows
// and every rule of it come from windowlogic::PlannerSheet; the work runs in the background
// through windowlogic::BackgroundWork, its answers posted to the pane's window.

#include "CellTips.h"

#include "windowlogic/BackgroundWork.h"
#include "windowlogic/PlannerSheet.h"

#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace win32 {

class PlannerPane {
public:
    struct Window {
        HWND owner = nullptr; // the main window, the pane's parent
        HINSTANCE instance = nullptr;
        std::function<pairing::TypedTimetable()> timetable; // as typed now
        std::function<std::string()> decimalSeparator;
        // Writes a change as one step of undo; the locks then follow their flights.
        std::function<void(const windowlogic::PlannerChange&)> apply;
    };
    // Makes the pane, hidden. Precondition: `window.owner` is a window of this thread.
    explicit PlannerPane(Window window);
    ~PlannerPane();
    PlannerPane(const PlannerPane&) = delete;
    PlannerPane& operator=(const PlannerPane&) = delete;

    // A page of the pane: made as a child of `parent` over `area` (the tab control's display
    // area, in `parent`'s client coordinates), and placed there again when the pane is resized.
    using PageMaker = std::function<HWND(HWND parent, const RECT& area)>;
    // Adds a tab named `name` whose page `make` makes; tabs follow in the order added, "Сдвиги"
    // first. Returns the page.
    HWND addPage(const std::string& name, const PageMaker& make);

    HWND handle() const { return pane_; }
    HWND whatIfList() const { return list_; }
    bool isOpen() const { return IsWindowVisible(pane_) != FALSE; }
    // Shows the pane, works it out for the timetable as it stands and puts the focus on the table.
    void open();
    void close();
    // Places the pane over `area` of the owner's client area, for `dpi`.
    void place(const RECT& area, UINT dpi, HFONT font);
    // The width and height at 96 DPI the pane would like: the flights and the shifts -30..+30
    // whole, and the rows of fifteen flights.
    static constexpr int PreferredWidth = 700;
    static constexpr int PreferredHeight = 700;
    // The narrowest the pane goes at 96 DPI with nothing on its pages cut: Improve's row whole and
    // the two curves side by side at their smallest; the table scrolls sideways.
    static constexpr int SmallestWidth = 480;
    // The lowest its pages go at 96 DPI with nothing on them cut: Improve's row, its moves and
    // Apply below the table at its lowest, the variants' lists, rules and curves at theirs. A
    // lower pane (below the results on a small screen) scrolls, and the control Tab reaches is
    // brought into view.
    static constexpr int SmallestHeight = 420;

    // The timetable changed: works the pane out again (when open) and stops a search under way.
    void refresh();
    void followFlights(const windowlogic::ColumnPlaces& places) { sheet_.followFlights(places); }
    // Stops a search under way, which then answers with the best found so far.
    void stopSearch();
    bool searching() const { return improving_; }
    // Copies the control of the pane that has the focus, when one does (the what-if table as
    // tab-separated text, its headers first). True when it did.
    bool copyFocused();
    // Keys the pane takes before the dialog navigation does: Enter on the table makes its move,
    // Escape stops a search, Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PageDown and Ctrl+PageUp switch the
    // tabs. True when taken.
    bool preTranslate(const MSG& message);

private:
    static LRESULT CALLBACK paneProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    HWND makeShiftsPage(HWND parent, const RECT& area);
    void layOutShifts();
    // The tabs and their pages at the pane's size, or at SmallestHeight with a scroll bar.
    void layOutContent();
    // Scrolls the pages so that the pane shows them from `top` down (clamped to the content).
    void scrollTo(int top);
    void bringIntoView(HWND control);
    void showTab(int index);
    void stepTab(int step); // `step` tabs on, round the ends
    void showFigures(const planner::Departures& departures, const pairing::TypedTimetable& typed, planner::WhatIf whatIf);
    void showImprovement(int generation, bool cancelled, planner::Improvement found);
    void improve();
    void applyImprovement();
    void moveCurrent();
    void setCurrent(int row, int column);
    void copyTable();
    LRESULT drawRows(NMLVCUSTOMDRAW& draw);
    void beginPaint(HDC dc);
    void paintRow(HDC dc, int row, const RECT& bounds);
    void paintLock(HDC dc, int row, const RECT& area);
    void paintThumbnail(HDC dc, int row, const RECT& box);
    // The best move's frame and the current shift's dotted one.
    void paintFrames(HDC dc, const RECT& box, bool best, bool current);
    void displayInfo(NMLVDISPINFOW& info);
    int scaled(int pixels) const { return MulDiv(pixels, static_cast<int>(dpi_), 96); }
    int spinValue(HWND upDown) const;

    Window window_;
    HWND pane_ = nullptr;
    HWND tabs_ = nullptr;
    std::vector<std::pair<HWND, PageMaker>> pages_;
    HWND shifts_ = nullptr; // the page "Сдвиги"
    HWND summary_ = nullptr;
    HWND catchingUp_ = nullptr;
    HWND list_ = nullptr;
    HWND windowCaption_ = nullptr, windowEdit_ = nullptr, windowUpDown_ = nullptr;
    HWND stepCaption_ = nullptr, stepEdit_ = nullptr, stepUpDown_ = nullptr;
    HWND improveButton_ = nullptr;
    HWND progress_ = nullptr;
    HWND improveSummary_ = nullptr;
    HWND moves_ = nullptr;
    HWND applyButton_ = nullptr;
    UINT dpi_ = 96;
    HFONT font_ = nullptr;
    int contentHeight_ = 0; // of the tabs and their pages; more than the pane's when it scrolls
    int scrollTop_ = 0;
    bool scrolls_ = false;
    RECT display_{};        // the tab control's display area, where the pages go
    windowlogic::PlannerSheet sheet_;
    int currentColumn_ = windowlogic::PlannerSheet::FirstShiftColumn;
    int shownGeneration_ = 0;
    std::shared_ptr<std::atomic<bool>> cancelSearch_;
    std::shared_ptr<std::atomic<double>> searched_;
    bool improving_ = false;
    // What every row of a paint of the table shares, read as the paint begins.
    struct TablePaint {
        std::vector<int> columnWidths;
        RECT client{};
        int focusedRow = -1;
        bool listFocused = false;
        int textHeight = 0;
        int labelOffset = 0; // from a row's left to its flight's label, past the lock's box
    } paint_;
    // The lock's two boxes from the state images `boxes`, drawn side by side on `ground`.
    struct BitmapDeleter {
        void operator()(HBITMAP bitmap) const { DeleteObject(bitmap); }
    };
    struct DcDeleter {
        void operator()(HDC dc) const { DeleteDC(dc); }
    };
    struct LockImages {
        LockImages() = default;
        LockImages(const LockImages&) = delete;
        LockImages& operator=(const LockImages&) = delete;
        ~LockImages()
        {
            if (original) // a bitmap is deleted out of its device context
                SelectObject(dc.get(), original);
        }
        HIMAGELIST boxes = nullptr;
        COLORREF ground = 0;
        std::unique_ptr<std::remove_pointer_t<HDC>, DcDeleter> dc;
        std::unique_ptr<std::remove_pointer_t<HBITMAP>, BitmapDeleter> bitmap; // goes before `dc`
        HGDIOBJ original = nullptr; // the bitmap `dc` was made with
    } lockImages_;
    std::wstring shownText_; // the text a list cell was last given, kept while the list reads it
    CellTips tips_;
    windowlogic::BackgroundWork work_; // last: its workers end before the rest goes
};

} // namespace win32
