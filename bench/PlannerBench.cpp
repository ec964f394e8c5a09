// The planner on fifteen-flight timetables, each family over 200 distinct realistic ones: the
// whole-day curves of all 30 flights (30 × 1,441 totals), alone and with each flight's stable
// range as the window shows them, beside the same number of whole runs
// through the batch path (on the first 20 of them: they take minutes); the default what-if
// table (30 × 25 with the stable ranges); and Improve with a window of 60 and a step of 5.
// The choices among pairings on the same timetables: the ten best pairings with the count of
// the optimal ones, the price of every pair, crews per base and the minimum-rest sweep, each
// beside its floor, the planner's total (one matrix and one assignment solve).

#include "Batch.h"

#include "pairing/WaitMatrices.h"
#include "planner/Choices.h"
#include "planner/Planner.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int FamilySize = 200;

// Random half-hour departures per direction, sorted, that the Start run accepts.
std::vector<planner::Departures> family()
{
    std::mt19937 random(15);
    std::uniform_int_distribution<int> halfHours(10, 47);
    std::vector<planner::Departures> timetables;
    while (static_cast<int>(timetables.size()) < FamilySize) {
        planner::Departures d;
        d.count = pairing::MaxFlights;
        for (int i = 0; i < d.count; ++i) {
            d.ma[i] = halfHours(random) * 30;
            d.am[i] = halfHours(random) * 30;
        }
        std::sort(d.ma.begin(), d.ma.end()); // all fifteen are used
        std::sort(d.am.begin(), d.am.end());
        if (planner::plannerTotal(d))
            timetables.push_back(d);
    }
    return timetables;
}

std::vector<std::int32_t> wholeDay()
{
    std::vector<std::int32_t> shifts;
    for (int shift = -720; shift <= 720; ++shift)
        shifts.push_back(shift);
    return shifts;
}

void wholeDayCurves(benchmark::State& state)
{
    const auto timetables = family();
    const auto shifts = wholeDay();
    for (auto _ : state)
        for (const planner::Departures& d : timetables)
            benchmark::DoNotOptimize(planner::movedTotals(d, shifts));
    state.SetItemsProcessed(state.iterations() * FamilySize);
}
BENCHMARK(wholeDayCurves)->Name("WholeDayCurves15")->Iterations(1)->Unit(benchmark::kMillisecond);

// What the window shows: the curves and each flight's whole-day stable range.
void wholeDayWithStableRanges(benchmark::State& state)
{
    const auto timetables = family();
    for (auto _ : state)
        for (const planner::Departures& d : timetables)
            benchmark::DoNotOptimize(planner::wholeDay(d));
    state.SetItemsProcessed(state.iterations() * FamilySize);
}
BENCHMARK(wholeDayWithStableRanges)->Name("WholeDay15")->Iterations(1)->Unit(benchmark::kMillisecond);

// The floor: the same timetables moved the same way, each a whole run through the batch path.
void wholeDayThroughBatch(benchmark::State& state)
{
    auto timetables = family();
    timetables.resize(20);
    const auto shifts = wholeDay();
    cli::BatchRunner runner(".");
    std::string out;
    for (auto _ : state)
        for (const planner::Departures& d : timetables)
            for (int f = 0; f < 2 * d.count; ++f)
                for (const std::int32_t shift : shifts) {
                    const planner::Flight flight{f < d.count ? pairing::Direction::MexicoAcapulco
                                                             : pairing::Direction::AcapulcoMexico,
                                                 f % d.count};
                    const planner::Departures m = planner::moved(d, flight, shift);
                    std::string line = "{\"ma\":[";
                    for (int i = 0; i < d.count; ++i) {
                        line += std::to_string(m.ma[i] / 60.0);
                        line += i + 1 < d.count ? "," : "],\"am\":[";
                    }
                    for (int i = 0; i < d.count; ++i) {
                        line += std::to_string(m.am[i] / 60.0);
                        line += i + 1 < d.count ? "," : "]}";
                    }
                    out.clear();
                    benchmark::DoNotOptimize(runner.runLine(line, 1, out));
                }
    state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(wholeDayThroughBatch)->Name("WholeDayThroughBatch15")->Iterations(1)->Unit(benchmark::kMillisecond);

void defaultWhatIf(benchmark::State& state)
{
    const auto timetables = family();
    for (auto _ : state)
        for (const planner::Departures& d : timetables)
            benchmark::DoNotOptimize(planner::whatIf(d, 60, 5));
    state.SetItemsProcessed(state.iterations() * FamilySize);
}
BENCHMARK(defaultWhatIf)->Name("WhatIfTable15")->Iterations(1)->Unit(benchmark::kMillisecond);

void improve(benchmark::State& state)
{
    const auto timetables = family();
    const std::vector<bool> unlocked(2 * pairing::MaxFlights, false);
    for (auto _ : state)
        for (const planner::Departures& d : timetables)
            benchmark::DoNotOptimize(planner::improve(d, 60, 5, unlocked));
    state.SetItemsProcessed(state.iterations() * FamilySize);
}
BENCHMARK(improve)->Name("Improve15Window60Step5")->Iterations(1)->Unit(benchmark::kMillisecond);

// The floor of the choices: one matrix and one assignment solve per timetable.
void plannerTotalFloor(benchmark::State& state)
{
    const auto timetables = family();
    for (auto _ : state)
        for (const planner::Departures& d : timetables)
            benchmark::DoNotOptimize(planner::plannerTotal(d));
    state.SetItemsProcessed(state.iterations() * FamilySize);
}
BENCHMARK(plannerTotalFloor)->Name("PlannerTotal15")->Unit(benchmark::kMicrosecond);

void tenBest(benchmark::State& state)
{
    const auto timetables = family();
    for (auto _ : state)
        for (const planner::Departures& d : timetables)
            benchmark::DoNotOptimize(planner::alternatives(d, {}, 10));
    state.SetItemsProcessed(state.iterations() * FamilySize);
}
BENCHMARK(tenBest)->Name("TenBestPairings15")->Unit(benchmark::kMillisecond);

void pairPrices(benchmark::State& state)
{
    const auto timetables = family();
    for (auto _ : state)
        for (const planner::Departures& d : timetables)
            benchmark::DoNotOptimize(planner::pairPrices(d, {}));
    state.SetItemsProcessed(state.iterations() * FamilySize);
}
BENCHMARK(pairPrices)->Name("PairPrices15")->Unit(benchmark::kMillisecond);

void crewsPerBase(benchmark::State& state)
{
    const auto timetables = family();
    for (auto _ : state)
        for (const planner::Departures& d : timetables)
            benchmark::DoNotOptimize(planner::crewsPerBase(d));
    state.SetItemsProcessed(state.iterations() * FamilySize);
}
BENCHMARK(crewsPerBase)->Name("CrewsPerBase15")->Iterations(1)->Unit(benchmark::kMillisecond);

void restSweep(benchmark::State& state)
{
    const auto timetables = family();
    for (auto _ : state)
        for (const planner::Departures& d : timetables)
            benchmark::DoNotOptimize(planner::restSweep(d));
    state.SetItemsProcessed(state.iterations() * FamilySize);
}
BENCHMARK(restSweep)->Name("RestSweep15")->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
