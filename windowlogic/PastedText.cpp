/*
 * Turns pasted text into at most two rows ready for a timetable and puts into words what had to be
 * dropped on the way. pastedRows tells rows from values by the separators it finds, planPaste
 * trims those rows to the grid and counts each kind of loss, and leftOutText reads nothing but
 * those counts. No state is shared: the plan carries everything from one step to the next.
 */
#include "PastedText.h"

#include "CellText.h"
#include "WindowTexts.h"

#include "pairing/Cells.h"

#include <algorithm>
#include <cassert>

namespace windowlogic {
namespace {

// With `skipEmpty` off, n separators give n + 1 parts, so empty text still gives one empty part;
// with it on, runs of separators collapse and text made only of them gives no parts.
std::vector<std::string> split(std::string_view text, char separator, bool skipEmpty)
{
    std::vector<std::string> parts;
    std::size_t begin = 0;
    while (true) {
        // find() gives npos once no separator is left; min() turns that into the text's size,
        // which marks the last part.
        const std::size_t end = std::min(text.find(separator, begin), text.size());
        if (!skipEmpty || end > begin)
            parts.emplace_back(text.substr(begin, end - begin));
        if (end == text.size())
            return parts;
        begin = end + 1;
    }
}

} // namespace

std::vector<std::vector<std::string>> pastedRows(std::string_view text)
{
    std::string pasted;
    pasted.reserve(text.size());
    std::copy_if(text.begin(), text.end(), std::back_inserter(pasted), [](char c) { return c != '\r'; });
    // Only one break goes: "1\n2\n" is two values, while "1\n\n" keeps a blank second one.
    if (!pasted.empty() && pasted.back() == '\n')
        pasted.pop_back();
    if (pasted.empty())
        return {};
    if (pasted.find('\t') != std::string::npos) {
        std::vector<std::vector<std::string>> rows;
        for (const std::string& line : split(pasted, '\n', false))
            rows.push_back(split(line, '\t', false));
        return rows;
    }
    if (pasted.find('\n') != std::string::npos)
        return {split(pasted, '\n', false)};
    return {split(pasted, ' ', true)};
}

PastePlan planPaste(std::vector<std::vector<std::string>> rows, int firstColumn, int columns)
{
    assert(firstColumn >= 0 && firstColumn < columns);
    PastePlan plan;
    plan.firstColumn = firstColumn;
    if (rows.size() > 2) {
        // Counted before the resize, which loses the number.
        plan.linesLeftOut = static_cast<int>(rows.size()) - 2;
        rows.resize(2);
    }
    const std::size_t room = static_cast<std::size_t>(columns - firstColumn);
    for (std::vector<std::string>& row : rows) {
        if (row.size() > room) {
            // With 10 columns and a paste at column 7 the room is 3, so a row of 5 values leaves
            // out 2.
            plan.valuesLeftOut += static_cast<int>(row.size() - room);
            row.resize(room);
        }
        for (std::string& value : row) {
            bool cut = false;
            // Runs after the trimming, so a long value past the last column counts as left out and
            // not as cut too.
            value = value.empty() ? pairing::BlankCell : cellText(value, &cut);
            plan.valuesCut += cut ? 1 : 0;
        }
    }
    plan.rows = std::move(rows);
    return plan;
}

std::string leftOutText(const PastePlan& plan)
{
    std::string parts;
    if (plan.linesLeftOut > 0)
        parts = counted(plan.linesLeftOut, "строка", "строки", "строк") + " сверх двух";
    if (plan.valuesLeftOut > 0)
        parts += (parts.empty() ? "" : " и ") + counted(plan.valuesLeftOut, "значение", "значения", "значений") +
                 " за последним рейсом";
    if (!parts.empty())
        parts = "не поместились " + parts;
    if (plan.valuesCut > 0)
        parts += (parts.empty() ? "" : "; ") + ("обрезано до " + std::to_string(MaxCellCodePoints) + " знаков: ") +
                 counted(plan.valuesCut, "значение", "значения", "значений");
    return parts.empty() ? std::string() : "Вставлено не всё: " + parts;
}

} // namespace windowlogic
