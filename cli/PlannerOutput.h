#pragma once

// The planner's answers as the command line prints them: JSON, CSV or text.

#include "planner/Planner.h"

#include <iosfwd>
#include <string>

namespace cli {

// --what-if: every flight's totals per shift, its stable range, and the best single move. The
// JSON's "rulesIgnored" says whether a file's pins and forbids were left out (so for both).
void printWhatIf(std::ostream& out, const planner::WhatIf& table, int count, bool rulesIgnored, const std::string& format);

// --improve: the totals before and after, the moves, the new timetable in departure order as
// hours texts, and the total Start shows for it (`startTotal`, its text).
void printImprovement(std::ostream& out, const planner::Improvement& found, int count, const std::string& startTotal,
                      const std::string& decimalSeparator, bool rulesIgnored, const std::string& format);

} // namespace cli
