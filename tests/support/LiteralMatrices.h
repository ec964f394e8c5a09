#pragma once

#include "pairing/WaitMatrices.h"

#include <optional>

namespace oracle {

// The layover matrices built exactly as first designed: the Mexico City departures listed for
// two days only (2n positions). Gives nothing for a timetable that design leaves undefined (a
// row runs out of positions, or a column would need a third day). `MinLayover` may stand for
// another minimum rest, as the planner's rest sweep asks.
std::optional<pairing::LayoverMatrices> literalLayoverMatrices(const pairing::Timetable& timetable,
                                                               std::int32_t MinLayover = pairing::MinLayover);

} // namespace oracle
