/*
 * Checks the fast pairing search against a literal one that walks every permutation. The oracle's
 * own visiting order is pinned first, because the fast search has to return the earliest of
 * equally small totals in that order. Hand-made matrices then cover a worked example and totals
 * above a full day, and seeded random matrices compare both searches for two to nine flights. The
 * last case takes the final pairing the oracle visits and makes it the single cheapest one.
 */
#include "pairing/PairingSearch.h"

#include "LiteralSearch.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <vector>

using namespace pairing;

namespace {

std::vector<std::int32_t> firstEntries(const Pairing& pairing, int n)
{
    // Only the first n entries belong to the pairing being tested, so whatever the array holds
    // after them stays out of the comparisons.
    return {pairing.begin(), pairing.begin() + n};
}

WaitTable tableOf(const std::vector<std::vector<std::int32_t>>& rows)
{
    // Value initialisation zeroes the cells that the given rows do not cover; the rows must fit
    // the table, since std::copy checks no bounds.
    WaitTable table{};
    for (std::size_t i = 0; i < rows.size(); ++i)
        std::copy(rows[i].begin(), rows[i].end(), table[i].begin());
    return table;
}

TEST(LiteralSearchOracle, VisitsEveryPairingOnceInTheKnownOrder)
{
    const WaitTable zeros{};
    std::vector<Pairing> visited;
    oracle::LiteralSearch literal{3, &zeros, 0, {}, &visited};
    literal.search(3, Pairing{0, 1, 2});
    std::vector<std::vector<std::int32_t>> order;
    for (const Pairing& p : visited)
        order.push_back(firstEntries(p, 3));
    EXPECT_EQ(order, (std::vector<std::vector<std::int32_t>>{
                         {0, 1, 2}, {1, 0, 2}, {2, 1, 0}, {1, 2, 0}, {2, 0, 1}, {0, 2, 1}}));

    visited.clear();
    // The same object goes on appending to visited, hence the clear above; four flights give 4! =
    // 24 pairings.
    literal.flightCount = 4;
    literal.search(4, Pairing{0, 1, 2, 3});
    ASSERT_EQ(visited.size(), 24u);
    const std::vector<std::vector<std::int32_t>> firstEight = {
        {0, 1, 2, 3}, {1, 0, 2, 3}, {2, 1, 0, 3}, {1, 2, 0, 3},
        {2, 0, 1, 3}, {0, 2, 1, 3}, {3, 1, 2, 0}, {1, 3, 2, 0}};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(firstEntries(visited[i], 4), firstEight[i]);
}

TEST(PairingSearch, ThreeFlightExample)
{
    const WaitTable matrix = tableOf({{300, 330, 300}, {600, 570, 240}, {1290, 1260, 1170}});
    const SearchResult best = search(3, matrix);
    // Row i contributes matrix[i][pairing[i]]: 300 + 240 + 1260 = 1800, while the next best
    // pairing {1, 2, 0} gives 330 + 240 + 1290 = 1860.
    EXPECT_EQ(best.BestTotal, 1800u);
    EXPECT_EQ(firstEntries(best.BestPairing, 3), (std::vector<std::int32_t>{0, 2, 1}));
}

// Records the smallest total and its first pairing even when no pairing is below 21600.
TEST(PairingSearch, RecordsTotalsOfAFullDayAndMore)
{
    WaitTable matrix{};
    for (auto& row : matrix)
        row.fill(6000);
    // Every pairing that sends row 2 to column 0 totals 3 * 6000 + 5000 = 23000. Six pairings tie
    // there, and {2, 1, 0, 3} is the first of them visited.
    matrix[2][0] = 5000;
    const SearchResult best = search(4, matrix);
    EXPECT_EQ(best.BestTotal, 23000u);
    const auto literal = oracle::literalSearch(4, matrix, std::numeric_limits<std::uint32_t>::max());
    EXPECT_EQ(firstEntries(best.BestPairing, 4), firstEntries(literal.BestPairing, 4));
    EXPECT_EQ(firstEntries(best.BestPairing, 4), (std::vector<std::int32_t>{2, 1, 0, 3}));
}

// The fast search must pick exactly the literal search's pairing: the first of the smallest
// total in visiting order. Ties are where a bound-and-prune search goes wrong, so most of these
// matrices have few distinct values.
TEST(PairingSearch, MatchesTheLiteralSearch)
{
    std::mt19937 random(1234);
    // Tie-heavy sets come up more often than the rest.
    const std::vector<std::vector<std::int32_t>> valueSets = {
        {0, 240}, {240, 480}, {0, 240, 300}, {240, 480}, {300, 330, 360}, {0},
        {5000, 7000}, {240, 480}, {240, 241, 480, 1440}, {360}};
    for (int n = 2; n <= 9; ++n) {
        // The literal search costs n! visits, 362880 for nine flights, so the trials shrink as n
        // grows.
        const int trials = n <= 7 ? 300 : n == 8 ? 40 : 8;
        for (int trial = 0; trial < trials; ++trial) {
            WaitTable matrix{};
            const auto& values = valueSets[trial % valueSets.size()];
            // Every seventh trial ignores its value set and draws from 0 to 3000, where ties are
            // rare.
            const bool wide = trial % 7 == 6;
            for (int i = 0; i < n; ++i)
                for (int c = 0; c < n; ++c)
                    matrix[i][c] = wide ? std::uniform_int_distribution<int>(0, 3000)(random)
                                        : values[random() % values.size()];
            const auto literal = oracle::literalSearch(n, matrix, std::numeric_limits<std::uint32_t>::max());
            const SearchResult fast = search(n, matrix);
            ASSERT_EQ(fast.BestTotal, literal.BestTotal) << "n=" << n << " trial=" << trial;
            ASSERT_EQ(firstEntries(fast.BestPairing, n), firstEntries(literal.BestPairing, n))
                << "n=" << n << " trial=" << trial;
        }
    }
}

// A unique optimum on the enumeration's last leaf: every earlier child at every level must be
// refused, the walk's longest path.
TEST(PairingSearch, FindsAnOptimumOnTheLastLeaf)
{
    std::mt19937 random(99);
    for (int n = 2; n <= 8; ++n) {
        std::vector<Pairing> visited;
        const WaitTable zeros{};
        oracle::LiteralSearch order{n, &zeros, 0, {}, &visited};
        Pairing identity{};
        for (int i = 0; i < n; ++i)
            identity[i] = i;
        order.search(n, identity);
        const Pairing last = visited.back();
        WaitTable matrix{};
        // Any other pairing misses at least two of the 240 cells and so costs at least 2 more: for
        // n = 3 the optimum is 720 and the rest start at 722.
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < n; ++c)
                matrix[i][c] = last[i] == c ? 240 : std::uniform_int_distribution<int>(241, 300)(random);
        const SearchResult fast = search(n, matrix);
        EXPECT_EQ(firstEntries(fast.BestPairing, n), firstEntries(last, n)) << "n=" << n;
    }
}

} // namespace
