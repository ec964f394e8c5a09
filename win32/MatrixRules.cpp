// Pins and forbids on the matrix, as in the Linux window: the matrix has a current cell (its
// row the list's focused item, its column an Acapulco flight that Left and Right or a click
// move); Ctrl+K pins its pair, Ctrl+Shift+K forbids it, the same key again lifts the rule, each
// one step of undo saved with the timetable, and the status bar says what happened. A pinned
// cell is framed, a forbidden one crossed, the current one outlined while the matrix has the
// focus. What each key does and says comes from windowlogic::ChoicesSheet.

#include "Mexico.h"

#include "planner/FlightLabels.h"
#include "windowlogic/ChoicesSheet.h"
#include "windowlogic/WindowTexts.h"

#include <algorithm>

namespace {

constexpr COLORREF PinnedFrame = RGB(0x20, 0x40, 0xC0);
constexpr COLORREF ForbiddenCross = RGB(0xC0, 0x20, 0x20);

} // namespace

bool TForm1::matrixKey(const NMLVKEYDOWN& key)
{
    const int n = runState_.FlightCount;
    if ((key.wVKey != VK_LEFT && key.wVKey != VK_RIGHT) || !matrixSheet_ || n < 1)
        return false;
    matrixColumn_ = std::clamp(matrixColumn_ + (key.wVKey == VK_LEFT ? -1 : 1), 0, n - 1);
    InvalidateRect(GridTW.handle(), nullptr, FALSE);
    return true; // the list does not scroll sideways under the current cell
}

void TForm1::matrixClicked(const NMITEMACTIVATE& click)
{
    if (matrixSheet_ && click.iSubItem >= 1 && click.iSubItem <= runState_.FlightCount) {
        matrixColumn_ = click.iSubItem - 1;
        InvalidateRect(GridTW.handle(), nullptr, FALSE);
    }
}

void TForm1::toggleRule(windowlogic::PairRule wanted)
{
    const int row = static_cast<int>(SendMessageW(GridTW.handle(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    if (!matrixSheet_ || resultsStale_ || row < 0 || row >= runState_.FlightCount) {
        say(windowlogic::RuleNeedsResultsText);
        return;
    }
    const windowlogic::MatrixSheet& sheet = *matrixSheet_;
    const std::size_t column = static_cast<std::size_t>(matrixColumn_);
    const planner::Pair pair = sheet.cells[column][static_cast<std::size_t>(row)].crew.pair;
    applyRuleEdit(windowlogic::toggledRule(
        pinnedPairs_, forbiddenPairs_, pair, wanted,
        planner::cellPointer(sheet.departures, pair, sheet.rowHeaders[static_cast<std::size_t>(row)], sheet.columnHeaders[column])));
}

void TForm1::applyRuleEdit(const windowlogic::RuleEdit& edit)
{
    record(windowlogic::EditStep); // an edit not yet committed is a step of its own
    pinnedPairs_ = edit.pinned;
    forbiddenPairs_ = edit.forbidden;
    record(edit.step.c_str());
    if (!edit.said.empty())
        say(edit.said);
    InvalidateRect(GridTW.handle(), nullptr, FALSE);
}

windowlogic::PairRule TForm1::matrixRule(int row, int acapulco) const
{
    if (!matrixSheet_ || row < 0 || acapulco < 0 || acapulco >= static_cast<int>(matrixSheet_->cells.size()) ||
        row >= static_cast<int>(matrixSheet_->cells[static_cast<std::size_t>(acapulco)].size()))
        return windowlogic::PairRule::None;
    return windowlogic::ruleOf(pinnedPairs_, forbiddenPairs_,
                               matrixSheet_->cells[static_cast<std::size_t>(acapulco)][static_cast<std::size_t>(row)].crew.pair);
}

void TForm1::drawCellRule(const NMLVCUSTOMDRAW& draw) const
{
    const int row = static_cast<int>(draw.nmcd.dwItemSpec);
    const int acapulco = draw.iSubItem - 1;
    const windowlogic::PairRule rule = matrixRule(row, acapulco);
    const bool current = GetFocus() == GridTW.handle() && acapulco == matrixColumn_ &&
                         row == static_cast<int>(SendMessageW(GridTW.handle(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    if (rule == windowlogic::PairRule::None && !current)
        return;
    RECT cell{LVIR_BOUNDS, draw.iSubItem, 0, 0};
    SendMessageW(GridTW.handle(), LVM_GETSUBITEMRECT, draw.nmcd.dwItemSpec, reinterpret_cast<LPARAM>(&cell));
    const HDC dc = draw.nmcd.hdc;
    const int width = std::max(1, scaled(2));
    if (rule != windowlogic::PairRule::None) {
        const HPEN pen = CreatePen(PS_SOLID, width, rule == windowlogic::PairRule::Pinned ? PinnedFrame : ForbiddenCross);
        const HGDIOBJ old = SelectObject(dc, pen);
        if (rule == windowlogic::PairRule::Pinned) {
            const HGDIOBJ hollow = SelectObject(dc, GetStockObject(NULL_BRUSH));
            Rectangle(dc, cell.left + 1, cell.top + 1, cell.right, cell.bottom);
            SelectObject(dc, hollow);
        } else {
            MoveToEx(dc, cell.left + 2, cell.top + 2, nullptr);
            LineTo(dc, cell.right - 2, cell.bottom - 2);
            MoveToEx(dc, cell.right - 2, cell.top + 2, nullptr);
            LineTo(dc, cell.left + 2, cell.bottom - 2);
        }
        SelectObject(dc, old);
        DeleteObject(pen);
    }
    if (current) {
        RECT focus{cell.left + width + 1, cell.top + width, cell.right - width, cell.bottom - width};
        DrawFocusRect(dc, &focus);
    }
}
