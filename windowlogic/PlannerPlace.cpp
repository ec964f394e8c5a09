/*
 * Decides from sizes alone whether the planner pane stands beside or below the results and how
 * large the client area becomes.
 */
#include "windowlogic/PlannerPlace.h"

#include <algorithm>
#include <cassert>

namespace windowlogic {

PlannerPlace placePlanner(PaneSize results, int smallestWidth, PaneSize preferred, PaneSize current, PaneSize screen)
{
    assert(results.width >= 0 && results.height >= 0 && preferred.height >= 0);
    assert(current.width >= 0 && current.height >= 0 && screen.width >= 0 && screen.height >= 0);
    assert(0 <= smallestWidth && smallestWidth <= preferred.width);
    // Results 800 wide and a smallest width of 300 just fit a screen of 1100.
    const bool beside = results.width + smallestWidth <= screen.width;
    const PaneSize wanted = beside ? PaneSize{results.width + preferred.width, std::max(results.height, preferred.height)}
                                   : PaneSize{std::max(results.width, preferred.width), results.height + preferred.height};
    // The screen's limit is applied last, so it wins even over the current size: a window 1300
    // wide on a screen of 1200 gets 1200.
    return {beside,
            {std::min(screen.width, std::max(current.width, wanted.width)),
             std::min(screen.height, std::max(current.height, wanted.height))}};
}

} // namespace windowlogic
