#pragma once

#include "MemoryCells.h"
#include "StartRun.h"

#include <string>
#include <utility>

namespace pairing {

// The window's controls held in memory, sized as the window's: what the command line, the
// tests, the benchmarks and the fuzz targets run the Start run on.
struct MemoryWindow {
    MemoryField EditKol;
    MemoryGrid GridMA{TimetableColumns, 2};
    MemoryGrid GridAM{TimetableColumns, 2};
    MemoryGrid GridTW{MatrixGridSize, MatrixGridSize};
    MemoryGrid GridRez{2, PairsGridRows};
    MemoryField LabeledEdit;

    RunControls controls(std::string decimalSeparator)
    {
        return {EditKol, GridMA, GridAM, GridTW, GridRez, LabeledEdit, std::move(decimalSeparator)};
    }
};

} // namespace pairing
