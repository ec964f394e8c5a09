#pragma once

// The Windows window's planner for the probes that read or drive it from another process:
// opening it, finding its what-if table, and the sheet that table and the figures the page
// Варианты show, worked out here from the timetable the window's cells hold.

#include "WindowProbe.h"

#include "timetablefile/UserDecimalSeparator.h"
#include "windowlogic/CellText.h"
#include "windowlogic/ChoicesSheet.h"
#include "windowlogic/PlannerSheet.h"

#include <commctrl.h>

#include <optional>

namespace probe {

constexpr int PlannerId = 114; // View → Planner

// The planner's what-if table (named so for screen readers), or nullptr while the planner is
// closed.
inline HWND whatIfTable(const Window& window)
{
    for (HWND child : children(window.handle())) {
        wchar_t name[256]{};
        if (className(child) == L"SysListView32" && IsWindowVisible(child) &&
            GetDlgCtrlID(child) == 2 && GetWindowTextW(GetParent(child), name, 256) > 0 &&
            std::wstring(name) == wide(windowlogic::ShiftsTabName))
            return child;
    }
    return nullptr;
}

// Opens the planner and waits for its table's rows; the table, or nullptr.
inline HWND openPlanner(const Window& window)
{
    PostMessageW(window.handle(), WM_COMMAND, PlannerId, 0);
    HWND table = nullptr;
    waitUntil(
        [&] {
            table = whatIfTable(window);
            return table && SendMessageW(table, LVM_GETITEMCOUNT, 0, 0) > 0;
        },
        30);
    return table && SendMessageW(table, LVM_GETITEMCOUNT, 0, 0) > 0 ? table : nullptr;
}

// The timetable the window's cells hold.
inline pairing::TypedTimetable typedTimetable(const Window& window)
{
    pairing::TypedTimetable typed = pairing::TypedTimetable::blank();
    typed.count = narrow(textOf(window.item(CountId)));
    for (int col = 0; col < Columns; ++col) {
        typed.ma[static_cast<std::size_t>(col)] = windowlogic::editedCell(narrow(textOf(window.item(FirstCellId + col))));
        typed.am[static_cast<std::size_t>(col)] =
            windowlogic::editedCell(narrow(textOf(window.item(FirstCellId + Columns + col))));
    }
    return typed;
}

// The sheet of the timetable the window's cells hold, its figures and day curves worked out.
inline windowlogic::PlannerSheet plannerSheet(const Window& window)
{
    const pairing::TypedTimetable typed = typedTimetable(window);
    windowlogic::PlannerSheet sheet;
    const auto read = windowlogic::plannerDepartures(typed, timetablefile::userDecimalSeparator());
    if (const auto* departures = std::get_if<planner::Departures>(&read)) {
        sheet.show(*departures, planner::whatIf(*departures, windowlogic::PlannerRange, windowlogic::PlannerStep),
                   windowlogic::hasRules(typed));
        sheet.showCurves(planner::wholeDay(*departures));
    }
    return sheet;
}

// The figures of the page Варианты for the timetable the window's cells hold, when it reads.
inline std::optional<windowlogic::ChoiceFigures> choiceFigures(const Window& window)
{
    const pairing::TypedTimetable typed = typedTimetable(window);
    const auto read = windowlogic::plannerDepartures(typed, timetablefile::userDecimalSeparator());
    if (const auto* departures = std::get_if<planner::Departures>(&read))
        return windowlogic::choiceFigures(*departures, typed);
    return std::nullopt;
}

} // namespace probe
