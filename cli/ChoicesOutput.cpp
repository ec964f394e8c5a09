/*
 * Turns the planner's answers into output: a sentence for a conflict between rules, and one line
 * of JSON for each other answer. Each printer reads a finished result and writes a single object
 * ending in a line break, keeping no state between calls. Totals that may be absent become null,
 * so a key is present even when its value is not.
 */
#include "ChoicesOutput.h"

#include <nlohmann/json.hpp>

#include <ostream>

namespace cli {
namespace {

using nlohmann::json;

json totalOrNull(const std::optional<std::int64_t>& total)
{
    // Both branches are made json so that the conditional has one type. Parentheses matter:
    // json{*total} would build a one-element array.
    return total ? json(*total) : json(nullptr);
}

// Needs `count` to be no more than the entries filled in mexicoOf, as nothing here checks it.
json pairsOf(const planner::RankedPairing& pairing, int count)
{
    json pairs = json::array();
    for (int am = 0; am < count; ++am)
        pairs.push_back(planner::pairName({am, pairing.mexicoOf[am]}));
    return pairs;
}

} // namespace

// Reads only the fields its kind needs: both pairs and the flight for two pins, the first pair
// alone for the other named cases.
std::string conflictText(const planner::RuleConflict& conflict)
{
    using planner::RuleConflict;
    switch (conflict.kind) {
    case RuleConflict::PinnedAndForbidden:
        return "pair " + planner::pairName(conflict.pairs[0]) + " is both pinned and forbidden";
    case RuleConflict::TwoPinsOnFlight:
        return "pins " + planner::pairName(conflict.pairs[0]) + " and " + planner::pairName(conflict.pairs[1]) +
               " both give flight " + planner::flightName(conflict.flight) + " to a crew";
    case RuleConflict::PinOnUnflyablePair:
        return "pinned pair " + planner::pairName(conflict.pairs[0]) +
               " is one no crew can fly: neither city gives it a wait of the minimum layover";
    // Has no pair to name, so it leaves the switch for the general sentence below.
    case RuleConflict::NoPairingLeft:
        break;
    }
    return "no pairing keeps every pin and forbid without a pair no crew can fly";
}

void printAlternatives(std::ostream& out, const planner::Alternatives& found, int count)
{
    // Written as text, keys in alphabetical order as the other answers' JSON trees write them:
    // up to 1000 pairings, and a tree of them destroyed while memory runs out needs memory of
    // its own (it is freed through a list it allocates), which would end the process unsaid.
    std::string text = "{\"optimalCount\":" + std::to_string(found.optimalCount) +
                       ",\"optimalCountExact\":" + (found.optimalCountExact ? "true" : "false") + ",\"pairings\":[";
    for (const planner::RankedPairing& pairing : found.pairings) {
        // The loop variable is a reference, so its address equals data() only for the first
        // element, which alone gets no leading comma.
        text += &pairing == found.pairings.data() ? "{\"extraMinutes\":" : ",{\"extraMinutes\":";
        // A non-empty list requires `free` to hold a value. With a free total of 9000, a pairing
        // of 9030 gives 30.
        text += std::to_string(pairing.total - *found.free) + ",\"pairs\":[";
        // Names go between the quotes unescaped, so pairName must not return a quote, backslash or
        // control character.
        for (int am = 0; am < count; ++am)
            text += (am ? ",\"" : "\"") + planner::pairName({am, pairing.mexicoOf[am]}) + '"';
        text += "],\"totalMinutes\":" + std::to_string(pairing.total) + '}';
    }
    text += "],\"plannerTotal\":" + (found.free ? std::to_string(*found.free) : std::string("null")) + "}\n";
    out << text;
}

void printRuledPairing(std::ostream& out, const planner::RuledPairing& found, int count)
{
    out << json{{"totalMinutes", found.pairing.total}, {"extraMinutes", found.extra}, {"pairs", pairsOf(found.pairing, count)}}.dump()
        << '\n';
}

void printPairPrices(std::ostream& out, const planner::PairPrices& prices, int count)
{
    json rows = json::array();
    for (int am = 0; am < count; ++am) {
        json row = json::array();
        // The outer index is `am` and the inner one `ma`, so prices[2][0] in the output is
        // extra[2][0]; null marks a pair without a price.
        for (int ma = 0; ma < count; ++ma)
            row.push_back(totalOrNull(prices.extra[am][ma]));
        rows.push_back(row);
    }
    out << json{{"prices", rows}}.dump() << '\n';
}

void printCrewsPerBase(std::ostream& out, const planner::CrewsPerBase& crews, bool rulesIgnored)
{
    json totals = json::array();
    for (const auto& total : crews.totals)
        totals.push_back(totalOrNull(total));
    out << json{{"totals", totals}, {"shown", crews.shown ? json(*crews.shown) : json(nullptr)}, {"rulesIgnored", rulesIgnored}}
                   .dump() << '\n';
}

void printRestSweep(std::ostream& out, const std::vector<planner::RestPoint>& points, bool rulesIgnored)
{
    json list = json::array();
    for (const planner::RestPoint& point : points)
        list.push_back({{"minLayover", point.minLayover}, {"plannerTotal", totalOrNull(point.total)}});
    out << json{{"points", list}, {"rulesIgnored", rulesIgnored}}.dump() << '\n';
}

} // namespace cli
