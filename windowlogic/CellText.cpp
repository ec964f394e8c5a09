/*
 * Keeps cell texts within MaxCellCodePoints and words the notices about cut cells and planner
 * rules. Lengths are counted in UTF-8 code points, not bytes, so a cut never splits a Cyrillic
 * letter.
 */
#include "CellText.h"

#include "WindowTexts.h"

#include "pairing/Cells.h"

namespace windowlogic {
namespace {

constexpr std::string_view CutMark = "…";

bool continuationByte(char byte)
{
    // In UTF-8 every byte of a character after its first has the form 10xxxxxx.
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The byte where code point `count` of `text` begins (text.size() when it has fewer).
std::size_t codePointStart(std::string_view text, std::size_t count)
{
    // Each round steps over one lead byte and its continuation bytes: in "aя", where "я" takes two
    // bytes, count 1 gives 1 and count 2 gives 3.
    std::size_t at = 0;
    for (std::size_t seen = 0; at < text.size() && seen < count; ++seen)
        do
            ++at;
        while (at < text.size() && continuationByte(text[at]));
    return at;
}

} // namespace

std::string cellText(std::string_view text, bool* cut)
{
    const bool tooLong = codePointStart(text, MaxCellCodePoints) < text.size();
    if (cut)
        *cut = tooLong;
    if (!tooLong)
        return std::string(text);
    // One code point fewer leaves room for the mark: with a limit of 5, "abcdefg" becomes "abcd…".
    // The result is exactly at the limit, so cutting it again changes nothing.
    return std::string(text.substr(0, codePointStart(text, MaxCellCodePoints - 1))).append(CutMark);
}

std::string editedCell(std::string text)
{
    return text.empty() ? pairing::BlankCell : text;
}

int cutCells(pairing::TypedTimetable& typed)
{
    int cells = 0;
    for (pairing::TimetableRow* row : {&typed.ma, &typed.am})
        for (std::string& cell : *row) {
            bool cut = false;
            cell = cellText(cell, &cut);
            cells += cut ? 1 : 0;
        }
    return cells;
}

std::string cutCellsText(int cells)
{
    if (cells == 0)
        return {};
    return "Длинные ячейки обрезаны до " + std::to_string(MaxCellCodePoints) + " знаков: " +
           counted(cells, "ячейка", "ячейки", "ячеек");
}

std::string timetableRulesText(const pairing::TypedTimetable& typed)
{
    const int pinned = static_cast<int>(typed.pinnedPairs.size());
    const int forbidden = static_cast<int>(typed.forbiddenPairs.size());
    if (pinned == 0 && forbidden == 0)
        return {};
    std::string rules;
    if (pinned > 0)
        rules = counted(pinned, "закреплённая пара", "закреплённые пары", "закреплённых пар");
    // The comma is added only when pinned pairs were named before it.
    if (forbidden > 0)
        rules += (rules.empty() ? "" : ", ") + counted(forbidden, "запрещённая пара", "запрещённые пары", "запрещённых пар");
    return "В расписании правила планировщика (" + rules + "): на матрице закреплённые пары в рамке, запрещённые перечёркнуты";
}

} // namespace windowlogic
