// What screen readers read of the window: every control that takes the focus by a name of its
// own, the timetable cells by their timetable and flight, blank cells as empty, the matrix's
// rows by their chosen, pinned and forbidden cells, the count with the range it takes, the
// status bar by what it says, and Start and the status bar by their roles.

#include "Accessibility.h"
#include "Mexico.h"

#include "windowlogic/ChoicesSheet.h"
#include "windowlogic/FlightCount.h"
#include "windowlogic/WindowTexts.h"

#include <oleacc.h>

void TForm1::nameForScreenReaders()
{
    for (const auto& [grid, mexicoAcapulco] : {std::pair{&GridMA, true}, std::pair{&GridAM, false}})
        for (int col = 0; col < win32::TimetableRowGrid::Columns; ++col)
            win32::nameControl(grid->cells[static_cast<std::size_t>(col)],
                               {win32::wide(windowlogic::timetableCellName(mexicoAcapulco, col)), {}, false, true});
    win32::nameControl(EditKol, {win32::wide(win32::controlText(Label1)), win32::wide(windowlogic::CountRangeText), false, false});
    // A matrix row (a list item) tells of its chosen, pinned and forbidden cells.
    win32::nameControl(GridTW.handle(), {win32::wide(windowlogic::MatrixName), {}, false, false}, [this](long child) {
                           const int row = static_cast<int>(child) - 1;
                           if (!matrixSheet_ || row < 0 || row >= static_cast<int>(matrixSheet_->rowHeaders.size()))
                               return win32::ChildText{};
                           return win32::ChildText{{}, win32::wide(windowlogic::matrixRowDescription(
                                                           *matrixSheet_, row, windowlogic::chosenPairName(variantShown()),
                                                           pinnedPairs_, forbiddenPairs_, pricesShown()))};
                       });
    win32::nameControl(GridRez.handle(), {win32::wide(windowlogic::PairsName), {}, false, false});
    win32::nameControl(LabeledEdit, {win32::wide(win32::controlText(LabeledEditLabel)), {}, false, false});
    // Screen readers look for the status bar by its role, and read a button as one by its role.
    win32::nameControl(statusBar_, {win32::wide(windowlogic::StatusLineName), {}, true, false, ROLE_SYSTEM_STATUSBAR});
    win32::nameControl(BtnStart, {win32::wide(win32::controlText(BtnStart)), {}, false, false, ROLE_SYSTEM_PUSHBUTTON});
}
