/*
 * Turns the planner's answers and a timetable's stored rules into the texts and lists the windows
 * show, and turns commands on those rules into new rule lists. choiceFigures does the costly
 * planning; choicesSheet then formats its result, while waitingSheet stands in until there is one.
 * The functions that describe a variant read the finished sheet and address variants by number
 * from 1, with 0 for Start's results. Rules are matched by their stored pair names throughout, so
 * labels can change with the departures without affecting them. Edits are returned as whole new
 * lists, and the sheet itself is left as it was.
 */
#include "ChoicesSheet.h"

#include <algorithm>
#include <cassert>
#include <tuple>

namespace windowlogic {

namespace {

bool holds(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Removes repeated entries of the name too, and keeps the order of the rest.
void drop(std::vector<std::string>& names, const std::string& name)
{
    names.erase(std::remove(names.begin(), names.end(), name), names.end());
}

// The rules list: each rule as the timetable names it, by its flights once `departures` are
// known, marked where they have no such flight.
std::vector<RuleEntry> ruleEntries(const pairing::TypedTimetable& typed, const std::optional<planner::Departures>& departures)
{
    // Without departures the flight count is unknown, so no rule can be marked as having no
    // flight.
    const planner::TypedRules rules = departures ? planner::typedRules(typed, departures->count) : planner::TypedRules{};
    std::vector<RuleEntry> entries;
    // Pins come before forbidden pairs, each in stored order. liftedRule takes an index into this
    // same order.
    for (const auto& [names, pinned, caption] :
         {std::tuple{&typed.pinnedPairs, true, "Закреплена "}, std::tuple{&typed.forbiddenPairs, false, "Запрещена "}})
        for (const std::string& name : *names) {
            std::string text = caption + (departures ? planner::storedPairLabel(*departures, name) : name);
            if (holds(rules.outside, name))
                text += " — не действует: такого рейса нет в расписании";
            // The stored name travels with the text because lifting the rule searches for that
            // name, not for the label.
            entries.push_back({std::move(text), pinned, name});
        }
    return entries;
}

} // namespace

std::string chosenPairName(int variantNumber)
{
    return variantNumber > 0 ? "пара варианта " + std::to_string(variantNumber) : std::string("выбранная пара");
}

std::string cellDescription(const std::string& chosen, PairRule rule, const std::string& wait, const std::string& price)
{
    std::vector<std::string> parts;
    if (!chosen.empty())
        parts.push_back(chosen);
    if (rule != PairRule::None)
        parts.emplace_back(rule == PairRule::Pinned ? PinnedPairName : ForbiddenPairName);
    // A price hides the cell's wait: both are said.
    if (!price.empty()) {
        parts.push_back("ожидание: " + wait);
        parts.push_back("цена: " + price);
    }
    // With no parts the result is empty, which matrixRowDescription takes as a cell to leave out.
    std::string description;
    for (const std::string& part : parts)
        description += (description.empty() ? "" : ", ") + part;
    return description;
}

std::string matrixRowDescription(const MatrixSheet& sheet, int row, const std::string& chosen,
                                 const std::vector<std::string>& pinned, const std::vector<std::string>& forbidden,
                                 const planner::PairPrices* prices)
{
    // The grid is stored by columns, so the first column's size stands for the number of rows. An
    // empty grid accepts a row from 0 up and gives an empty description.
    assert(row >= 0 && (sheet.cells.empty() || row < static_cast<int>(sheet.cells.front().size())));
    std::string description;
    for (std::size_t column = 0; column < sheet.cells.size(); ++column) {
        const MatrixSheet::Cell& cell = sheet.cells[column][static_cast<std::size_t>(row)];
        const std::string said = cellDescription(cell.chosen ? chosen : std::string(), ruleOf(pinned, forbidden, cell.crew.pair),
                                                 std::to_string(cell.crew.wait), prices ? priceText(*prices, cell.crew.pair) : "");
        if (!said.empty())
            description += (description.empty() ? "" : "; ") + sheet.columnHeaders[column] + ": " + said;
    }
    return description;
}

std::string priceNote(const std::string& price)
{
    return "Цена пары: " + price + " мин";
}

PairRule ruleOf(const std::vector<std::string>& pinned, const std::vector<std::string>& forbidden, const planner::Pair& pair)
{
    const std::string name = planner::pairName(pair);
    // Pins are searched first, which makes a pair on both lists count as pinned.
    return holds(pinned, name) ? PairRule::Pinned : holds(forbidden, name) ? PairRule::Forbidden : PairRule::None;
}

std::string priceText(const planner::PairPrices& prices, const planner::Pair& pair)
{
    assert(pair.am >= 0 && pair.am < pairing::MaxFlights && pair.ma >= 0 && pair.ma < pairing::MaxFlights);
    const std::optional<std::int64_t>& price = prices.extra[static_cast<std::size_t>(pair.am)][static_cast<std::size_t>(pair.ma)];
    // No value means that no pairing holds the pair, which differs from a price of 0. The plus
    // sign is added by hand because to_string gives none: 120 becomes "+120".
    return !price ? "—" : *price > 0 ? "+" + std::to_string(*price) : "0";
}

ChoiceFigures choiceFigures(const planner::Departures& departures, const pairing::TypedTimetable& typed)
{
    const planner::TypedRules rules = planner::typedRules(typed, departures.count);
    // The rules shape the ranking alone here; the crews per base and the rest sweep are worked out
    // from the departures without them.
    ChoiceFigures figures{planner::alternatives(departures, rules.rules, VariantsShown), std::nullopt,
                          planner::crewsPerBase(departures), planner::restSweep(departures)};
    // Prices are asked for only when the rules do not conflict. They stay empty as well if
    // pairPrices answers with anything but prices, so a reader must check them separately from the
    // ranking.
    if (std::holds_alternative<planner::Alternatives>(figures.alternatives))
        if (auto prices = planner::pairPrices(departures, rules.rules); std::holds_alternative<planner::PairPrices>(prices))
            figures.prices = std::get<planner::PairPrices>(prices);
    return figures;
}

ChoicesSheet waitingSheet(const pairing::TypedTimetable& typed, const std::string& why)
{
    // Departures, ranking and prices stay empty, so chosenLines falls back to Start's line and
    // variantsCopyText gives just its header.
    ChoicesSheet sheet;
    sheet.summary = why;
    sheet.rules = ruleEntries(typed, std::nullopt);
    sheet.pinned = typed.pinnedPairs;
    sheet.forbidden = typed.forbiddenPairs;
    return sheet;
}

std::string conflictText(const planner::Departures& departures, const planner::RuleConflict& conflict)
{
    using planner::RuleConflict;
    // The kind decides which fields are read: the second pair and the flight are used only when
    // two pins share a flight.
    switch (conflict.kind) {
    case RuleConflict::PinnedAndForbidden:
        return "пара " + planner::pairLabel(departures, conflict.pairs[0]) + " и закреплена, и запрещена";
    case RuleConflict::TwoPinsOnFlight:
        return "пары " + planner::pairLabel(departures, conflict.pairs[0]) + " и " +
               planner::pairLabel(departures, conflict.pairs[1]) + " обе закрепляют рейс " +
               planner::flightLabel(departures, conflict.flight);
    case RuleConflict::PinOnUnflyablePair:
        return "закреплённая пара " + planner::pairLabel(departures, conflict.pairs[0]) +
               " не составляет смену: ни в одном городе ожидание не достигает 240 мин";
    // Names no pair, since no single rule is to blame, and goes on to the general sentence below.
    case RuleConflict::NoPairingLeft:
        break;
    }
    return "ни одно сочетание пар без невозможных смен не соблюдает все правила";
}

ChoicesSheet choicesSheet(const planner::Departures& departures, const pairing::TypedTimetable& typed,
                          const ChoiceFigures& figures)
{
    ChoicesSheet sheet;
    sheet.departures = departures;
    sheet.rules = ruleEntries(typed, departures);
    sheet.pinned = typed.pinnedPairs;
    sheet.forbidden = typed.forbiddenPairs;
    sheet.prices = figures.prices;
    // On a conflict the sheet keeps its rules, so that they can still be listed and lifted, but
    // its variant list holds Start's entry alone.
    if (const auto* conflict = std::get_if<planner::RuleConflict>(&figures.alternatives)) {
        sheet.conflict = conflictText(departures, *conflict);
        sheet.summary = "Правила не выполнить: " + sheet.conflict + ".";
        return sheet;
    }
    const planner::Alternatives& alternatives = std::get<planner::Alternatives>(figures.alternatives);
    sheet.free = alternatives.free;
    sheet.ranked = alternatives.pairings;
    // No best total without a conflict means that there is nothing to rank, and this is told apart
    // from rules that cannot be kept.
    if (!alternatives.best) {
        sheet.summary = "Нет сочетаний пар без невозможных смен.";
    } else {
        sheet.summary = "Наименьшее ожидание: " + std::to_string(*alternatives.best) + " мин; сочетаний с ним: " +
                        std::to_string(alternatives.optimalCount) + (alternatives.optimalCountExact ? "" : " или больше") + ".";
        // Asks for the rules in force rather than the stored lists, as names of flights beyond the
        // count are left out. A pairing that keeps the rules is also one without them, so a best
        // total implies a free one. With 2130 under the rules and 2010 without, the cost said is
        // 120.
        if (!planner::typedRules(typed, departures.count).rules.empty())
            sheet.summary += " С правилами это на " + std::to_string(*alternatives.best - *alternatives.free) +
                             " мин больше наилучшего без правил (" + std::to_string(*alternatives.free) + " мин).";
    }
    // Start's entry already holds place 0, so variant i + 1 lands at list index i + 1, the number
    // variantOf expects. Totals of 2010 and 2130 give "1. 2010 мин (+0)" and "2. 2130 мин (+120)".
    for (std::size_t i = 0; i < sheet.ranked.size(); ++i)
        sheet.variantEntries.push_back(std::to_string(i + 1) + ". " + std::to_string(sheet.ranked[i].total) + " мин (+" +
                                       std::to_string(sheet.ranked[i].total - sheet.ranked.front().total) + ")");
    return sheet;
}

const planner::RankedPairing* variantOf(const ChoicesSheet& sheet, int number)
{
    // The pointer leads into the sheet's own list and holds only while that sheet lives and its
    // ranking is unchanged.
    return number > 0 && number <= static_cast<int>(sheet.ranked.size()) ? &sheet.ranked[static_cast<std::size_t>(number - 1)]
                                                                        : nullptr;
}

std::vector<std::string> chosenLines(const ChoicesSheet& sheet, int number, std::optional<std::int64_t> startTotal)
{
    const planner::RankedPairing* variant = variantOf(sheet, number);
    // A number outside the list is treated as Start's entry, and so is a sheet without departures,
    // because the crews could not be named.
    if (!variant || !sheet.departures)
        return {startTotal ? "Результаты Start: " + std::to_string(*startTotal) + " мин — пары в таблице пар"
                           : std::string("Результаты Start: нажмите Start")};
    std::string total = "Вариант " + std::to_string(number) + ": " + std::to_string(variant->total) + " мин";
    if (startTotal) {
        // Signed, because a variant kept to the rules may wait longer than Start's result or less.
        // The sign picks the wording and the size is said without it: 2130 against 2010 reads as
        // 120 more.
        const std::int64_t more = variant->total - *startTotal;
        if (more == 0)
            total += ", как у Start";
        else
            total += ", на " + std::to_string(more > 0 ? more : -more) + (more > 0 ? " мин больше" : " мин меньше") +
                     ", чем у Start (" + std::to_string(*startTotal) + " мин)";
    } else {
        total += "; результатов Start для этого расписания нет";
    }
    std::vector<std::string> lines{total};
    for (const planner::Crew& crew : planner::crewsOf(*sheet.departures, *variant))
        lines.push_back(planner::crewText(*sheet.departures, crew));
    return lines;
}

std::string variantShownText(int number, bool plannerOrder)
{
    return "вариант " + std::to_string(number) + " (Escape — результаты Start)" +
           (plannerOrder ? std::string("; ") + PlannerOrderNote : std::string());
}

std::string variantTotalText(int number, std::int64_t total, std::int64_t best)
{
    const std::string said = std::to_string(total) + " мин — вариант " + std::to_string(number);
    // `best` is the caller's, and the difference is worded as an excess, so `total` is expected
    // not to be below it.
    return total == best ? said + ", равный лучшему" : said + ", на " + std::to_string(total - best) + " мин больше лучшего";
}

std::string rotationChartTitle(int variantNumber)
{
    return variantNumber > 0 ? "График смен — вариант " + std::to_string(variantNumber) : std::string("График смен");
}

std::string variantsCopyText(const ChoicesSheet& sheet, const char* lineEnd)
{
    std::string text = std::string("Вариант\tОжидание, мин\tБольше лучшего, мин\tПары") + lineEnd;
    // Without departures the count is 0, and the pairs field of each line stays empty.
    const int n = sheet.departures ? sheet.departures->count : 0;
    for (std::size_t i = 0; i < sheet.ranked.size(); ++i) {
        const planner::RankedPairing& variant = sheet.ranked[i];
        text += std::to_string(i + 1) + '\t' + std::to_string(variant.total) + '\t' +
                std::to_string(variant.total - sheet.ranked.front().total) + '\t';
        // mexicoOf is indexed by the Acapulco flight and gives the Mexico flight paired with it,
        // so the names come out in Acapulco order.
        for (int am = 0; am < n; ++am)
            text += (am ? " " : "") + planner::pairName({am, variant.mexicoOf[static_cast<std::size_t>(am)]});
        text += lineEnd;
    }
    return text;
}

RuleEdit toggledRule(std::vector<std::string> pinned, std::vector<std::string> forbidden, const planner::Pair& pair,
                     PairRule wanted, const std::string& pointer)
{
    assert(wanted != PairRule::None);
    // Read before the names are dropped, since afterwards the pair would have no rule on either
    // list.
    const bool wasSet = ruleOf(pinned, forbidden, pair) == wanted;
    const std::string name = planner::pairName(pair);
    // Dropping the name from both lists first leaves the pair with one rule at most. Pinning a
    // forbidden pair moves it to the end of the pins; pinning a pinned one clears it from both.
    drop(pinned, name);
    drop(forbidden, name);
    if (!wasSet)
        (wanted == PairRule::Pinned ? pinned : forbidden).push_back(name);
    // What happened, not what to do; a conflict the planner finds is told when it is worked out.
    return {std::move(pinned), std::move(forbidden),
            wasSet ? "Снять правило" : wanted == PairRule::Pinned ? PinCommand : ForbidCommand,
            pointer + (wasSet                         ? " — правило пары снято"
                       : wanted == PairRule::Pinned ? " — пара закреплена"
                                                    : " — пара запрещена")};
}

std::optional<RuleEdit> liftedRule(const ChoicesSheet& sheet, int index)
{
    // This also covers the entry that says there are no rules: its index 0 is not below a size of
    // 0.
    if (index < 0 || index >= static_cast<int>(sheet.rules.size()))
        return std::nullopt;
    const RuleEntry& rule = sheet.rules[static_cast<std::size_t>(index)];
    RuleEdit edit{sheet.pinned, sheet.forbidden, "Снять правило", {}};
    // Only the list of the chosen entry's kind is touched, so a pair both pinned and forbidden
    // keeps its other rule. toggledRule, in contrast, clears both.
    drop(rule.pinned ? edit.pinned : edit.forbidden, rule.name);
    return edit;
}

RuleEdit allRulesLifted()
{
    // Built from nothing rather than from a sheet, so it also lifts rules whose flights the
    // timetable lacks. The status text is left empty.
    return {{}, {}, "Снять все правила", {}};
}

} // namespace windowlogic
