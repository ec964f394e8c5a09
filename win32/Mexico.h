#pragma once

// The program's window on Windows, written with the Win32 API and the common controls: the
// timetables, the count, Start and the results, the File menu (Open, Save, Save As, Export
// results, Default, Reset, Exit) and Edit (Undo, Redo). The computation and its texts come from
// pairing/, the rules of editing (undo, paste, out-of-date results) from windowlogic/, the
// files from timetablefile/, as in the Qt window; this class keeps only what is Win32: making
// the controls, placing them for the monitor's DPI, and routing the user's commands.

#include "CellTips.h"
#include "PlannerPane.h"
#include "RotationChartWindow.h"
#include "TimetableFiles.h"
#include "VariantsPage.h"
#include "Win32Cells.h"

#include "pairing/StartRun.h"
#include "windowlogic/ChoicesSheet.h"
#include "windowlogic/EditHistory.h"
#include "windowlogic/MatrixSheet.h"
#include "windowlogic/ResultsFreshness.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <windows.h>
#include <commctrl.h>

#include <string>

class TForm1 {
public:
    // The ids of the menu's commands and of the controls that send commands.
    enum CommandId : int {
        LoadId = 100,
        ResetId,
        ExitId,
        BtnStartId,
        EditKolId,
        OpenId,
        SaveId,
        SaveAsId,
        ExportResultsId,
        UndoId,
        RedoId,
        CopyId,
        PinPairId,
        ForbidPairId,
        PlannerId,
        RotationChartId,
        // The timetable cells: GridMA's from FirstCellId, GridAM's after them.
        FirstCellId = 1000,
    };

    TForm1() = default;
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;
    ~TForm1();

    // Makes the window, shows it with `show` (as WinMain's nCmdShow), opens `file` when one is
    // named, and runs its message loop until it is closed; returns the exit code.
    int run(HINSTANCE instance, int show, const std::wstring& file = {});
    // Makes and shows the window as run() does, without the message loop; nullptr when it
    // cannot be made.
    HWND create(HINSTANCE instance, int show, const std::wstring& file = {});

    // The matrix's columns' width at 96 DPI, wider while they hold prices.
    static constexpr int MatrixColumnWidth = 30;

    // A control's place at 96 DPI in the client area, scaled for the monitor's.
    struct Place {
        int left, top, width, height;
    };

    // Handlers by their names in the window's description.
    void FormCreate();
    void LoadClick();
    void ResetClick();
    void ExitClick();
    void BtnStartClick();

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    // Makes the controls at their places for the window's DPI, in its font.
    void createControls();
    // Names the controls for screen readers (ScreenReaders.cpp).
    void nameForScreenReaders();
    // The window's fonts for its DPI.
    void makeFonts();
    // Widens (and moves left, for one with a control after it) a caption whose text would not fit.
    void fitCaptions();
    // Places every control again for a new DPI and gives it the font at that size.
    void layOut();
    // Gives the results (matrix, pairs) the room the client area has beyond its smallest size,
    // moves the total beside them, and stretches the status bar along the bottom edge.
    void fitToClient();
    HWND control(const wchar_t* kind, const wchar_t* text, DWORD style, Place place, int id = 0, DWORD extendedStyle = 0);
    int scaled(int pixels) const;
    // The count as the run must see it, by the shared rule; a correction's note is kept in
    // countNote_ for the status bar until the next Start or a count typed since.
    void correctCount();
    // Says `text` in the status bar; empty clears it.
    void say(const std::string& text);
    // The matrix's chosen pairs drawn bold on a light ground, so they show without colour too;
    // out-of-date results in grey.
    LRESULT drawMatrixCell(NMLVCUSTOMDRAW& draw);
    LRESULT drawPairsCell(NMLVCUSTOMDRAW& draw);

    // The timetable of the cells and the count, and putting one in without recording it.
    pairing::TypedTimetable typedTimetable() const;
    void enterTimetable(const pairing::TypedTimetable& typed);
    // Records what changed since the last step as one step named `what`, then brings the
    // results' greying, the menu and the title up to date.
    void record(const char* what);
    // Runs `change` (which may touch many cells) as one step; `places` says where the flights
    // went when it reorders them.
    void asOneStep(const char* what, const std::function<void()>& change,
                   const windowlogic::ColumnPlaces& places = windowlogic::ColumnPlaces::unchanged());
    // Opens the planner beside the results, the window grown for it as far as the screen
    // allows, or closes it.
    void togglePlanner();
    // View → Rotation chart: the chart's window, made when first opened, shown in front.
    void openRotationChart();
    // Gives the chart's window, when made, the crews and total of the results shown (Start's, or
    // the variant chosen on the planner's page).
    void updateRotationChart();
    bool plannerOpen() const { return planner_ && planner_->isOpen(); }
    void undoClick();
    void redoClick();
    // Puts a timetable of the history (undone or redone) into the window.
    void showRecorded(const pairing::TypedTimetable& typed);
    void recordedChanged();
    void setResultsStale(bool stale);
    // Pastes the clipboard into timetable `grid` from column `col` by the timetables' rule.
    void pasteInto(win32::TimetableRowGrid& grid, int col);
    // Makes `cell` the one of its row that Tab reaches: a row is one stop of the tab order, and
    // the arrows move inside it.
    void makeTabStop(const win32::TimetableRowGrid& grid, HWND cell);
    // Says the planner's rules of the timetable and how the matrix draws them, when they change.
    void sayRules();
    // A timetable cell's own notifications (commit, paste, moves), for cell `id`.
    void cellNotified(int id, WORD code);
    // Copies a whole result grid with its headers as tab-separated text.
    void copyGrid(const win32::ListViewGrid& grid);
    // The result grids' tooltips, Copy and context menu (ResultGrids.cpp): the tooltips made
    // and scaled for the DPI; a result cell's note (empty for none); Copy of the focused
    // control; and the context menu of result list `list` at screen point `at` (-1: from the
    // keyboard), false for another window.
    void attachResultTips();
    void scaleResultTips();
    std::string resultNote(const win32::ListViewGrid& grid, int item, int subItem) const;
    void copyFocused();
    bool showResultMenu(HWND list, LPARAM at);
    // Pins and forbids on the matrix (MatrixRules.cpp): Left and Right move the current cell's
    // column (true: the key is taken) and a click puts it there; toggleRule sets or lifts the
    // rule `wanted` (not None) on the current cell's pair as one step of undo; matrixRule is the
    // rule on the pair of list item `row`, Acapulco flight `acapulco`; drawCellRule frames or
    // crosses a subitem after it is painted, and outlines the current cell.
    bool matrixKey(const NMLVKEYDOWN& key);
    void matrixClicked(const NMITEMACTIVATE& click);
    void toggleRule(windowlogic::PairRule wanted);
    windowlogic::PairRule matrixRule(int row, int acapulco) const;
    void drawCellRule(const NMLVCUSTOMDRAW& draw) const;
    // Keeps `edit`'s rules as one step of undo and says what it did.
    void applyRuleEdit(const windowlogic::RuleEdit& edit);
    // The planner's page of variants (VariantsOnMatrix.cpp): made as its tab once the planner
    // is; showChoice puts the variant chosen there (or Start's results) on the matrix, with the
    // pairs' prices when they are asked for; fillMatrix writes matrixSheet_ into the matrix.
    void addVariantsPage();
    // Start's total while its results are on view and current, which the variants are told against.
    std::optional<std::int64_t> currentStartTotal() const;
    void showChoice();
    void fillMatrix();
    // The number of the variant on the matrix, 0 for Start's results; the prices shown, or null.
    int variantShown() const;
    const planner::PairPrices* pricesShown() const;
    // Closes the window once unsaved changes are saved or given up.
    void closeAsked();
    void openDropped(HDROP drop);

    HINSTANCE instance_ = nullptr;
    HWND window_ = nullptr;
    HFONT font_ = nullptr;
    HFONT boldFont_ = nullptr;
    HWND statusBar_ = nullptr;
    HBRUSH silver_ = nullptr;
    UINT dpi_ = 96;
    std::vector<std::pair<HWND, Place>> placed_; // every control placed by layOut

    HWND StaticText1 = nullptr;
    HWND Label1 = nullptr;
    HWND EditKol = nullptr;
    HWND EditKolUpDown = nullptr;
    HWND StaticText2 = nullptr;
    HWND BtnStart = nullptr;
    HWND LabeledEdit = nullptr;
    HWND LabeledEditLabel = nullptr;
    win32::TimetableRowGrid GridMA;
    win32::TimetableRowGrid GridAM;
    win32::ListViewGrid GridTW;
    win32::ListViewGrid GridRez;
    win32::CellTips matrixTips_;
    win32::CellTips pairsTips_;
    win32::EditField count_;
    win32::EditField total_;
    pairing::RunState runState_;
    std::optional<pairing::RunSummary> results_; // of the run whose results are shown
    std::optional<windowlogic::MatrixSheet> matrixSheet_; // what the matrix shows of them
    int matrixColumn_ = 0; // the current cell's Acapulco flight, from 0
    windowlogic::EditHistory history_;
    windowlogic::ResultsFreshness freshness_{pairing::TypedTimetable::blank()};
    bool resultsStale_ = false;
    std::string countNote_; // the count's last correction, until a run has said it
    bool writing_ = false; // the window's own changes to the cells are not edits then
    // The planner's rules of the timetable: set on the matrix or read from a file, drawn on the
    // matrix, saved back, taken back by undo, dropped by Default and Reset.
    std::vector<std::string> pinnedPairs_;
    std::vector<std::string> forbiddenPairs_;
    // The rules as the matrix last drew them: an edit of the cells alone leaves it as it is.
    std::vector<std::string> pinsDrawn_;
    std::vector<std::string> forbidsDrawn_;
    std::string saidRules_;       // the rules' text the status bar was last given
    HWND focused_ = nullptr;      // the control that had the focus when the window was deactivated
    HMENU menu_ = nullptr;
    HACCEL accelerators_ = nullptr;
    std::optional<win32::TimetableFiles> files_;
    std::optional<win32::VariantsPage> variantsPage_; // a page of the planner, made with it
    std::optional<win32::PlannerPane> planner_; // made when first opened
    std::unique_ptr<win32::RotationChartWindow> rotation_; // made when first opened
    bool plannerBelow_ = false;                  // the planner sits below the results, not beside them
};
