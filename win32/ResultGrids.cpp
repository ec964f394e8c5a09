// What the result grids (the matrix and the pairs) offer beyond their cells: each cell explains
// itself in a tooltip, as the Linux window's do (who flies, from where, how long the crew
// waits), and both are copied whole by Edit → Copy or their context menu.

#include "Mexico.h"

#include "planner/FlightLabels.h"
#include "windowlogic/ChoicesSheet.h"
#include "windowlogic/MatrixSheet.h"

#include <windowsx.h>

void TForm1::attachResultTips()
{
    matrixTips_.attach(GridTW.handle(), [this](int item, int subItem) { return resultNote(GridTW, item, subItem); },
                       scaled(win32::CellTipWidth));
    pairsTips_.attach(GridRez.handle(), [this](int item, int subItem) { return resultNote(GridRez, item, subItem); },
                      scaled(win32::CellTipWidth));
}

void TForm1::scaleResultTips()
{
    matrixTips_.setWidth(scaled(win32::CellTipWidth));
    pairsTips_.setWidth(scaled(win32::CellTipWidth));
}

std::string TForm1::resultNote(const win32::ListViewGrid& grid, int item, int subItem) const
{
    const int n = runState_.FlightCount;
    if (!results_ || item < 0 || item >= n)
        return {};
    if (&grid == &GridRez) { // a row of the pairs: its crew's day, as Start paired it
        const windowlogic::MatrixSheet sheet = windowlogic::startSheet(*results_, runState_);
        return planner::crewText(sheet.departures, sheet.crews[static_cast<std::size_t>(item)]);
    }
    // The matrix, as on view (Start's or a variant's): item c is matrix column c, its subitem
    // i + 1 Acapulco flight i.
    const int acapulco = subItem - 1;
    if (!matrixSheet_ || acapulco < 0 || acapulco >= n)
        return {};
    const windowlogic::MatrixSheet::Cell& cell = matrixSheet_->cells[static_cast<std::size_t>(acapulco)][static_cast<std::size_t>(item)];
    const planner::PairPrices* prices = pricesShown();
    return prices ? cell.note + "\n" + windowlogic::priceNote(windowlogic::priceText(*prices, cell.crew.pair)) : cell.note;
}

void TForm1::copyFocused()
{
    const HWND focus = GetFocus();
    if (focus == GridTW.handle())
        copyGrid(GridTW);
    else if (focus == GridRez.handle())
        copyGrid(GridRez);
    else if (planner_ && planner_->copyFocused())
        return;
    else if (focus)
        SendMessageW(focus, WM_COPY, 0, 0); // a cell, the count, the total: what is selected in it
}

bool TForm1::showResultMenu(HWND list, LPARAM at)
{
    if (list != GridTW.handle() && list != GridRez.handle())
        return false;
    POINT where{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
    if (at == -1) { // from the keyboard (the Menu key, Shift+F10): at the list's top left
        RECT frame{};
        GetWindowRect(list, &frame);
        where = {frame.left + scaled(8), frame.top + scaled(8)};
    }
    const HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, CopyId, L"&Копировать\tCtrl+C");
    if (list == GridTW.handle()) {
        // The matrix's cell under the mouse becomes the current one, which the rules are set on.
        if (at != -1) {
            LVHITTESTINFO hit{};
            hit.pt = where;
            ScreenToClient(list, &hit.pt);
            if (SendMessageW(list, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)) >= 0 && hit.iItem >= 0) {
                ListView_SetItemState(list, hit.iItem, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
                NMITEMACTIVATE click{};
                click.iSubItem = hit.iSubItem;
                matrixClicked(click);
            }
        }
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_STRING, PinPairId, (win32::wide(windowlogic::PinCommand) + L"\tCtrl+K").c_str());
        AppendMenuW(menu, MF_STRING, ForbidPairId, (win32::wide(windowlogic::ForbidCommand) + L"\tCtrl+Shift+K").c_str());
    }
    const int chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, where.x, where.y, 0, window_, nullptr);
    DestroyMenu(menu);
    if (chosen == CopyId)
        copyGrid(list == GridTW.handle() ? GridTW : GridRez);
    else if (chosen == PinPairId || chosen == ForbidPairId)
        toggleRule(chosen == PinPairId ? windowlogic::PairRule::Pinned : windowlogic::PairRule::Forbidden);
    return true;
}
