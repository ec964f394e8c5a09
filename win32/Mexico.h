#pragma once

// The program's window on Windows, written with the Win32 API and the common controls: the
// timetables, the count, Start and the results, with the File menu's Default, Reset and Exit.
// The computation and every text it shows come from pairing/, as in the Qt window; this class
// keeps only what is Win32: making the controls, placing them for the monitor's DPI, and
// routing the user's commands.

#include "Win32Cells.h"

#include "pairing/StartRun.h"

#include <windows.h>
#include <commctrl.h>

#include <string>

class TForm1 {
public:
    // Makes the window, shows it with `show` (as WinMain's nCmdShow) and runs its message loop
    // until it is closed; returns the exit code.
    int run(HINSTANCE instance, int show);

    // Handlers by their names in the window's description.
    void FormCreate();
    void LoadClick();
    void ResetClick();
    void ExitClick();
    void BtnStartClick();

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void createControls();
    // Places every control for `dpi` and gives it the window's font at that size.
    void layOut(UINT dpi);
    HWND control(const wchar_t* kind, const wchar_t* text, DWORD style, int id = 0, DWORD extendedStyle = 0);
    // The count as the run must see it: a non-integer becomes 2, an integer out of 2..15 the
    // nearer bound.
    void correctCount();
    std::string decimalSeparator() const;
    // Says `text` in the status bar; empty clears it.
    void say(const std::string& text);
    // The matrix's chosen pairs drawn bold on a light ground, so they show without colour too.
    LRESULT drawMatrixCell(NMLVCUSTOMDRAW& draw);

    HINSTANCE instance_ = nullptr;
    HWND window_ = nullptr;
    HFONT font_ = nullptr;
    HFONT boldFont_ = nullptr;
    HWND statusBar_ = nullptr;
    bool resultsShown_ = false; // the matrix holds a run's results
    HBRUSH silver_ = nullptr;
    UINT dpi_ = 96;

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
    win32::EditField count_;
    win32::EditField total_;
    pairing::RunState runState_;
};
