#pragma once

// The results as text for a terminal: the grids as the window shows them, columns aligned.

#include "pairing/MemoryWindow.h"

#include <iosfwd>

namespace cli {

// Prints the matrix grid, the pairs and the total of a run of `n` flights from `window`'s grids.
void printText(std::ostream& out, const pairing::MemoryWindow& window, int n);

} // namespace cli
