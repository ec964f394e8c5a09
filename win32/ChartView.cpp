/*
 * Runs a child window that shows one of two kinds of chart data, or nothing yet. The show methods
 * replace data_ and end in changed(), which renames the control and asks for a repaint; title,
 * description, table, picture and tooltip are then worked out from data_ on demand, so nothing
 * derived from it needs keeping in step except the tooltip's last text. Painting, hit testing and
 * the PNG share area(), font_ and the windowlogic layout, which is what makes them agree. Messages
 * reach the object through a pointer kept in the window's user data, set at creation and cleared
 * before destruction.
 */
#include "ChartView.h"

#include "Accessibility.h"
#include "ChartPainting.h"
#include "PngFile.h"
#include "SystemLibrary.h"
#include "Win32Cells.h"
#include "Win32Clipboard.h"

#include "windowlogic/WindowTexts.h"

#include <commctrl.h>
#include <commdlg.h>
#include <oleacc.h>
#include <windowsx.h>

#include <filesystem>

namespace win32 {
namespace {

constexpr const wchar_t* ChartClass = L"MexicoChartView";
// Starts at 1 because TrackPopupMenu returns 0 when the menu is dismissed without a choice.
enum MenuCommand : UINT { SaveCommand = 1, CopyCommand };

void registerClass(HINSTANCE instance, WNDPROC procedure)
{
    WNDCLASSEXW chartClass{};
    // The class is registered once per module; later charts find it and reuse it.
    if (GetClassInfoExW(instance, ChartClass, &chartClass))
        return;
    chartClass.cbSize = sizeof chartClass;
    // The layout depends on the size, so a change of width or height repaints the whole chart, not
    // just the strip uncovered.
    chartClass.style = CS_HREDRAW | CS_VREDRAW;
    chartClass.lpfnWndProc = procedure;
    chartClass.hInstance = instance;
    chartClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    chartClass.lpszClassName = ChartClass;
    RegisterClassExW(&chartClass);
}

// Must hold before a window's user data is read as a ChartView: other windows keep other things
// there, as the main window keeps its TForm1.
bool isChart(HWND window)
{
    wchar_t name[32]{};
    return window && GetClassNameW(window, name, 32) && std::wstring_view(name) == ChartClass;
}

} // namespace

ChartView::ChartView(HWND parent, int id)
{
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE));
    registerClass(instance, &ChartView::windowProc);
    // `this` travels to WM_NCCREATE in windowProc. window_ is still null while this call runs, so
    // the messages sent during creation get default handling.
    window_ = CreateWindowExW(0, ChartClass, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 0, 0, parent,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, this);
    // The font stays the parent's: it is never deleted here, and the parent sends WM_SETFONT when
    // it makes a new one.
    font_ = reinterpret_cast<HFONT>(SendMessageW(parent, WM_GETFONT, 0, 0));
    // One tool over the whole chart; its text follows the mouse.
    tip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr, instance, nullptr);
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    // TTF_SUBCLASS lets the tooltip see the chart's mouse messages by itself; TTF_IDISHWND says
    // that uId is a window handle.
    tool.uFlags = TTF_SUBCLASS | TTF_IDISHWND;
    tool.hwnd = window_;
    tool.uId = reinterpret_cast<UINT_PTR>(window_);
    tool.lpszText = tipText_.data();
    SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    // Setting a maximum width also makes the tooltip honour line breaks and wrap long texts.
    SendMessageW(tip_, TTM_SETMAXTIPWIDTH, 0, 400);
    nameControl(window_, {L"", L"", false, false, ROLE_SYSTEM_CHART});
}

ChartView::~ChartView()
{
    if (tip_)
        DestroyWindow(tip_);
    if (window_) {
        // Messages sent during DestroyWindow now find no object and go to DefWindowProcW rather
        // than to one being destroyed.
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

void ChartView::showCurve(windowlogic::CurveData data)
{
    data_ = std::move(data);
    stale_ = false;
    changed();
}

void ChartView::showRotation(windowlogic::RotationData data, bool stale)
{
    data_ = std::move(data);
    stale_ = stale;
    changed();
}

// No background erase is asked for, since WM_PAINT covers the whole client area itself.
void ChartView::changed()
{
    renameControl(window_, {wide(title()), wide(described()), false, false, ROLE_SYSTEM_CHART});
    InvalidateRect(window_, nullptr, FALSE);
}

// Before any data is shown, the chart goes by the rotation title.
std::string ChartView::title() const
{
    if (const auto* curve = std::get_if<windowlogic::CurveData>(&data_))
        return curve->title;
    return stale_ ? windowlogic::StaleRotationTitle : windowlogic::RotationTitle;
}

// For a rotation, up to three parts joined by line breaks: the stale note if it applies, the
// crews, then the keys. No data and a rotation without crews both give NoRotationText for the
// crews.
std::string ChartView::described() const
{
    if (const auto* curve = std::get_if<windowlogic::CurveData>(&data_))
        return windowlogic::curveDescription(*curve);
    const auto* rotation = std::get_if<windowlogic::RotationData>(&data_);
    const std::string crews = rotation && !rotation->crews.empty() ? windowlogic::rotationText(*rotation) : windowlogic::NoRotationText;
    return (stale_ ? std::string(windowlogic::StaleResultsText) + "\n" : std::string()) + crews + "\n" + windowlogic::RotationKeysText;
}

std::string ChartView::table() const
{
    if (const auto* curve = std::get_if<windowlogic::CurveData>(&data_))
        return windowlogic::curveTable(*curve);
    if (const auto* rotation = std::get_if<windowlogic::RotationData>(&data_))
        return windowlogic::rotationTable(*rotation);
    return {};
}

// A client rectangle starts at 0, 0, so its right and bottom are the width and height.
windowlogic::Rect ChartView::area() const
{
    RECT client{};
    GetClientRect(window_, &client);
    return {0, 0, static_cast<double>(client.right), static_cast<double>(client.bottom)};
}

// Takes the area and measure as arguments so that the screen and the PNG can each measure in the
// device context they draw into. With no data the picture has no shapes.
windowlogic::ChartPicture ChartView::picture(const windowlogic::Rect& area, const windowlogic::TextMeasure& measure) const
{
    if (const auto* curve = std::get_if<windowlogic::CurveData>(&data_))
        return windowlogic::curvePicture(area, measure, *curve);
    if (const auto* rotation = std::get_if<windowlogic::RotationData>(&data_))
        return windowlogic::rotationPicture(area, measure, *rotation, stale_);
    return {};
}

// Lays the chart out again with the same area and font as the painting, so the point is matched
// against what is on screen. A negative crew index means none is there, and the keys are told
// instead; it must be checked before it indexes `crews`.
std::string ChartView::tipAt(POINT point) const
{
    HDC dc = GetDC(window_);
    HGDIOBJ was = SelectObject(dc, font_);
    std::string text;
    const windowlogic::Point at{static_cast<double>(point.x), static_cast<double>(point.y)};
    if (const auto* curve = std::get_if<windowlogic::CurveData>(&data_)) {
        text = windowlogic::curveTip(area(), measureIn(dc), *curve, at);
    } else if (const auto* rotation = std::get_if<windowlogic::RotationData>(&data_)) {
        const int crew = windowlogic::crewAt(area(), measureIn(dc), *rotation, at);
        text = crew >= 0 ? planner::crewText(rotation->departures, rotation->crews[static_cast<std::size_t>(crew)])
                         : windowlogic::RotationKeysText;
    }
    // The window's own font goes back before the device context is released.
    SelectObject(dc, was);
    ReleaseDC(window_, dc);
    return text;
}

bool ChartView::savePng(const std::wstring& path, std::string& error) const
{
    const windowlogic::Rect all = area();
    // A chart its parent has not yet placed has no size, and there would be no pixels to write.
    if (all.width < 1 || all.height < 1) {
        error = "график не показан";
        return false;
    }
    // The qualified name is needed: inside the class, savePng means this method, which hides the
    // free function.
    return win32::savePng(path, static_cast<int>(all.width), static_cast<int>(all.height), font_,
                          [&](HDC dc) { paintPicture(dc, picture(all, measureIn(dc))); }, error);
}

// Proposes a name built from the timetable's stem, in the timetable's folder: for
// D:\plans\week.txt the stem is "week" and the picture goes to D:\plans. Without a timetable file
// it is a bare name. Cancelling ends quietly, and saved_ is called only after a successful write.
void ChartView::saveAs()
{
    const std::wstring file = timetableFile_ ? timetableFile_() : std::wstring();
    const std::filesystem::path timetable(file);
    const std::string stem = file.empty() ? std::string() : narrow(timetable.stem().wstring());
    const auto* curve = std::get_if<windowlogic::CurveData>(&data_);
    const std::wstring name = wide(curve ? windowlogic::curveFileName(*curve, stem) : windowlogic::rotationFileName(stem));
    std::wstring path = file.empty() ? name : (timetable.parent_path() / name).wstring();
    // The dialog reads the proposal from this buffer and writes the choice over it, so it must
    // have room for a long path, not just for the proposal.
    path.resize(32768, L'\0');
    // The length is given because the text holds NULs: 8 characters and a NUL, 5 and two NULs make
    // 16. Without it the string would stop at the first NUL and lose the pattern.
    const std::wstring filter = wide(windowlogic::PngFilesName) + std::wstring(L" (*.png)\0*.png\0\0", 16);
    const std::wstring caption = wide(windowlogic::SaveChartTitle);
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = GetAncestor(window_, GA_ROOT);
    dialog.lpstrFilter = filter.c_str();
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = static_cast<DWORD>(path.size());
    dialog.lpstrTitle = caption.c_str();
    dialog.lpstrDefExt = L"png";
    dialog.Flags = OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER | OFN_OVERWRITEPROMPT;
    // Looked up once and kept for later calls; if it is not found, saveAs returns as if cancelled.
    static const auto ask = systemFunction<decltype(GetSaveFileNameW)>(L"comdlg32.dll", "GetSaveFileNameW");
    if (!ask || !ask(&dialog))
        return;
    // `path` keeps its full buffer length, so the choice is cut at its first NUL.
    const std::wstring chosen = path.c_str();
    std::string error;
    if (!savePng(chosen, error)) {
        MessageBoxW(dialog.hwndOwner, wide(windowlogic::pictureNotSaved(narrow(chosen), error)).c_str(), wide(title()).c_str(),
                    MB_OK | MB_ICONWARNING);
        return;
    }
    if (saved_)
        saved_(chosen);
}

void ChartView::copy() const
{
    setClipboardText(window_, table());
}

void ChartView::showMenu(LPARAM at)
{
    // Screen coordinates, read as signed values because a monitor left of or above the main one
    // has negative ones.
    POINT where{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
    if (at == -1) { // from the keyboard: at the chart's top left
        where = {8, 8};
        ClientToScreen(window_, &where);
    }
    const HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, SaveCommand, (wide(windowlogic::SavePngCaption) + L"\tCtrl+S").c_str());
    AppendMenuW(menu, MF_STRING, CopyCommand, (wide(windowlogic::CopyValuesCaption) + L"\tCtrl+C").c_str());
    // TPM_RETURNCMD hands the choice back here instead of sending WM_COMMAND, so the commands need
    // no handling in handle().
    const UINT chosen = static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, where.x, where.y, 0, window_, nullptr));
    DestroyMenu(menu);
    if (chosen == SaveCommand)
        saveAs();
    else if (chosen == CopyCommand)
        copy();
}

// The message loop must call this before its accelerators, where Ctrl+S saves the timetable.
// Ctrl+Shift+S is refused here, so it still reaches Save As.
bool ChartView::takeKey(const MSG& message)
{
    // GetKeyState is negative while a key is down, so `>= 0` means Ctrl is up and `< 0` means
    // Shift is held.
    if (message.message != WM_KEYDOWN || message.wParam != 'S' || GetKeyState(VK_CONTROL) >= 0 || GetKeyState(VK_SHIFT) < 0 ||
        !isChart(message.hwnd))
        return false;
    if (auto* chart = reinterpret_cast<ChartView*>(GetWindowLongPtrW(message.hwnd, GWLP_USERDATA)))
        chart->saveAs();
    return true;
}

LRESULT CALLBACK ChartView::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE)
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    auto* chart = reinterpret_cast<ChartView*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // window_ matches only after the constructor has stored the handle; until then, and after the
    // destructor clears the pointer, messages get default handling.
    if (chart && chart->window_ == window)
        return chart->handle(message, wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

// Cases that return have dealt with the message; those that break go on to DefWindowProcW as well.
LRESULT ChartView::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETFONT:
        font_ = reinterpret_cast<HFONT>(wParam);
        // The low word of lParam tells whether the sender wants a redraw at once.
        if (LOWORD(lParam))
            InvalidateRect(window_, nullptr, FALSE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(font_);
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC screen = BeginPaint(window_, &paint);
        const windowlogic::Rect all = area();
        const int width = static_cast<int>(all.width);
        const int height = static_cast<int>(all.height);
        // Drawn whole off screen, then shown at once, so it never flickers.
        HDC dc = CreateCompatibleDC(screen);
        // Made from `screen`, not `dc`: a new memory context holds a monochrome bitmap, and one
        // compatible with it would lose the colours. A chart with no size still gets a 1 by 1
        // bitmap.
        HBITMAP canvas = CreateCompatibleBitmap(screen, std::max(width, 1), std::max(height, 1));
        HGDIOBJ wasCanvas = SelectObject(dc, canvas);
        // Must come before measureIn below, which reads the metrics of the font selected at that
        // moment.
        HGDIOBJ wasFont = SelectObject(dc, font_);
        const RECT client{0, 0, width, height};
        FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        paintPicture(dc, picture(all, measureIn(dc)));
        if (GetFocus() == window_) {
            RECT inner = client;
            InflateRect(&inner, -1, -1);
            DrawFocusRect(dc, &inner);
        }
        BitBlt(screen, 0, 0, width, height, dc, 0, 0, SRCCOPY);
        // The old font and bitmap go back first, since a selected bitmap cannot be deleted and
        // font_ must outlive this context.
        SelectObject(dc, wasFont);
        SelectObject(dc, wasCanvas);
        DeleteObject(canvas);
        DeleteDC(dc);
        EndPaint(window_, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        // Claims the erasing as done; clearing the window before the finished picture is copied
        // over would show as a flicker.
        return 1;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The focus rectangle is part of the painted picture, so gaining or losing the focus needs
        // a repaint.
        InvalidateRect(window_, nullptr, FALSE);
        return 0;
    case WM_LBUTTONDOWN:
        SetFocus(window_);
        return 0;
    case WM_MOUSEMOVE: {
        const std::wstring text = wide(tipAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}));
        // The mouse moves far more often than the text changes, so the tooltip is updated only
        // when it differs.
        if (text != tipText_) {
            tipText_ = text;
            TOOLINFOW tool{};
            tool.cbSize = sizeof tool;
            // hwnd and uId must be the pair given to TTM_ADDTOOLW in the constructor, as the
            // tooltip finds its tool by them.
            tool.hwnd = window_;
            tool.uId = reinterpret_cast<UINT_PTR>(window_);
            tool.lpszText = tipText_.data();
            SendMessageW(tip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
        }
        break;
    }
    case WM_GETDLGCODE:
        // Asks for characters only, so Tab still moves the focus on to the next control.
        return DLGC_WANTCHARS;
    case WM_KEYDOWN:
        if (wParam == 'C' && GetKeyState(VK_CONTROL) < 0) {
            copy();
            return 0;
        }
        if (wParam == VK_ESCAPE) {
            // Sent as a cancel button would send it, with the chart's handle as the control; what
            // cancelling means is left to the parent.
            SendMessageW(GetParent(window_), WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), reinterpret_cast<LPARAM>(window_));
            return 0;
        }
        break;
    case WM_COPY:
        copy();
        return 0;
    case WM_CONTEXTMENU:
        showMenu(lParam);
        return 0;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

} // namespace win32
