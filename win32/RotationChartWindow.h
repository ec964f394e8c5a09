#pragma once

// The rotation chart's own window (View → Rotation chart): the desk's rotation chart in a
// ChartView that fills it, following every run of the main window, greyed while the timetable
// has changed since. Closing it or Escape hides it; it is made once and shown again.

#include "ChartView.h"

#include <windows.h>

#include <memory>

namespace win32 {

class RotationChartWindow {
public:
    // Makes the window, hidden, owned by `owner`, 720 × 420 pixels of chart at `dpi`, its texts
    // in `font`. Precondition: `owner` is a window of this thread.
    RotationChartWindow(HWND owner, UINT dpi, HFONT font);
    RotationChartWindow(const RotationChartWindow&) = delete;
    RotationChartWindow& operator=(const RotationChartWindow&) = delete;
    ~RotationChartWindow();

    HWND handle() const { return window_; }
    ChartView& chart() { return *chart_; }

    // Shows the window in front with the focus on the chart.
    void show();
    // Shows `data`, greyed and so titled when `stale`; titled for variant `variantNumber` of the
    // planner's page when it is one (from 1; 0 for Start's results).
    void setData(windowlogic::RotationData data, bool stale, int variantNumber);

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND window_ = nullptr;
    std::unique_ptr<ChartView> chart_;
};

} // namespace win32
