#pragma once

// What both windows show of the choices among pairings (the planner's tab "Варианты"): the
// best pairings of the timetable under its pinned and forbidden pairs, the chosen one whole,
// the rules and their conflict, every pair's price over the matrix, and what a pin or a forbid
// set from the matrix does. Texts are UTF-8; the windows only put them into their controls.

#include "MatrixSheet.h"

#include "planner/Choices.h"
#include "planner/FlightLabels.h"

#include "pairing/TypedTimetable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace windowlogic {

// How many variants the list holds.
inline constexpr int VariantsShown = 10;

// The controls' captions ('&' before a mnemonic letter) and the names a screen reader reads.
inline constexpr const char* VariantsCaption = "&Лучшие сочетания пар:";
inline constexpr const char* VariantsName = "Лучшие сочетания пар";
inline constexpr const char* ChosenCaption = "Со&став выбранного:";
inline constexpr const char* ChosenName = "Состав выбранного сочетания";
inline constexpr const char* PricesCaption = "&Цена пар на матрице";
inline constexpr const char* PricesTip = "Сколько минут добавит закрепление каждой пары; 0 — пара есть в одном из "
                                         "лучших сочетаний, «—» — ни одного сочетания с ней";
inline constexpr const char* RulesCaption = "&Правила (Delete — снять выбранное):";
inline constexpr const char* RulesName = "Закреплённые и запрещённые пары";
inline constexpr const char* ClearRulesCaption = "Снять &все правила";
inline constexpr const char* MatrixKeysHint = "На матрице: Ctrl+K — закрепить пару, Ctrl+Shift+K — запретить; "
                                              "Escape — снова результаты Start.";
// The matrix's commands, in its context menu.
inline constexpr const char* PinCommand = "Закрепить пару";
inline constexpr const char* ForbidCommand = "Запретить пару";
inline constexpr const char* StartResultsCommand = "Результаты Start";
// The list's first entry: Start's own results.
inline constexpr const char* StartResultsEntry = "Результаты Start";

// How a matrix cell's pair stands with the rules.
enum class PairRule { None, Pinned, Forbidden };

// What a matrix cell says of itself besides its wait, for a screen reader and a tooltip.
inline constexpr const char* PinnedPairName = "закреплённая пара";
inline constexpr const char* ForbiddenPairName = "запрещённая пара";
// A chosen cell's name: "выбранная пара" for Start's pairing, "пара варианта 3" for a variant.
std::string chosenPairName(int variantNumber);
// The accessible description of a cell: its mark, its rule, and under a price its wait and
// price, joined by ", ": "пара варианта 2, закреплённая пара, ожидание: 270, цена: +120".
// `chosen` names the chosen mark (chosenPairName), empty for a cell not chosen; `price` empty
// for no price shown. O(length).
std::string cellDescription(const std::string& chosen, PairRule rule, const std::string& wait, const std::string& price);
// A row of `sheet`'s grid as a screen reader is told of it beyond its waits: each cell with a
// mark, a rule or a price, by its column's header and cellDescription, in column order:
// "1: выбранная пара, закреплённая пара; 3: запрещённая пара"; empty when no cell has any.
// `chosen` names the chosen cells (chosenPairName); `prices` null while no price is shown.
// Precondition: 0 <= row < the grid's rows (asserted). O(n · rules).
std::string matrixRowDescription(const MatrixSheet& sheet, int row, const std::string& chosen,
                                 const std::vector<std::string>& pinned, const std::vector<std::string>& forbidden,
                                 const planner::PairPrices* prices);
// The tooltip's line under a price: "Цена пары: +120 мин". O(1).
std::string priceNote(const std::string& price);

// The rule on `pair` among the names of a typed timetable's rules; a pair both pinned and
// forbidden counts as pinned. O(rules).
PairRule ruleOf(const std::vector<std::string>& pinned, const std::vector<std::string>& forbidden, const planner::Pair& pair);

// A pair's price over the matrix: "0" for the pairs of the best pairings, "+120" for the extra
// minutes, "—" where no pairing holds the pair under the rules. Precondition: the pair is within
// the prices' timetable (asserted). O(1).
std::string priceText(const planner::PairPrices& prices, const planner::Pair& pair);

// What the tab shows of a timetable, worked out away from the window's thread: the ranking
// under the rules (or their conflict), the price of every pair, and both rule curves.
struct ChoiceFigures {
    std::variant<planner::Alternatives, planner::RuleConflict> alternatives;
    std::optional<planner::PairPrices> prices;
    planner::CrewsPerBase crews;
    std::vector<planner::RestPoint> rest;
};
// Thread-safe; the figures of `departures` under the rules `typed` carries (names of flights
// beyond the count left out), VariantsShown variants. About as costly as the ranking and the
// rest sweep, milliseconds at fifteen flights. Precondition: 2 <= departures.count <= 15.
ChoiceFigures choiceFigures(const planner::Departures& departures, const pairing::TypedTimetable& typed);

// One entry of the rules list: "Закреплена Мехико 6:00 (1) + Аккапулько 5:30 (a)", marked
// " — не действует: такого рейса нет в расписании" when the timetable has no such flight.
struct RuleEntry {
    std::string text;
    bool pinned = false;
    std::string name; // as the timetable stores it: "am1-ma3"
};

// What the tab shows: while the figures are worked out (or the timetable cannot be read), its
// rules and a word why; then the variants, or the conflict of its rules.
struct ChoicesSheet {
    std::string summary;
    // The list's entries: StartResultsEntry, then "1. 2010 мин (+0)" for each variant.
    std::vector<std::string> variantEntries{StartResultsEntry};
    std::vector<planner::RankedPairing> ranked; // best first
    std::optional<planner::PairPrices> prices;  // when the rules leave a pairing
    std::optional<std::int64_t> free;           // the planner's total without rules
    std::string conflict;                       // why no pairing keeps the rules; empty when one does
    std::optional<planner::Departures> departures; // of the figures shown
    // The rules as the timetable holds them, pins first, each in its order; the list says
    // NoRulesEntry when there are none.
    std::vector<RuleEntry> rules;
    std::vector<std::string> pinned;
    std::vector<std::string> forbidden;
};
inline constexpr const char* NoRulesEntry = "нет правил";

// The sheet before the figures: the rules of `typed` named as stored, `why` as the summary. O(rules).
ChoicesSheet waitingSheet(const pairing::TypedTimetable& typed, const std::string& why);
// The sheet of `figures`, worked out by choiceFigures for the same `departures` and `typed`.
// The summary says the smallest total and how many pairings have it ("Наименьшее ожидание: 2010
// мин; сочетаний с ним: 1."), what the rules cost over the free optimum, or the conflict:
// "Правила не выполнить: пары … и … обе закрепляют рейс ….". O(variants · n + rules).
ChoicesSheet choicesSheet(const planner::Departures& departures, const pairing::TypedTimetable& typed,
                          const ChoiceFigures& figures);

// Why no pairing keeps the rules, naming pairs and flights as the window does. O(1).
std::string conflictText(const planner::Departures& departures, const planner::RuleConflict& conflict);

// The variant numbered `number` (from 1), or nothing for 0 (Start's results) or beyond the list.
const planner::RankedPairing* variantOf(const ChoicesSheet& sheet, int number);

// The chosen entry whole, a line each: for a variant "Вариант 2: 2130 мин, на 120 мин больше,
// чем у Start (2010 мин)" (or ", как у Start", or that Start has no results for this
// timetable), then each crew's text (planner::crewText) by Acapulco flight; for Start's results
// "Результаты Start: 2010 мин — пары в таблице пар" or "Результаты Start: нажмите Start".
// `startTotal` is Start's total when its results are current. O(n^2).
std::vector<std::string> chosenLines(const ChoicesSheet& sheet, int number, std::optional<std::int64_t> startTotal);

// Over the matrix while a variant is shown: "вариант 2 (Escape — результаты Start)", and the
// note that the grid shows the planner's matrix when it does. O(1).
std::string variantShownText(int number, bool plannerOrder);
// The rotation chart's total line for variant `number` of total `total`, the best being `best`:
// "2130 мин — вариант 2, на 120 мин больше лучшего" or "2010 мин — вариант 1, равный лучшему". O(1).
std::string variantTotalText(int number, std::int64_t total, std::int64_t best);
// The rotation chart's window title: "График смен", or "График смен — вариант 2". O(1).
std::string rotationChartTitle(int variantNumber);

// The variants list as a spreadsheet takes it: a header line, then a line per variant with its
// number, total, minutes over the best and pairs by name (am1-ma3, by Acapulco flight), fields
// split by tabs and lines ended by `lineEnd`. Nothing but the header when no variant is listed.
// O(variants · n).
std::string variantsCopyText(const ChoicesSheet& sheet, const char* lineEnd);

// A pin, a forbid or the lifting of a rule, as one step of undo.
struct RuleEdit {
    std::vector<std::string> pinned;
    std::vector<std::string> forbidden;
    std::string step; // undo's name for it
    std::string said; // for the status bar
};
// Ctrl+K (`wanted` Pinned) or Ctrl+Shift+K (Forbidden) on the cell of `pair`: sets that rule on
// the pair, replacing another rule it had, or lifts it when the pair has it already. `said`
// points at the cell by `pointer` (planner::cellPointer) and says what happened: "… — пара
// закреплена", "… — пара запрещена", "… — правило пары снято". Precondition: `wanted` is not
// None (asserted). O(rules).
RuleEdit toggledRule(std::vector<std::string> pinned, std::vector<std::string> forbidden, const planner::Pair& pair,
                     PairRule wanted, const std::string& pointer);
// Said when the matrix holds no current results to set a rule on.
inline constexpr const char* RuleNeedsResultsText =
    "Пары закрепляют и запрещают на клетках матрицы нынешних результатов: нажмите Start и выберите клетку";
// Delete on entry `index` of the sheet's rules: that rule lifted; nothing for the entry that
// says there are none. O(rules).
std::optional<RuleEdit> liftedRule(const ChoicesSheet& sheet, int index);
// The button that lifts every rule.
RuleEdit allRulesLifted();

} // namespace windowlogic
