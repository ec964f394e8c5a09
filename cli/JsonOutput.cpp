#include "JsonOutput.h"

#include "pairing/ResultDisplay.h"
#include "pairing/WaitMatrices.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cassert>
#include <charconv>
#include <string_view>

namespace cli {

using namespace pairing;
using nlohmann::json;

void appendResultJson(std::string& out, const RunState& state, const RunSummary& summary, std::int64_t lineNumber)
{
    // Written into room made beforehand: the object of 15 flights, all numbers at their widest,
    // takes under 4 KiB.
    constexpr std::size_t room = 4096;
    const std::size_t start = out.size();
    out.resize(start + room);
    char* next = out.data() + start;
    const auto put = [&](std::string_view text) { next = std::copy(text.begin(), text.end(), next); };
    const auto number = [&](std::int64_t value) { next = std::to_chars(next, next + 24, value).ptr; };
    const auto text = [&](std::string_view value) {
        *next++ = '"';
        put(value);
        *next++ = '"';
    };
    const int n = state.FlightCount;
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

void appendErrorJson(std::string& out, std::int64_t lineNumber, const std::string& why, const InvalidTimetable* invalid)
{
    json error{{"error", why}};
    if (lineNumber > 0)
        error["line"] = lineNumber;
    if (invalid) {
        constexpr const char* reasons[] = {"blank", "not a number", "beyond the time limit", "no first rotation"};
        error["cell"] = {{"timetable", invalid->timetable == Direction::MexicoAcapulco ? "ma" : "am"},
                         {"column", invalid->col},
                         {"reason", reasons[invalid->reason]}};
    }
    // Text quoted from a bad line may hold invalid UTF-8; it is written with replacement characters.
    out += error.dump(-1, ' ', false, json::error_handler_t::replace);
}

} // namespace cli
