// The pairing search against the literal enumeration it replaces, and whole Start runs at the
// largest flight count. Run the built `pairing_bench`; figures are in the README.

#include "pairing/MemoryWindow.h"
#include "pairing/PairingSearch.h"
#include "pairing/StartRun.h"
#include "pairing/WaitMatrices.h"

#include "LiteralSearch.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

using namespace pairing;

namespace {

// Waiting-time matrices of a real run: random half-hour timetables, sorted as airlines list them.
WaitTable realisticMatrix(int n, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> halfHours(10, 47);
    for (;;) {
        std::vector<std::int32_t> ma(n), am(n);
        for (int i = 0; i < n; ++i) {
            ma[i] = halfHours(random) * 30;
            am[i] = halfHours(random) * 30;
        }
        std::sort(ma.begin(), ma.end());
        std::sort(am.begin(), am.end());
        Timetable t;
        t.FlightCount = n;
        std::copy(ma.begin(), ma.end(), t.DeparturesMA.begin());
        std::copy(am.begin(), am.end(), t.DeparturesAM.begin());
        if (const auto layovers = buildLayoverMatrices(t)) {
            WaitTable matrix{};
            combineWaits(*layovers, n, matrix);
            return matrix;
        }
    }
}

void BM_LiteralSearch(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const WaitTable matrix = realisticMatrix(n, 42);
    for (auto _ : state)
        benchmark::DoNotOptimize(oracle::literalSearch(n, matrix, InitialBestTotal).BestTotal);
}
BENCHMARK(BM_LiteralSearch)->DenseRange(8, 11)->Unit(benchmark::kMillisecond);

void BM_FastSearch(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const WaitTable matrix = realisticMatrix(n, 42);
    for (auto _ : state)
        benchmark::DoNotOptimize(search(n, matrix).BestTotal);
}
BENCHMARK(BM_FastSearch)->DenseRange(8, 11)->Arg(15)->Unit(benchmark::kMicrosecond);

// Fifteen-flight timetables, in hours as typed: an even shuttle, a busy morning and evening, two
// alternating hours (only two distinct waits, so pairings tie everywhere), and extreme but accepted times.
const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> FifteenFlightTimetables = {
    {{"6", "6.5", "7", "7.5", "8", "9", "10", "11", "12", "13", "14", "15", "16", "17", "18"},
     {"1", "2", "3", "4", "5", "6.5", "7.5", "8.5", "9.5", "10.5", "11.5", "12.5", "13.5", "14.5", "15.5"}},
    {{"5", "5.25", "5.5", "6", "6.5", "7", "8", "12", "16", "17", "17.5", "18", "19", "20", "21"},
     {"6", "6.5", "7", "7.25", "7.5", "8", "9", "13", "17", "18", "18.5", "19", "20", "21.5", "22"}},
    {{"8", "20", "8", "20", "8", "20", "8", "20", "8", "20", "8", "20", "8", "20", "8"},
     {"2", "14", "2", "14", "2", "14", "2", "14", "2", "14", "2", "14", "2", "14", "2"}},
    {{"-166666", "166666", "0", "-5", "99999", "7.77", "1e3", "-1e3", "1e4", "3", "2.1", "4.2", "8.4", "16.3", "16.8"},
     {"166666", "-166666", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}},
};

void BM_StartRunFifteenFlights(benchmark::State& state)
{
    const auto& [ma, am] = FifteenFlightTimetables[state.range(0)];
    MemoryWindow window;
    window.EditKol.setText("15");
    for (int i = 0; i < 15; ++i) {
        window.GridMA.setCell(i, 1, ma[i]);
        window.GridAM.setCell(i, 1, am[i]);
    }
    RunState runState;
    RunControls controls = window.controls(".");
    bool diagonal = false;
    for (auto _ : state) {
        const RunOutcome outcome = BtnStartClick(runState, controls);
        const auto* summary = std::get_if<RunSummary>(&outcome);
        diagonal = summary && summary->diagonal;
        benchmark::DoNotOptimize(runState.BestTotal);
    }
    state.SetLabel(window.messages.shown.empty() ? (diagonal ? "diagonal" : "search") : "rejected");
}
BENCHMARK(BM_StartRunFifteenFlights)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
