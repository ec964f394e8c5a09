// The pairing search against its floor, one optimal assignment solve of the same matrices, and
// against the literal enumeration it replaces; and whole Start runs at the largest flight count.
// Every figure is taken over a batch of distinct inputs (256 per family), never one input in a
// loop, which the branch predictor would learn. Each search time is given as a ratio to the
// solve time of the same matrices, measured in turns in the same run.

#include "Batch.h"

#include "pairing/Assignment.h"
#include "pairing/MemoryWindow.h"
#include "pairing/PairingSearch.h"
#include "pairing/StartRun.h"
#include "pairing/WaitMatrices.h"

#include "LiteralSearch.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace pairing;

namespace {

constexpr int BatchSize = 256;

// A timetable of n random half-hour departures per direction, sorted as airlines list them,
// that the run accepts.
Timetable realisticTimetable(int n, std::mt19937& random)
{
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
        if (buildLayoverMatrices(t))
            return t;
    }
}

WaitTable realisticMatrix(int n, std::mt19937& random)
{
    WaitTable matrix{};
    combineWaits(*buildLayoverMatrices(realisticTimetable(n, random)), n, matrix);
    return matrix;
}

WaitTable matrixOf(int n, const std::function<std::int32_t(int, int)>& cell)
{
    WaitTable matrix{};
    for (int i = 0; i < n; ++i)
        for (int c = 0; c < n; ++c)
            matrix[i][c] = cell(i, c);
    return matrix;
}

// The last pairing the enumeration visits: at every level, the last child.
Pairing lastLeaf(int n)
{
    Pairing node{};
    for (int i = 0; i < n; ++i)
        node[i] = i;
    for (int k = n; k > 1; --k)
        for (int p = 0; p < k - 1; ++p)
            std::swap(node[p], node[k - 1]);
    return node;
}

// A unique optimum on the enumeration's last leaf: every child before it must be tried and
// refused at every level. `background` gives the other cells, all dearer than the leaf's.
WaitTable optimumOnLastLeaf(int n, const std::function<std::int32_t(int, int)>& background)
{
    const Pairing leaf = lastLeaf(n);
    return matrixOf(n, [&](int i, int c) { return leaf[i] == c ? MinLayover : background(i, c); });
}

using Family = std::vector<WaitTable>;

std::map<std::string, Family> fifteenFlightFamilies()
{
    constexpr int n = MaxFlights;
    std::mt19937 random(2026);
    std::map<std::string, Family> families;
    for (int m = 0; m < BatchSize; ++m) {
        std::uniform_int_distribution<int> uniform(0, 3000);
        std::uniform_int_distribution<int> coin(0, 1);
        std::uniform_int_distribution<int> dearer(MinLayover + 1, 1440);
        families["1 realistic"].push_back(realisticMatrix(n, random));
        families["2 uniform"].push_back(matrixOf(n, [&](int, int) { return uniform(random); }));
        families["3 ties {240,480}"].push_back(matrixOf(n, [&](int, int) { return coin(random) ? 480 : 240; }));
        families["4 all equal"].push_back(matrixOf(n, [&](int, int) { return MinLayover + m; }));
        families["5 last leaf, random"].push_back(optimumOnLastLeaf(n, [&](int, int) { return dearer(random); }));
        families["6 last leaf, flat"].push_back(optimumOnLastLeaf(n, [&](int, int) { return MinLayover + 1 + m; }));
    }
    return families;
}

const std::map<std::string, Family>& families()
{
    static const std::map<std::string, Family> built = fifteenFlightFamilies();
    return built;
}

// The CPU time this thread has used, as a std::chrono clock.
struct ThreadCpuClock {
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<ThreadCpuClock>;
    static constexpr bool is_steady = true;
    static time_point now()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return time_point(std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec));
    }
};

// Batches of JSON lines through the command line's batch runner, from reading a line to writing
// its result object (every key, or only those a script asks for with --fields): 256 distinct
// fifteen-flight timetables as a scheduler would write them. Taking turns batch by batch with one
// solve of each line's matrix, both timed in this thread's CPU time, so that the other programs
// of a shared machine count for neither; counters give both per line and their ratio, the
// solves of CPU a line costs.
void batchLines(benchmark::State& state, cli::ResultFields fields)
{
    std::mt19937 random(1515);
    std::string input;
    int searched = 0;
    Family matrices;
    for (int line = 0; line < BatchSize; ++line) {
        const Timetable t = realisticTimetable(MaxFlights, random);
        const auto layovers = buildLayoverMatrices(t);
        matrices.emplace_back();
        combineWaits(*layovers, MaxFlights, matrices.back());
        searched += layovers->WaitInMexico[0][1] <= layovers->WaitInAcapulco[0][1];
        const auto hours = [](const auto& minutes) {
            std::string cells;
            for (int i = 0; i < MaxFlights; ++i)
                cells += (i ? ", \"" : "\"") + std::to_string(minutes[i] / 60) + (minutes[i] % 60 ? ".5\"" : "\"");
            return cells;
        };
        input += "{\"ma\": [" + hours(t.DeparturesMA) + "], \"am\": [" + hours(t.DeparturesAM) + "], \"count\": 15}\n";
    }
    // Output goes where a pipe or file would take it, not into a string growing in memory.
    struct Discard : std::streambuf {
        int overflow(int c) override { return c; }
        std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
    } discard;
    std::ostream out(&discard);
    using Clock = ThreadCpuClock;
    Clock::duration batching{};
    Clock::duration solving{};
    for (auto _ : state) {
        const auto start = Clock::now();
        for (const WaitTable& matrix : matrices)
            benchmark::DoNotOptimize(solveAssignment(matrix, MaxFlights).total);
        const auto solved = Clock::now();
        std::istringstream in(input);
        benchmark::DoNotOptimize(cli::runBatch(in, out, ".", {false, 1, fields}));
        const auto batched = Clock::now();
        solving += solved - start;
        batching += batched - solved;
        state.SetIterationTime(std::chrono::duration<double>(batched - solved).count());
    }
    state.SetItemsProcessed(state.iterations() * BatchSize);
    const double lines = static_cast<double>(state.iterations() * BatchSize);
    state.counters["line_us"] = std::chrono::duration<double, std::micro>(batching).count() / lines;
    state.counters["solve_us"] = std::chrono::duration<double, std::micro>(solving).count() / lines;
    state.counters["solves_per_line"] = std::chrono::duration<double>(batching) / std::chrono::duration<double>(solving);
    state.counters["search_path_share"] = static_cast<double>(searched) / BatchSize;
}

// One solve of each matrix of a batch file's lines (MEXICO_BENCH_LINES, such as the million lines
// of bench/cli_process.sh): the floor of a batch over the same timetables. The matrices are built
// untimed, 256 at a time; only their solves are timed.
void solveLines(benchmark::State& state, const std::string& path)
{
    using Clock = std::chrono::steady_clock;
    Clock::duration solving{};
    std::int64_t solved = 0;
    for (auto _ : state) {
        const Clock::duration before = solving;
        std::ifstream lines(path);
        std::vector<WaitTable> matrices;
        RunState run;
        const auto solveAll = [&] {
            const auto start = Clock::now();
            for (const WaitTable& matrix : matrices)
                benchmark::DoNotOptimize(solveAssignment(matrix, MaxFlights).total);
            solving += Clock::now() - start;
            solved += static_cast<std::int64_t>(matrices.size());
            matrices.clear();
        };
        for (std::string text; std::getline(lines, text);) {
            const nlohmann::json line = nlohmann::json::parse(text);
            TimetableRow ma{}, am{};
            for (int i = 0; i < MaxFlights; ++i) {
                ma[i] = line["ma"][i].get<std::string>();
                am[i] = line["am"][i].get<std::string>();
            }
            if (std::holds_alternative<RunSummary>(computeRun(run, MaxFlights, ma, am, ".")))
                matrices.push_back(run.WaitMatrix);
            if (matrices.size() == BatchSize)
                solveAll();
        }
        solveAll();
        state.SetIterationTime(std::chrono::duration<double>(solving - before).count());
    }
    const double seconds = std::chrono::duration<double>(solving).count();
    state.counters["solves_per_s"] = static_cast<double>(solved) / seconds;
    state.counters["solve_us"] = seconds * 1e6 / static_cast<double>(solved);
    state.counters["matrices"] = static_cast<double>(solved) / static_cast<double>(state.iterations());
}

// The search and its floor, one solve, over the same batch, taking turns batch by batch so that
// both meet the same load on a shared machine. The reported time is the search's per batch;
// counters give both per matrix and their ratio.
void searchAgainstSolve(benchmark::State& state, const Family& family)
{
    using Clock = std::chrono::steady_clock;
    Clock::duration searching{};
    Clock::duration solving{};
    for (auto _ : state) {
        const auto start = Clock::now();
        for (const WaitTable& matrix : family)
            benchmark::DoNotOptimize(solveAssignment(matrix, MaxFlights).total);
        const auto solved = Clock::now();
        for (const WaitTable& matrix : family)
            benchmark::DoNotOptimize(search(MaxFlights, matrix).BestTotal);
        const auto searched = Clock::now();
        solving += solved - start;
        searching += searched - solved;
        state.SetIterationTime(std::chrono::duration<double>(searched - solved).count());
    }
    const double matrices = static_cast<double>(state.iterations() * family.size());
    state.counters["search_us"] = std::chrono::duration<double, std::micro>(searching).count() / matrices;
    state.counters["solve_us"] = std::chrono::duration<double, std::micro>(solving).count() / matrices;
    state.counters["ratio"] = std::chrono::duration<double>(searching) / std::chrono::duration<double>(solving);
}

// The literal enumeration and the search on the same distinct realistic matrices.
void literalBatch(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::mt19937 random(n);
    Family family;
    for (int m = 0; m < 200; ++m)
        family.push_back(realisticMatrix(n, random));
    for (auto _ : state)
        for (const WaitTable& matrix : family)
            benchmark::DoNotOptimize(oracle::literalSearch(n, matrix, InitialBestTotal).BestTotal);
    state.SetItemsProcessed(state.iterations() * family.size());
}
BENCHMARK(literalBatch)->Name("Literal")->Arg(8)->Arg(9)->Unit(benchmark::kMillisecond);

void smallSearchBatch(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::mt19937 random(n);
    Family family;
    for (int m = 0; m < 200; ++m)
        family.push_back(realisticMatrix(n, random));
    for (auto _ : state)
        for (const WaitTable& matrix : family)
            benchmark::DoNotOptimize(search(n, matrix).BestTotal);
    state.SetItemsProcessed(state.iterations() * family.size());
}
BENCHMARK(smallSearchBatch)->Name("SearchRealistic")->Arg(8)->Arg(9)->Unit(benchmark::kMicrosecond);

// Whole Start runs through the in-memory window on 256 distinct fifteen-flight timetables typed
// as hours, from reading the cells to writing the total line.
void startRunBatch(benchmark::State& state)
{
    std::mt19937 random(15);
    std::vector<MemoryWindow> windows(BatchSize);
    for (MemoryWindow& window : windows) {
        const Timetable t = realisticTimetable(MaxFlights, random);
        window.EditKol.setText("15");
        for (int i = 0; i < MaxFlights; ++i) {
            window.GridMA.setCell(i, 1, std::to_string(t.DeparturesMA[i] / 60.0));
            window.GridAM.setCell(i, 1, std::to_string(t.DeparturesAM[i] / 60.0));
        }
    }
    RunState runState;
    for (auto _ : state)
        for (MemoryWindow& window : windows) {
            RunControls controls = window.controls(".");
            benchmark::DoNotOptimize(BtnStartClick(runState, controls));
        }
    state.SetItemsProcessed(state.iterations() * windows.size());
}
BENCHMARK(startRunBatch)->Name("StartRun15")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("BatchLines15", batchLines, cli::ResultFields{})
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BatchLines15/bestTotal", batchLines,
                                 std::get<cli::ResultFields>(cli::ResultFields::parse("bestTotal")))
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    if (const char* path = std::getenv("MEXICO_BENCH_LINES"))
        benchmark::RegisterBenchmark("SolveLines15", solveLines, std::string(path))
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    for (const auto& [name, family] : families())
        benchmark::RegisterBenchmark(("SearchVsSolve15/" + name).c_str(), searchAgainstSolve, family)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
