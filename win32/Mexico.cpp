#include "Mexico.h"

#include "pairing/DefaultTimetable.h"
#include "pairing/ResultDisplay.h"

#include <commctrl.h>

#include <algorithm>
#include <exception>
#include <variant>

namespace {

enum CommandId : int {
    LoadId = 100,
    ResetId,
    ExitId,
    BtnStartId,
    EditKolId,
};

constexpr int ClientWidth = 687; // the client area and the controls' places at 96 DPI
constexpr int ClientHeight = 426;
constexpr int MinimumWidth = 695; // the whole window's smallest size at 96 DPI
constexpr int MinimumHeight = 472;
constexpr int TimetableColumnWidth = 40;
constexpr int TimetableRowHeight = 24;

const wchar_t* const WindowClass = L"TForm1";

void showErrorReport(HWND owner, const std::string& what)
{
    MessageBoxW(owner, win32::wide(what).c_str(), L"Mexico", MB_OK | MB_ICONERROR);
}

} // namespace

int TForm1::run(HINSTANCE instance, int show)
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

    HMENU file = CreatePopupMenu();
    AppendMenuW(file, MF_STRING, LoadId, L"&Default");
    AppendMenuW(file, MF_STRING, ResetId, L"&Reset");
    AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(file, MF_STRING, ExitId, L"E&xit");
    HMENU MainMenu1 = CreateMenu();
    AppendMenuW(MainMenu1, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"&File");

    // Made at 96 DPI, then sized for the monitor it lands on.
    window_ = CreateWindowExW(WS_EX_CONTROLPARENT, WindowClass, L"Расписание",
                              WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_THICKFRAME, 257, 96,
                              MinimumWidth, MinimumHeight, nullptr, MainMenu1, instance, this);
    if (!window_)
        return 1;
    dpi_ = GetDpiForWindow(window_);
    RECT frame{0, 0, MulDiv(ClientWidth, static_cast<int>(dpi_), 96), MulDiv(ClientHeight, static_cast<int>(dpi_), 96)};
    AdjustWindowRectExForDpi(&frame, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_THICKFRAME, TRUE,
                             WS_EX_CONTROLPARENT, dpi_);
    SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top, SWP_NOMOVE | SWP_NOZORDER);
    createControls();
    layOut(dpi_);
    // The client area of the original window, with the status bar below it.
    RECT bar{};
    GetWindowRect(statusBar_, &bar);
    frame.bottom += bar.bottom - bar.top;
    SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top, SWP_NOMOVE | SWP_NOZORDER);
    FormCreate();
    ShowWindow(window_, show);
    SetFocus(GridMA.cells[0]);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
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
    for (HFONT font : {font_, boldFont_})
        if (font)
            DeleteObject(font);
    DeleteObject(silver_);
    return static_cast<int>(message.wParam);
}

HWND TForm1::control(const wchar_t* kind, const wchar_t* text, DWORD style, int id, DWORD extendedStyle)
{
    return CreateWindowExW(extendedStyle, kind, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, window_,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
}

void TForm1::createControls()
{
    // Made in the tab order: the timetables, Start, the matrix, the count, the pairs, the total.
    StaticText1 = control(L"STATIC", win32::wide(pairing::MexicoAcapulcoCaption).c_str(), SS_LEFT);
    StaticText2 = control(L"STATIC", win32::wide(pairing::AcapulcoMexicoCaption).c_str(), SS_LEFT);
    for (win32::TimetableRowGrid* grid : {&GridMA, &GridAM})
        for (int col = 0; col < win32::TimetableRowGrid::Columns; ++col) {
            // Each cell's header comes just before it, so a screen reader names the cell by it.
            grid->headers[static_cast<std::size_t>(col)] = control(L"STATIC", L"", SS_LEFT | WS_BORDER);
            grid->cells[static_cast<std::size_t>(col)] =
                control(L"EDIT", L"", ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP);
        }
    BtnStart = control(L"BUTTON", L"Start", BS_PUSHBUTTON | WS_TABSTOP, BtnStartId);
    GridTW = win32::ListViewGrid(control(WC_LISTVIEWW, L"", LVS_REPORT | LVS_NOSORTHEADER | LVS_SINGLESEL | WS_TABSTOP,
                                         0, WS_EX_CLIENTEDGE),
                                 pairing::MatrixGridSize, pairing::MatrixGridSize, 30);
    Label1 = control(L"STATIC", L"Количество рейсов (1-15)", SS_LEFT);
    EditKol = control(L"EDIT", L"", ES_LEFT | WS_BORDER | WS_TABSTOP, EditKolId);
    EditKolUpDown = control(UPDOWN_CLASSW, L"", UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS);
    SendMessageW(EditKolUpDown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(EditKol), 0);
    SendMessageW(EditKolUpDown, UDM_SETRANGE32, pairing::MinFlights, pairing::MaxFlights);
    GridRez = win32::ListViewGrid(control(WC_LISTVIEWW, L"", LVS_REPORT | LVS_NOSORTHEADER | LVS_SINGLESEL | WS_TABSTOP,
                                          0, WS_EX_CLIENTEDGE),
                                  2, pairing::PairsGridRows, 45);
    LabeledEditLabel = control(L"STATIC", L"Суммарное время ожидания", SS_LEFT);
    LabeledEdit = control(L"EDIT", L"", ES_LEFT | ES_READONLY | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP);
    for (HWND list : {GridTW.handle(), GridRez.handle()})
        SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_GRIDLINES, LVS_EX_GRIDLINES);
    count_ = win32::EditField(EditKol);
    total_ = win32::EditField(LabeledEdit);
    statusBar_ = control(STATUSCLASSNAMEW, L"", SBARS_SIZEGRIP);
}

void TForm1::layOut(UINT dpi)
{
    const auto scaled = [dpi](int pixels) { return MulDiv(pixels, static_cast<int>(dpi), 96); };
    if (font_)
        DeleteObject(font_);
    // "MS Sans Serif" is a bitmap face that does not scale; Microsoft Sans Serif is its
    // scalable outline, at the same 11 pixels at 96 DPI.
    font_ = CreateFontW(-scaled(11), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Microsoft Sans Serif");
    if (boldFont_)
        DeleteObject(boldFont_);
    boldFont_ = CreateFontW(-scaled(11), 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Microsoft Sans Serif");
    const auto place = [&](HWND control, int left, int top, int width, int height) {
        SetWindowPos(control, nullptr, scaled(left), scaled(top), scaled(width), scaled(height), SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    };
    // A caption is at least as wide and tall as its text in the font at hand: no face with
    // the metrics the places were drawn for is sure to be installed.
    const auto placeCaption = [&](HWND caption, int left, int top, int width, int height, int rightLimit = 0) {
        const std::wstring text = win32::wide(win32::controlText(caption));
        HDC context = GetDC(caption);
        const HGDIOBJ previous = SelectObject(context, font_);
        SIZE size{};
        GetTextExtentPoint32W(context, text.c_str(), static_cast<int>(text.size()), &size);
        SelectObject(context, previous);
        ReleaseDC(caption, context);
        const int fullWidth = std::max<int>(scaled(width), size.cx + scaled(2));
        // One that would run into the control after it moves left instead.
        const int x = rightLimit > 0 ? std::min(scaled(left), scaled(rightLimit) - fullWidth) : scaled(left);
        SetWindowPos(caption, nullptr, x, scaled(top), fullWidth, std::max<int>(scaled(height), size.cy),
                     SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(caption, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    };
    placeCaption(StaticText1, 16, 11, 169, 17);
    placeCaption(Label1, 368, 11, 128, 13, 512 - 4);
    place(EditKol, 512, 8, 121, 22);
    SendMessageW(EditKolUpDown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(EditKol), 0); // re-aligns it beside the field
    placeCaption(StaticText2, 16, 107, 169, 17);
    for (const auto& [grid, top] : {std::pair{&GridMA, 43}, std::pair{&GridAM, 139}})
        for (int col = 0; col < win32::TimetableRowGrid::Columns; ++col) {
            const int left = 16 + col * (TimetableColumnWidth + 1);
            place(grid->headers[static_cast<std::size_t>(col)], left, top, TimetableColumnWidth + 1, TimetableRowHeight + 1);
            place(grid->cells[static_cast<std::size_t>(col)], left, top + TimetableRowHeight, TimetableColumnWidth + 1,
                  TimetableRowHeight + 1);
        }
    place(BtnStart, 16, 211, 75, 25);
    place(GridTW.handle(), 16, 251, 337, 161);
    place(GridRez.handle(), 368, 251, 113, 158);
    placeCaption(LabeledEditLabel, 496, 268 - 3 - 13, 145, 13);
    place(LabeledEdit, 496, 268, 145, 21);
    for (int col = 0; col < GridTW.colCount(); ++col)
        SendMessageW(GridTW.handle(), LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(col), scaled(30));
    for (int col = 0; col < GridRez.colCount(); ++col)
        SendMessageW(GridRez.handle(), LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(col), scaled(45));
    SendMessageW(statusBar_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    SendMessageW(statusBar_, WM_SIZE, 0, 0);
    InvalidateRect(window_, nullptr, TRUE);
}

std::string TForm1::decimalSeparator() const
{
    wchar_t separator[8]{};
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) <= 0)
        return ".";
    return win32::narrow(separator);
}

void TForm1::FormCreate()
{
    pairing::labelGrids(GridMA, GridAM, GridRez);
    LoadClick();
}

void TForm1::LoadClick()
{
    pairing::loadDefaultTimetable(count_, GridMA, GridAM, decimalSeparator());
}

void TForm1::ResetClick()
{
    FormCreate();
}

void TForm1::ExitClick()
{
    DestroyWindow(window_);
}

void TForm1::correctCount()
{
    const std::optional<std::int32_t> count = pairing::StrToInt(count_.text());
    const std::int32_t corrected = count ? std::clamp<std::int32_t>(*count, pairing::MinFlights, pairing::MaxFlights)
                                         : pairing::MinFlights;
    if (!count || *count != corrected)
        count_.setText(std::to_string(corrected));
}

void TForm1::say(const std::string& text)
{
    SendMessageW(statusBar_, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(win32::wide(text).c_str()));
}

void TForm1::BtnStartClick()
{
    correctCount();
    say({});
    const std::string separator = decimalSeparator();
    pairing::RunControls controls{count_, GridMA, GridAM, GridTW, GridRez, total_, separator};
    const pairing::RunOutcome outcome = pairing::BtnStartClick(runState_, controls);
    resultsShown_ = std::holds_alternative<pairing::RunSummary>(outcome);
    InvalidateRect(GridTW.handle(), nullptr, TRUE); // its marks go with the results
    if (const auto* invalidCount = std::get_if<pairing::InvalidCount>(&outcome)) {
        showErrorReport(window_, invalidCount->message());
    } else if (const auto* invalid = std::get_if<pairing::InvalidTimetable>(&outcome)) {
        MessageBoxW(window_, win32::wide(pairing::InvalidTimetableText).c_str(),
                    win32::wide(pairing::InvalidTimetableCaption).c_str(), MB_OK | MB_ICONERROR);
        // The refused cell, named in the status bar, takes the focus with its text selected.
        const win32::TimetableRowGrid& grid = invalid->timetable == pairing::Direction::MexicoAcapulco ? GridMA : GridAM;
        say(pairing::refusalText(*invalid, grid.cell(invalid->col, 1), separator));
        const HWND cell = grid.cells[static_cast<std::size_t>(invalid->col)];
        SetFocus(cell);
        SendMessageW(cell, EM_SETSEL, 0, -1);
    } else if (const auto* summary = std::get_if<pairing::RunSummary>(&outcome)) {
        if (summary->smallestTotal < runState_.BestTotal)
            say(pairing::smallestTotalNote(summary->smallestTotal));
    }
}

LRESULT TForm1::drawMatrixCell(NMLVCUSTOMDRAW& draw)
{
    switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT:
        return CDRF_NOTIFYSUBITEMDRAW;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
        // The list's item c is matrix column c; its subitem i + 1 is Acapulco flight i.
        const int column = static_cast<int>(draw.nmcd.dwItemSpec);
        const int acapulco = draw.iSubItem - 1;
        const bool chosen = resultsShown_ && acapulco >= 0 && acapulco < runState_.FlightCount &&
                            column < runState_.FlightCount && runState_.BestPairing[static_cast<std::size_t>(acapulco)] == column;
        SelectObject(draw.nmcd.hdc, chosen ? boldFont_ : font_);
        draw.clrText = RGB(0, 0, 0);
        draw.clrTextBk = chosen ? RGB(0xFF, 0xD8, 0x9E) : RGB(0xFF, 0xFF, 0xFF);
        return CDRF_NEWFONT;
    }
    }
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
        switch (LOWORD(wParam)) {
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
            if (HIWORD(wParam) == EN_KILLFOCUS)
                correctCount();
            return 0;
        }
        break;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->hwndFrom == GridTW.handle() && header->code == NM_CUSTOMDRAW)
            return drawMatrixCell(*reinterpret_cast<NMLVCUSTOMDRAW*>(lParam));
        break;
    }
    case WM_SIZE:
        SendMessageW(statusBar_, WM_SIZE, 0, 0); // the status bar keeps to the bottom edge
        return 0;
    case WM_CTLCOLORSTATIC:
        // Captions on the window's silver; the read-only total stays white like the grids.
        if (reinterpret_cast<HWND>(lParam) != LabeledEdit) {
            SetBkColor(reinterpret_cast<HDC>(wParam), RGB(0xC0, 0xC0, 0xC0));
            return reinterpret_cast<LRESULT>(silver_);
        }
        SetBkColor(reinterpret_cast<HDC>(wParam), RGB(0xFF, 0xFF, 0xFF));
        return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
    case WM_GETMINMAXINFO: {
        auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        limits->ptMinTrackSize.x = MulDiv(MinimumWidth, static_cast<int>(dpi_), 96);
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
        layOut(dpi_);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}
