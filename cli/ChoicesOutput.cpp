#include "ChoicesOutput.h"

#include <nlohmann/json.hpp>

#include <ostream>

namespace cli {
namespace {

using nlohmann::json;

json totalOrNull(const std::optional<std::int64_t>& total)
{
    return total ? json(*total) : json(nullptr);
}

json pairsOf(const planner::RankedPairing& pairing, int count)
{
    json pairs = json::array();
    for (int am = 0; am < count; ++am)
        pairs.push_back(planner::pairName({am, pairing.mexicoOf[am]}));
    return pairs;
}

} // namespace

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
    case RuleConflict::NoPairingLeft:
        break;
    }
    return "no pairing keeps every pin and forbid without a pair no crew can fly";
}

void printAlternatives(std::ostream& out, const planner::Alternatives& found, int count)
{
    json pairings = json::array();
    for (const planner::RankedPairing& pairing : found.pairings)
        pairings.push_back({{"totalMinutes", pairing.total},
                            {"extraMinutes", pairing.total - *found.free},
                            {"pairs", pairsOf(pairing, count)}});
    out << json{{"plannerTotal", totalOrNull(found.free)},
                {"optimalCount", found.optimalCount},
                {"optimalCountExact", found.optimalCountExact},
                {"pairings", pairings}}
               .dump()
        << '\n';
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
