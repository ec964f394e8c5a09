// The planner's page "Варианты" in the window: made as the planner's second tab, worked out again
// with each change of the timetable while the planner is open; the variant chosen there is shown
// on the matrix (on the planner's matrix where its waits differ from Start's) until Escape on the
// matrix or the page or a new run brings back Start's results, and the pairs' prices replace the waits while
// asked for, the columns widened to them. Rules lifted there are steps of undo.

#include "Mexico.h"

#include "timetablefile/UserDecimalSeparator.h"
#include "windowlogic/PlannerSheet.h"

#include <algorithm>

void TForm1::addVariantsPage()
{
    variantsPage_.emplace(win32::VariantsPage::Window{
        instance_, [this] { return typedTimetable(); }, timetablefile::userDecimalSeparator, [this] { showChoice(); },
        [this](const windowlogic::RuleEdit& edit) { applyRuleEdit(edit); }, [this] { return files_->currentFile(); }});
    planner_->addPage(windowlogic::VariantsTabName,
                      [this](HWND parent, const RECT& area) { return variantsPage_->create(parent, area, font_); });
}

int TForm1::variantShown() const
{
    const int number = variantsPage_ && results_ && !resultsStale_ ? variantsPage_->chosenNumber() : 0;
    return windowlogic::variantOf(variantsPage_ ? variantsPage_->sheet() : windowlogic::ChoicesSheet{}, number) ? number : 0;
}

const planner::PairPrices* TForm1::pricesShown() const
{
    return variantsPage_ && variantsPage_->pricesShown() && variantsPage_->sheet().prices && results_ && !resultsStale_
               ? &*variantsPage_->sheet().prices
               : nullptr;
}

void TForm1::showChoice()
{
    if (!results_)
        return;
    const int number = variantShown();
    matrixSheet_ = number > 0 ? windowlogic::variantSheet(*results_, runState_, *windowlogic::variantOf(variantsPage_->sheet(), number))
                              : windowlogic::startSheet(*results_, runState_);
    fillMatrix();
    updateRotationChart();
    say(number > 0 ? windowlogic::variantShownText(number, matrixSheet_->plannerOrder) : std::string());
}

void TForm1::fillMatrix()
{
    const windowlogic::MatrixSheet& sheet = *matrixSheet_;
    const planner::PairPrices* prices = pricesShown();
    GridTW.beginUpdate();
    for (std::size_t column = 0; column < sheet.cells.size(); ++column) {
        const int gridColumn = static_cast<int>(column) + 1;
        GridTW.setCell(gridColumn, 0, sheet.columnHeaders[column]);
        for (std::size_t row = 0; row < sheet.cells[column].size(); ++row) {
            const windowlogic::MatrixSheet::Cell& cell = sheet.cells[column][row];
            if (column == 0)
                GridTW.setCell(0, static_cast<int>(row) + 1, sheet.rowHeaders[row]);
            GridTW.setCell(gridColumn, static_cast<int>(row) + 1,
                           prices ? windowlogic::priceText(*prices, cell.crew.pair) : std::to_string(cell.crew.wait));
        }
    }
    GridTW.endUpdate();
    // Prices are wider than waits: each column as wide as its widest text, never narrower than before.
    const HDC dc = GetDC(GridTW.handle());
    const HGDIOBJ old = SelectObject(dc, boldFont_);
    for (int col = 0; col < GridTW.colCount(); ++col) {
        int widest = 0;
        for (int row = 1; row < GridTW.rowCount(); ++row) {
            const std::wstring text = win32::wide(GridTW.cell(col, row));
            SIZE size{};
            GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
            widest = std::max<int>(widest, size.cx);
        }
        SendMessageW(GridTW.handle(), LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(col),
                     std::max(scaled(MatrixColumnWidth), prices ? widest + scaled(12) : 0));
    }
    SelectObject(dc, old);
    ReleaseDC(GridTW.handle(), dc);
}
