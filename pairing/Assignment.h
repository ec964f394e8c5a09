#pragma once

#include "Timetable.h"

#include <cstdint>
#include <span>

namespace pairing {

// The smallest total of a one-to-one assignment of `rows` to `columns` (lists of equal length)
// in `costs`: the sum of costs[row][column] over the chosen pairs.
std::int64_t smallestAssignmentTotal(const WaitTable& costs, std::span<const std::int32_t> rows,
                                     std::span<const std::int32_t> columns);

} // namespace pairing
