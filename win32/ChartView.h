#pragma once

// A chart as a Windows control: a rule curve or the rotation chart of the desk
// (windowlogic/CurveChart, windowlogic/RotationLayout), painted with GDI from the desk's
// shapes. It takes the focus by Tab or a click, tells the value or crew under the mouse in a
// tooltip, gives screen readers its title as its name and its data in words as its
// description, copies its values as tab-separated text (Ctrl+C, Edit → Copy as WM_COPY) and
// saves itself as PNG under the proposed name (Ctrl+S or its context menu, Shift+F10). Escape
// sends IDCANCEL to its parent.

#include "windowlogic/CurveChart.h"
#include "windowlogic/RotationLayout.h"

#include <windows.h>

#include <functional>
#include <string>
#include <variant>

namespace win32 {

class ChartView {
public:
    // Makes the control as a child of `parent` with the control id `id`, empty, of no size until
    // the parent places it. Precondition: `parent` is a window of this thread.
    ChartView(HWND parent, int id);
    ChartView(const ChartView&) = delete;
    ChartView& operator=(const ChartView&) = delete;
    ~ChartView();

    HWND handle() const { return window_; }

    // Shows a rule curve, or the rotation chart (greyed with the reason across the top when
    // `stale`); repaints, and tells screen readers.
    void showCurve(windowlogic::CurveData data);
    void showRotation(windowlogic::RotationData data, bool stale);

    // The timetable file the proposed picture name goes beside, asked each time Save as opens
    // (empty: none yet).
    void setTimetableFile(std::function<std::wstring()> timetableFile) { timetableFile_ = std::move(timetableFile); }
    // Called with the path of each picture saved.
    void setSaved(std::function<void(const std::wstring&)> saved) { saved_ = std::move(saved); }

    // The chart's values as tab-separated text with its header line (empty before any data).
    std::string table() const;
    // Writes the chart as PNG at the control's size; false, with the reason in `error`, when it
    // cannot be written.
    bool savePng(const std::wstring& path, std::string& error) const;
    // Asks where to save under the proposed name and saves; a failure is told in a message box.
    void saveAs();

    // Takes Ctrl+S from the window's own accelerators when a chart has the focus: true when
    // `message` was such a key and the chart has saved (or been asked to).
    static bool takeKey(const MSG& message);

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    windowlogic::Rect area() const;
    windowlogic::ChartPicture picture(const windowlogic::Rect& area, const windowlogic::TextMeasure& measure) const;
    // What the tooltip says at `point` of the client area.
    std::string tipAt(POINT point) const;
    std::string title() const;
    std::string described() const;
    void changed();
    void copy() const;
    void showMenu(LPARAM at);

    HWND window_ = nullptr;
    HWND tip_ = nullptr;
    HFONT font_ = nullptr;
    std::wstring tipText_;
    std::variant<std::monostate, windowlogic::CurveData, windowlogic::RotationData> data_;
    bool stale_ = false;
    std::function<std::wstring()> timetableFile_;
    std::function<void(const std::wstring&)> saved_;
};

} // namespace win32
