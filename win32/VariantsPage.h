#pragma once

// The planner's page "Варианты" on Windows: the best pairings of the timetable under its pinned
// and forbidden pairs (a list; Ctrl+C copies it as tab-separated lines under a header), the
// chosen one whole beside it, whether the matrix shows every pair's price, and the rules
// (Delete lifts the chosen one, a button all of them); below, the two rule curves of the desk
// (windowlogic/CurveChart), the total by the crews based in Mexico City and by the minimum
// layover, each a ChartView reached by Tab. What it shows is the desk's windowlogic::ChoicesSheet; the window works the sheet out, shows the chosen variant on the
// matrix and keeps rule edits as steps of undo.

#include "ChartView.h"

#include "windowlogic/BackgroundWork.h"
#include "windowlogic/ChoicesSheet.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace win32 {

class VariantsPage {
public:
    struct Window {
        HINSTANCE instance = nullptr;
        std::function<pairing::TypedTimetable()> timetable; // as typed now
        std::function<std::string()> decimalSeparator;
        // Another variant was chosen (or Start's results), or the prices were shown or hidden.
        std::function<void()> choiceChanged;
        // The rules with some lifted, to be kept as one step of undo.
        std::function<void(const windowlogic::RuleEdit&)> rulesEdited;
        // The timetable's file, which the charts' pictures are proposed beside (empty: none yet).
        std::function<std::wstring()> timetableFile;
    };
    explicit VariantsPage(Window window);
    VariantsPage(const VariantsPage&) = delete;
    VariantsPage& operator=(const VariantsPage&) = delete;

    // Makes the page as a child of `parent` over `area` (in `parent`'s client coordinates), its
    // controls in `font`, and returns it. Precondition: called once.
    HWND create(HWND parent, const RECT& area, HFONT font);
    HWND handle() const { return page_; }
    HWND variantsList() const { return variants_; }
    // Places the page over `area` again, its controls laid out for `dpi`.
    void place(const RECT& area, UINT dpi);

    // Works the page out again for the timetable as it stands, in the background: its rules
    // and a word why at once, the variants when they are worked out (windowlogic::choiceFigures).
    void refresh();
    // Shows `sheet`, Start's results chosen (telling the window when a variant was).
    void show(windowlogic::ChoicesSheet sheet);
    const windowlogic::ChoicesSheet& sheet() const { return sheet_; }
    // Start's total while its results are current, which the chosen variant is told against.
    void setStartTotal(std::optional<std::int64_t> total);
    // The variant chosen, from 1; 0 for Start's results.
    int chosenNumber() const;
    bool pricesShown() const;
    // Chooses Start's results (the list's first entry), telling the window.
    void showStartResults();

private:
    static LRESULT CALLBACK pageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    HWND make(const wchar_t* kind, const char* text, DWORD style, int id = 0);
    void layOut();
    void showChosen();
    void liftChosenRule();
    // The curves of `figures`, or their titles alone while the figures are worked out.
    void showCurves(const windowlogic::ChoiceFigures* figures);
    struct Curves {
        windowlogic::CurveData crews;
        windowlogic::CurveData rest;
    };
    static Curves curvesOf(const windowlogic::ChoiceFigures* figures);
    void layOutCurves(Curves curves);

    Window window_;
    HWND page_ = nullptr;
    HWND summary_ = nullptr;
    HWND variantsCaption_ = nullptr;
    HWND variants_ = nullptr;
    HWND chosenCaption_ = nullptr;
    HWND chosen_ = nullptr;
    HWND prices_ = nullptr;
    HWND rulesCaption_ = nullptr;
    HWND rules_ = nullptr;
    HWND clearRules_ = nullptr;
    HWND hint_ = nullptr;
    std::unique_ptr<ChartView> crewsChart_;
    std::unique_ptr<ChartView> restChart_;
    HFONT font_ = nullptr;
    UINT dpi_ = 96;
    windowlogic::ChoicesSheet sheet_;
    // While the page is hidden, its lists and curves wait for it to be shown: laying them out
    // after every edit would cost the window's thread more than the edit.
    bool listsBehind_ = false;
    std::optional<Curves> curvesBehind_;
    std::optional<std::int64_t> startTotal_;
    windowlogic::BackgroundWork work_; // last: its workers end before the rest goes
};

} // namespace win32
