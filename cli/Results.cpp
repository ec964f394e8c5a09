/*
 * Builds the JSON line for a completed run and strips padding from display texts. The JSON is
 * written through one raw pointer into space reserved at the end of the caller's string, which is
 * then cut back to the bytes used. The small lambdas share and advance that pointer, so the order
 * of calls is the order of the output.
 */
#include "Results.h"

#include "pairing/ResultDisplay.h"
#include "pairing/WaitMatrices.h"

#include <algorithm>
#include <cassert>
#include <charconv>

namespace cli {

using namespace pairing;

std::string invalidTimetableMessage()
{
    // For a text of nothing but spaces the search gives npos, and npos + 1 wraps to 0, so the
    // result is empty.
    const std::string text = InvalidTimetableText;
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::string trimmedCell(const TextGrid& grid, int col, int row)
{
    const std::string text = grid.cell(col, row);
    const std::size_t first = text.find_first_not_of(' ');
    // Without this return, substr would throw on a start of npos.
    if (first == std::string::npos)
        return {};
    // For "  12 " the first index is 2 and the last is 3, so the length is 3 - 2 + 1 = 2.
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void appendResultJson(std::string& out, const RunState& state, const RunSummary& summary, std::int64_t lineNumber)
{
    // Written into room made beforehand: the object of 15 flights, all numbers at their widest,
    // takes under 4 KiB.
    constexpr std::size_t room = 4096;
    const std::size_t start = out.size();
    out.resize(start + room);
    // The pointer holds only while `out` is not resized, so nothing may append to it before the
    // final resize.
    char* next = out.data() + start;
    const auto put = [&](std::string_view text) { next = std::copy(text.begin(), text.end(), next); };
    // The longest 64-bit value takes 20 characters, sign included, so 24 are enough.
    const auto number = [&](std::int64_t value) { next = std::to_chars(next, next + 24, value).ptr; };
    const auto text = [&](std::string_view value) {
        *next++ = '"';
        put(value);
        *next++ = '"';
    };
    const int n = state.FlightCount;
    // The key brings its own punctuation, and an empty key gives a bare array, as the matrix rows
    // need.
    const auto list = [&](std::string_view key, auto&& item) {
        put(key);
        *next++ = '[';
        for (int i = 0; i < n; ++i) {
            if (i)
                *next++ = ',';
            item(i);
        }
        *next++ = ']';
    };

    list("{\"bestPairing\":", [&](int i) { number(state.BestPairing[i]); });
    put(",\"bestTotal\":");
    number(state.BestTotal);
    list(",\"columns\":", [&](int i) {
        const char letter = ColumnLetter(summary.layovers.FirstColumn, n, i);
        text(std::string_view(&letter, 1));
    });
    put(summary.diagonal ? ",\"diagonal\":true" : ",\"diagonal\":false");
    put(",\"firstColumn\":");
    number(summary.layovers.FirstColumn);
    put(",\"flightCount\":");
    number(n);
    if (lineNumber > 0) {
        put(",\"line\":");
        number(lineNumber);
    }
    list(",\"pairs\":", [&](int i) {
        const PairFlights pair = pairFlights(i, n, state.WaitMatrix, summary.layovers, state.BestPairing);
        *next++ = '[';
        text(pair.outbound);
        *next++ = ',';
        text(pair.inbound);
        *next++ = ']';
    });
    put(",\"smallestTotal\":");
    number(summary.smallestTotal);
    put(",\"total\":");
    text(totalLine(state.BestTotal));
    list(",\"waitMatrix\":", [&](int i) { list("", [&](int c) { number(state.WaitMatrix[i][c]); }); });
    *next++ = '}';
    assert(next <= out.data() + start + room);
    out.resize(static_cast<std::size_t>(next - out.data()));
}

} // namespace cli
