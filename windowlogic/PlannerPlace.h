#pragma once

// Where the planner pane stands when it opens, and how far the window grows for it: the same
// rule in both windows, in each window's own pixels.

namespace windowlogic {

struct PaneSize {
    int width = 0;
    int height = 0;
};

struct PlannerPlace {
    bool beside = true; // to the right of the results; below them when false
    PaneSize client;    // the window's client area for the results and the pane together
};

// The pane goes beside the results wherever its smallest width fits there on the screen:
// narrower than it would like, its table scrolls sideways, while below the results few screens
// leave it the height its controls need. Only a screen too narrow even for that puts it below.
// The window grows to the arrangement's preferred size (the results and the pane's preferred
// size side by side or stacked), never shrinks from `current`, and never passes `screen`, the
// largest client area the screen leaves. Ties go beside: a pane whose smallest width just fits
// stands beside. O(1). Precondition: every size is non-negative and `smallestWidth` is no larger
// than `preferred.width`.
PlannerPlace placePlanner(PaneSize results, int smallestWidth, PaneSize preferred, PaneSize current, PaneSize screen);

} // namespace windowlogic
