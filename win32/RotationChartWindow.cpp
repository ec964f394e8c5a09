/*
 * Keeps one top-level window whose client area is filled by a chart, and hides it instead of
 * destroying it, so that the same window and chart serve every showing. The window finds its
 * object through its user data, set as it is created. Messages reach the object only while the
 * chart exists; before and after that they get the default handling.
 */
#include "RotationChartWindow.h"

#include "Win32Cells.h"

#include "windowlogic/ChoicesSheet.h"

namespace win32 {
namespace {

constexpr const wchar_t* RotationClass = L"MexicoRotationChart";
constexpr int ChartId = 1;

// Hides the chart's window and gives the main window the keys back.
void hide(HWND window)
{
    ShowWindow(window, SW_HIDE);
    if (HWND owner = GetWindow(window, GW_OWNER))
        SetForegroundWindow(owner);
}

} // namespace

RotationChartWindow::RotationChartWindow(HWND owner, UINT dpi, HFONT font)
{
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(owner, GWLP_HINSTANCE));
    WNDCLASSEXW rotationClass{};
    // A class can be registered once per module, so a later object finds and uses the one already
    // there.
    if (!GetClassInfoExW(instance, RotationClass, &rotationClass)) {
        rotationClass.cbSize = sizeof rotationClass;
        rotationClass.lpfnWndProc = &RotationChartWindow::windowProc;
        rotationClass.hInstance = instance;
        rotationClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
        rotationClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
        rotationClass.lpszClassName = RotationClass;
        RegisterClassExW(&rotationClass);
    }
    const DWORD style = WS_OVERLAPPEDWINDOW;
    // The size is meant for the client area: at 144 dpi it is 1080 × 630. The next call grows it
    // by the borders and title bar, which moves left and top below zero, hence the subtractions
    // below.
    RECT frame{0, 0, MulDiv(720, static_cast<int>(dpi), 96), MulDiv(420, static_cast<int>(dpi), 96)};
    AdjustWindowRectExForDpi(&frame, style, FALSE, 0, dpi);
    window_ = CreateWindowExW(0, RotationClass, wide(windowlogic::RotationTitle).c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT,
                              frame.right - frame.left, frame.bottom - frame.top, owner, nullptr, instance, this);
    // The sizes sent during creation came before there was a chart, so it is fitted by hand at the
    // end.
    chart_ = std::make_unique<ChartView>(window_, ChartId);
    SendMessageW(chart_->handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    RECT client{};
    GetClientRect(window_, &client);
    MoveWindow(chart_->handle(), 0, 0, client.right, client.bottom, FALSE);
}

RotationChartWindow::~RotationChartWindow()
{
    // The chart goes while its parent window still exists. Clearing the user data then keeps the
    // messages of DestroyWindow away from this half-destroyed object.
    chart_.reset();
    if (window_) {
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

void RotationChartWindow::show()
{
    ShowWindow(window_, SW_SHOW);
    SetForegroundWindow(window_);
    SetFocus(chart_->handle());
}

void RotationChartWindow::setData(windowlogic::RotationData data, bool stale, int variantNumber)
{
    chart_->showRotation(std::move(data), stale);
    // A stale chart's title leaves the variant number out.
    SetWindowTextW(window_, wide(stale ? windowlogic::StaleRotationTitle : windowlogic::rotationChartTitle(variantNumber)).c_str());
}

LRESULT CALLBACK RotationChartWindow::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE)
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    // Null for messages that come before WM_NCCREATE.
    auto* self = reinterpret_cast<RotationChartWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && self->chart_) {
        switch (message) {
        case WM_SIZE:
            MoveWindow(self->chart_->handle(), 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
            return 0;
        // Answered here because the default handling would put the focus on the frame, not on the
        // chart.
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE)
                SetFocus(self->chart_->handle());
            return 0;
        case WM_COMMAND:
            // The command that Windows' dialog key handling sends for Escape.
            if (LOWORD(wParam) == IDCANCEL)
                hide(window);
            return 0;
        // The default handling would destroy the window and leave the object with a dead handle.
        case WM_CLOSE:
            hide(window);
            return 0;
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace win32
