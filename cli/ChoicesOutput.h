#pragma once

// The choices among pairings as the command line prints them: one JSON object a line.

#include "planner/Choices.h"

#include <iosfwd>
#include <string>

namespace cli {

// "pinned pair am1-ma3 is also forbidden", ...: the conflict in the words of a usage error.
std::string conflictText(const planner::RuleConflict& conflict);

// --alternatives: {"plannerTotal", "optimalCount", "optimalCountExact", "pairings": [{"totalMinutes",
// "extraMinutes", "pairs"}]}, pairs in the order am1..amn.
void printAlternatives(std::ostream& out, const planner::Alternatives& found, int count);
// --pin or --forbid alone: {"totalMinutes", "extraMinutes", "pairs"}.
void printRuledPairing(std::ostream& out, const planner::RuledPairing& found, int count);
// --pair-prices: {"prices": [[extra or null for ma1..man] for am1..amn]}.
void printPairPrices(std::ostream& out, const planner::PairPrices& prices, int count);
// --crews-per-base: {"totals": [total or null for k = 0..n], "shown": k or null, "rulesIgnored"},
// the last saying whether a file's pins and forbids were left out.
void printCrewsPerBase(std::ostream& out, const planner::CrewsPerBase& crews, bool rulesIgnored);
// --rest-sweep: {"points": [{"minLayover", "plannerTotal"}], "rulesIgnored"}.
void printRestSweep(std::ostream& out, const std::vector<planner::RestPoint>& points, bool rulesIgnored);

} // namespace cli
