// Fuzzes the choices among pairings: any timetable of 2..6 flights (minutes from the bytes,
// unsorted, within three days either way), up to seven pins and forbids, and a K of 1..64.
// Each answer must agree with every pairing of the timetable: the ranking is in order of
// total, every pairing in it keeps the rules and has the total given, its first is the best
// that keeps them; the ruled pairing is that first one; the price of a pair in it, and of a
// pin, is its extra; no price is below it; a conflict is a conflict for every question; crews
// per base and the rest sweep agree with the planner's total.

#include "FuzzCheck.h"

#include "planner/Choices.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace {

bool keeps(const planner::RankedPairing& pairing, const planner::PairRules& rules)
{
    return std::all_of(rules.pinned.begin(), rules.pinned.end(), [&](const auto& p) { return pairing.mexicoOf[p.am] == p.ma; }) &&
           std::none_of(rules.forbidden.begin(), rules.forbidden.end(), [&](const auto& p) { return pairing.mexicoOf[p.am] == p.ma; });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    const int n = 2 + data[0] % 5;
    const int k = 1 + data[1] % 64;
    const std::size_t ruleCount = data[2] % 8;
    if (size < 3 + ruleCount + 4 * static_cast<std::size_t>(n))
        return 0;
    planner::PairRules rules;
    for (std::size_t i = 0; i < ruleCount; ++i) {
        const std::uint8_t byte = data[3 + i];
        const planner::Pair pair{byte % n, byte / n % n};
        (byte & 0x80 ? rules.forbidden : rules.pinned).push_back(pair);
    }
    planner::Departures departures;
    departures.count = n;
    const std::uint8_t* minutes = data + 3 + ruleCount;
    for (int i = 0; i < n; ++i) {
        departures.ma[i] = (minutes[4 * i] | minutes[4 * i + 1] << 8) % 8641 - 4320;
        departures.am[i] = (minutes[4 * i + 2] | minutes[4 * i + 3] << 8) % 8641 - 4320;
    }

    // The best total that keeps the rules, over every pairing.
    const std::optional<std::int64_t> free = planner::plannerTotal(departures);
    std::optional<std::int64_t> bestKept;
    planner::RankedPairing every;
    std::iota(every.mexicoOf.begin(), every.mexicoOf.begin() + n, 0);
    do {
        const std::optional<std::int64_t> total = planner::pairingTotal(departures, every.mexicoOf);
        if (total && keeps(every, rules) && (!bestKept || *total < *bestKept))
            bestKept = total;
    } while (std::next_permutation(every.mexicoOf.begin(), every.mexicoOf.begin() + n));

    const auto ranked = planner::alternatives(departures, rules, k);
    const auto ruled = planner::ruledPairing(departures, rules);
    const auto prices = planner::pairPrices(departures, rules);
    if (std::holds_alternative<planner::RuleConflict>(ranked)) {
        check(std::holds_alternative<planner::RuleConflict>(ruled) && std::holds_alternative<planner::RuleConflict>(prices));
        check(!bestKept || std::get<planner::RuleConflict>(ranked).kind != planner::RuleConflict::NoPairingLeft);
    } else {
        const planner::Alternatives& found = std::get<planner::Alternatives>(ranked);
        check(found.free == free && found.best == bestKept);
        check(static_cast<int>(found.pairings.size()) <= k && found.pairings.empty() == !bestKept);
        for (std::size_t i = 0; i < found.pairings.size(); ++i) {
            const planner::RankedPairing& pairing = found.pairings[i];
            check(keeps(pairing, rules) && planner::pairingTotal(departures, pairing.mexicoOf) == pairing.total);
            check(i == 0 || found.pairings[i - 1].total <= pairing.total);
            for (std::size_t j = 0; j < i; ++j)
                check(found.pairings[j].mexicoOf != pairing.mexicoOf);
        }
        if (bestKept) {
            check(found.pairings[0].total == *bestKept && found.optimalCount >= 1);
            const auto ties = std::count_if(found.pairings.begin(), found.pairings.end(),
                                            [&](const auto& p) { return p.total == *bestKept; });
            check(ties <= found.optimalCount && (!found.optimalCountExact || ties == std::min<std::int64_t>(found.optimalCount, k)));
            const planner::RuledPairing& first = std::get<planner::RuledPairing>(ruled);
            check(first.pairing.mexicoOf == found.pairings[0].mexicoOf && first.extra == *bestKept - *free);
            const planner::PairPrices& price = std::get<planner::PairPrices>(prices);
            for (int am = 0; am < n; ++am) {
                check(price.extra[am][first.pairing.mexicoOf[am]] == first.extra);
                for (int ma = 0; ma < n; ++ma)
                    check(!price.extra[am][ma] || *price.extra[am][ma] >= first.extra);
            }
        }
    }

    const planner::CrewsPerBase crews = planner::crewsPerBase(departures);
    std::optional<std::int64_t> leastOfSplits;
    for (const auto& total : crews.totals)
        if (total && (!leastOfSplits || *total < *leastOfSplits))
            leastOfSplits = total;
    check(leastOfSplits == free);
    if (data[1] & 0x80) { // the sweep solves 720 timetables: on some inputs only
        std::optional<std::int64_t> at240;
        for (const planner::RestPoint& point : planner::restSweep(departures))
            if (point.minLayover <= pairing::MinLayover)
                at240 = point.total;
        check(at240 == free);
    }
    return 0;
}
