// What both windows show of the choices among pairings, without a display: the variants list
// and its copy, the chosen variant whole, the rules list with its conflicts, the prices over the
// matrix, and what a pin or a forbid from the matrix does.

#include "windowlogic/ChoicesSheet.h"

#include <gtest/gtest.h>

#include <sstream>

using windowlogic::PairRule;

namespace {

// The default timetable: Mexico City 6:00, 7:30, 11:30, 19:00, 0:30 (+1); Acapulco 5:30, 9:00,
// 15:00, 18:30, 0:00 (+1).
pairing::TypedTimetable defaultTyped()
{
    pairing::TypedTimetable typed = pairing::TypedTimetable::blank();
    typed.count = "5";
    const char* ma[] = {"6", "7.5", "11.5", "19", "24.5"};
    const char* am[] = {"5.5", "9", "15", "18.5", "24"};
    for (int i = 0; i < 5; ++i) {
        typed.ma[static_cast<std::size_t>(i)] = ma[i];
        typed.am[static_cast<std::size_t>(i)] = am[i];
    }
    return typed;
}

const planner::Departures Default{5, {360, 450, 690, 1140, 1470}, {330, 540, 900, 1110, 1440}};

windowlogic::ChoicesSheet sheetUnder(const std::vector<std::string>& pinned, const std::vector<std::string>& forbidden)
{
    pairing::TypedTimetable typed = defaultTyped();
    typed.pinnedPairs = pinned;
    typed.forbiddenPairs = forbidden;
    return windowlogic::choicesSheet(Default, typed, windowlogic::choiceFigures(Default, typed));
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> split;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        split.push_back(line);
    return split;
}

} // namespace

// The ten best, each told against the best; the chosen one whole against Start's total, its
// crews by Acapulco flight; Start's own entry first.
TEST(ChoicesSheet, VariantsAreListedAndTheChosenOneIsShownWhole)
{
    const windowlogic::ChoicesSheet sheet = sheetUnder({}, {});
    ASSERT_EQ(sheet.variantEntries.size(), 1u + windowlogic::VariantsShown);
    EXPECT_EQ(sheet.variantEntries[0], "Результаты Start");
    EXPECT_EQ(sheet.variantEntries[1], "1. 2010 мин (+0)");
    EXPECT_EQ(sheet.variantEntries[2], "2. 2130 мин (+120)");
    EXPECT_EQ(sheet.summary, "Наименьшее ожидание: 2010 мин; сочетаний с ним: 1.");

    const std::vector<std::string> second = windowlogic::chosenLines(sheet, 2, 2010);
    ASSERT_EQ(second.size(), 1u + 5);
    EXPECT_EQ(second[0], "Вариант 2: 2130 мин, на 120 мин больше, чем у Start (2010 мин)");
    EXPECT_EQ(second[1], "Экипаж из Мехико: Мехико 19:00 (4) → Аккапулько 5:30 (+1) (a), ожидание 270 мин");
    EXPECT_EQ(windowlogic::chosenLines(sheet, 1, 2010)[0], "Вариант 1: 2010 мин, как у Start");
    EXPECT_EQ(windowlogic::chosenLines(sheet, 2, 2250)[0], "Вариант 2: 2130 мин, на 120 мин меньше, чем у Start (2250 мин)");
    EXPECT_EQ(windowlogic::chosenLines(sheet, 2, std::nullopt)[0], "Вариант 2: 2130 мин; результатов Start для этого расписания нет");
    EXPECT_EQ(windowlogic::chosenLines(sheet, 0, 2010), std::vector<std::string>{"Результаты Start: 2010 мин — пары в таблице пар"});
    EXPECT_EQ(windowlogic::chosenLines(sheet, 0, std::nullopt), std::vector<std::string>{"Результаты Start: нажмите Start"});
    EXPECT_EQ(windowlogic::variantOf(sheet, windowlogic::VariantsShown + 1), nullptr);

    EXPECT_EQ(windowlogic::variantShownText(2, false), "вариант 2 (Escape — результаты Start)");
    EXPECT_EQ(windowlogic::variantShownText(2, true),
              "вариант 2 (Escape — результаты Start); матрица в порядке вылета, как у планировщика");
    EXPECT_EQ(windowlogic::variantTotalText(2, 2130, 2010), "2130 мин — вариант 2, на 120 мин больше лучшего");
    EXPECT_EQ(windowlogic::variantTotalText(1, 2010, 2010), "2010 мин — вариант 1, равный лучшему");
}

// Copied, the list is a header and a line per variant: number, total, minutes over the best and
// its pairs by name, the same pairings the list ranks.
TEST(ChoicesSheet, TheVariantsCopyAsTabSeparatedLinesWithAHeader)
{
    const windowlogic::ChoicesSheet sheet = sheetUnder({}, {});
    const std::vector<std::string> copied = lines(windowlogic::variantsCopyText(sheet, "\n"));
    ASSERT_EQ(copied.size(), 1u + windowlogic::VariantsShown);
    EXPECT_EQ(copied[0], "Вариант\tОжидание, мин\tБольше лучшего, мин\tПары");
    EXPECT_EQ(copied[2].substr(0, copied[2].find('\t', 7) + 1), "2\t2130\t120\t");
    for (std::size_t i = 0; i < sheet.ranked.size(); ++i) {
        std::string pairs;
        for (int am = 0; am < 5; ++am)
            pairs += (am ? " " : "") + planner::pairName({am, sheet.ranked[i].mexicoOf[static_cast<std::size_t>(am)]});
        EXPECT_EQ(copied[i + 1], std::to_string(i + 1) + '\t' + std::to_string(sheet.ranked[i].total) + '\t' +
                                     std::to_string(sheet.ranked[i].total - 2010) + '\t' + pairs);
    }
    EXPECT_EQ(windowlogic::variantsCopyText(sheet, "\r\n").substr(0, copied[0].size() + 2), copied[0] + "\r\n");
    EXPECT_EQ(lines(windowlogic::variantsCopyText(windowlogic::waitingSheet(defaultTyped(), "…"), "\n")).size(), 1u);
}

// Ctrl+K pins a pair, Ctrl+Shift+K forbids one, the same key again lifts it, and the other key
// turns one rule into the other; each says what happened at the cell and is named for undo.
TEST(ChoicesSheet, APinOrAForbidFromTheMatrixSetsOrLiftsTheRule)
{
    const planner::Pair pair{0, 2}; // am1-ma3
    const struct {
        std::vector<std::string> pinned, forbidden;
        PairRule wanted;
        std::vector<std::string> pinnedAfter, forbiddenAfter;
        const char* step;
        const char* said;
    } cases[] = {
        {{"am2-ma1"}, {}, PairRule::Pinned, {"am2-ma1", "am1-ma3"}, {}, "Закрепить пару", "у клетки — пара закреплена"},
        {{}, {}, PairRule::Forbidden, {}, {"am1-ma3"}, "Запретить пару", "у клетки — пара запрещена"},
        {{"am1-ma3"}, {}, PairRule::Pinned, {}, {}, "Снять правило", "у клетки — правило пары снято"},
        {{"am1-ma3"}, {"am4-ma4"}, PairRule::Forbidden, {}, {"am4-ma4", "am1-ma3"}, "Запретить пару", "у клетки — пара запрещена"},
        {{}, {"am1-ma3"}, PairRule::Pinned, {"am1-ma3"}, {}, "Закрепить пару", "у клетки — пара закреплена"},
    };
    for (const auto& c : cases) {
        const windowlogic::RuleEdit edit = windowlogic::toggledRule(c.pinned, c.forbidden, pair, c.wanted, "у клетки");
        EXPECT_EQ(edit.pinned, c.pinnedAfter);
        EXPECT_EQ(edit.forbidden, c.forbiddenAfter);
        EXPECT_EQ(edit.step, c.step);
        EXPECT_EQ(edit.said, c.said);
    }
    EXPECT_EQ(windowlogic::ruleOf({"am1-ma3"}, {"am1-ma3"}, pair), PairRule::Pinned);
    EXPECT_EQ(windowlogic::ruleOf({}, {"am1-ma3"}, pair), PairRule::Forbidden);
    EXPECT_EQ(windowlogic::ruleOf({"am3-ma1"}, {}, pair), PairRule::None);
}

// The rules list names each rule by its flights once the timetable is read (by its stored name
// before), marks one beyond the count, lifts the entry chosen; the best pairing then holds a pin.
TEST(ChoicesSheet, TheRulesListNamesItsRulesAndLiftsThem)
{
    pairing::TypedTimetable typed = defaultTyped();
    typed.pinnedPairs = {"am1-ma2", "am9-ma1"};
    typed.forbiddenPairs = {"am3-ma3"};
    const windowlogic::ChoicesSheet waiting = windowlogic::waitingSheet(typed, "Считается…");
    EXPECT_EQ(waiting.summary, "Считается…");
    ASSERT_EQ(waiting.rules.size(), 3u);
    EXPECT_EQ(waiting.rules[0].text, "Закреплена am1-ma2");
    EXPECT_EQ(waiting.variantEntries, std::vector<std::string>{"Результаты Start"});

    const windowlogic::ChoicesSheet sheet = windowlogic::choicesSheet(Default, typed, windowlogic::choiceFigures(Default, typed));
    ASSERT_EQ(sheet.rules.size(), 3u);
    EXPECT_EQ(sheet.rules[0].text, "Закреплена Мехико 7:30 (2) + Аккапулько 5:30 (a)");
    EXPECT_EQ(sheet.rules[1].text, "Закреплена am9-ma1 — не действует: такого рейса нет в расписании");
    EXPECT_EQ(sheet.rules[2].text, "Запрещена Мехико 11:30 (3) + Аккапулько 15:00 (c)");
    EXPECT_EQ(sheet.ranked.front().mexicoOf[0], 1);
    EXPECT_NE(sheet.summary.find(" С правилами это на "), std::string::npos) << sheet.summary;

    const auto lifted = windowlogic::liftedRule(sheet, 2);
    ASSERT_TRUE(lifted);
    EXPECT_EQ(lifted->pinned, typed.pinnedPairs);
    EXPECT_TRUE(lifted->forbidden.empty());
    EXPECT_EQ(lifted->step, "Снять правило");
    EXPECT_EQ(windowlogic::liftedRule(sheet, 1)->pinned, std::vector<std::string>{"am1-ma2"});
    EXPECT_FALSE(windowlogic::liftedRule(sheet, 3));
    EXPECT_TRUE(windowlogic::allRulesLifted().pinned.empty());
}

// Rules no pairing can keep are named as the conflict, and only Start's results are listed.
TEST(ChoicesSheet, AConflictOfTheRulesIsNamed)
{
    const struct {
        std::vector<std::string> pinned, forbidden;
        const char* summary;
    } cases[] = {
        {{"am1-ma1", "am1-ma2"}, {},
         "Правила не выполнить: пары Мехико 6:00 (1) + Аккапулько 5:30 (a) и Мехико 7:30 (2) + Аккапулько 5:30 (a) обе "
         "закрепляют рейс Аккапулько 5:30 (a)."},
        {{"am2-ma2"}, {"am2-ma2"}, "Правила не выполнить: пара Мехико 7:30 (2) + Аккапулько 9:00 (b) и закреплена, и запрещена."},
    };
    for (const auto& c : cases) {
        const windowlogic::ChoicesSheet sheet = sheetUnder(c.pinned, c.forbidden);
        EXPECT_EQ(sheet.summary, c.summary);
        EXPECT_EQ(sheet.variantEntries.size(), 1u);
        EXPECT_FALSE(sheet.conflict.empty());
        EXPECT_FALSE(sheet.prices);
    }
}

// Over the matrix a pair costs 0 when a best pairing holds it, its extra minutes otherwise; a
// cell says its mark, its rule, its wait and its price to a screen reader.
TEST(ChoicesSheet, PricesAndCellDescriptions)
{
    const windowlogic::ChoicesSheet sheet = sheetUnder({}, {});
    ASSERT_TRUE(sheet.prices);
    const planner::RankedPairing& best = sheet.ranked.front();
    const planner::RankedPairing& second = sheet.ranked[1];
    for (int am = 0; am < 5; ++am)
        EXPECT_EQ(windowlogic::priceText(*sheet.prices, {am, best.mexicoOf[static_cast<std::size_t>(am)]}), "0");
    int dearer = 0;
    for (int am = 0; am < 5; ++am)
        if (second.mexicoOf[static_cast<std::size_t>(am)] != best.mexicoOf[static_cast<std::size_t>(am)]) {
            EXPECT_EQ(windowlogic::priceText(*sheet.prices, {am, second.mexicoOf[static_cast<std::size_t>(am)]}), "+120");
            ++dearer;
        }
    EXPECT_EQ(dearer, 2);
    planner::PairPrices none;
    EXPECT_EQ(windowlogic::priceText(none, {1, 1}), "—");

    EXPECT_EQ(windowlogic::chosenPairName(0), "выбранная пара");
    EXPECT_EQ(windowlogic::cellDescription(windowlogic::chosenPairName(3), PairRule::Pinned, "270", "+120"),
              "пара варианта 3, закреплённая пара, ожидание: 270, цена: +120");
    EXPECT_EQ(windowlogic::cellDescription("", PairRule::Forbidden, "270", ""), "запрещённая пара");
    EXPECT_EQ(windowlogic::cellDescription("", PairRule::None, "270", ""), "");
    EXPECT_EQ(windowlogic::priceNote("—"), "Цена пары: — мин");
}

// A matrix row tells a screen reader of its chosen, pinned and forbidden cells by their columns,
// and under prices of every cell's wait and price.
TEST(ChoicesSheet, AMatrixRowIsDescribedByItsMarkedCells)
{
    // Two Mexico City flights (rows) by three Acapulco flights (columns); cell [c][r] is pair
    // am(c+1)-ma(r+1), waiting 100·c + r, chosen on the diagonal.
    windowlogic::MatrixSheet sheet;
    sheet.columnHeaders = {"1", "2", "3"};
    sheet.rowHeaders = {"a", "b"};
    for (int column = 0; column < 3; ++column) {
        sheet.cells.emplace_back();
        for (int row = 0; row < 2; ++row)
            sheet.cells.back().push_back({{{column, row}, false, 100 * column + row}, column == row, {}});
    }
    planner::PairPrices prices;
    prices.extra[0][1] = 0;
    prices.extra[1][1] = 120;
    const std::vector<std::string> pinned{"am1-ma1"}, forbidden{"am3-ma1"};
    const struct {
        int row;
        const planner::PairPrices* prices;
        std::string said;
    } cases[] = {
        {0, nullptr, "1: выбранная пара, закреплённая пара; 3: запрещённая пара"},
        {1, nullptr, "2: выбранная пара"},
        {1, &prices, "1: ожидание: 1, цена: 0; 2: выбранная пара, ожидание: 101, цена: +120; 3: ожидание: 201, цена: —"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(windowlogic::matrixRowDescription(sheet, c.row, "выбранная пара", pinned, forbidden, c.prices), c.said);
    EXPECT_EQ(windowlogic::matrixRowDescription(sheet, 1, "выбранная пара", {}, {}, nullptr), "2: выбранная пара");
    sheet.cells[1][1].chosen = false;
    EXPECT_EQ(windowlogic::matrixRowDescription(sheet, 1, "выбранная пара", {}, {}, nullptr), "");
}
