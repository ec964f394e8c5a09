#include "JsonOutput.h"

#include "pairing/ResultDisplay.h"
#include "pairing/Rotations.h"
#include "pairing/WaitMatrices.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cassert>
#include <charconv>
#include <string_view>

namespace cli {

using namespace pairing;
using nlohmann::json;

std::string flightName(Direction timetable, int column)
{
    return (timetable == Direction::MexicoAcapulco ? "ma" : "am") + std::to_string(column + 1);
}

void appendResultJson(std::string& out, const RunState& state, const RunSummary& summary, const TypedTimetable& typed,
                      Answering answering)
{
    char digits[24];
    const auto put = [&](std::string_view text) { out += text; };
    const auto number = [&](std::int64_t value) { out.append(digits, std::to_chars(digits, digits + 24, value).ptr); };
    const auto text = [&](std::string_view value) {
        out += '"';
        out += value;
        out += '"';
    };
    const int n = state.FlightCount;
    const auto list = [&](std::string_view key, auto&& item) {
        put(key);
        out += '[';
        for (int i = 0; i < n; ++i) {
            if (i)
                out += ',';
            item(i);
        }
        out += ']';
    };
    // One flight of a crew: by timetable column, by the results' name, when it leaves.
    const auto flight = [&](Direction timetable, int column, const std::string& name, std::int64_t departure) {
        put("{\"departure\":");
        number(departure);
        put(",\"flight\":");
        text(flightName(timetable, column));
        put(",\"hours\":");
        text(timetable == Direction::MexicoAcapulco ? typed.ma[column] : typed.am[column]);
        put(",\"name\":");
        text(name);
        out += '}';
    };

    out.reserve(out.size() + 3000 + static_cast<std::size_t>(n) * 300);
    list("{\"bestPairing\":", [&](int i) { number(state.BestPairing[i]); });
    put(",\"bestTotal\":");
    number(state.BestTotal);
    list(",\"columns\":", [&](int i) {
        const char letter = ColumnLetter(summary.layovers.FirstColumn, n, i);
        text(std::string_view(&letter, 1));
    });
    list(",\"crews\":", [&](int row) {
        const Rotation crew = rotationOf(row, state.BestPairing[row], summary, state.WaitMatrix);
        const std::string mexicoName(1, ColumnLetter(summary.layovers.FirstColumn, n, crew.column));
        const std::string acapulcoName = std::to_string(row + 1);
        put(crew.basedInMexico ? "{\"base\":\"mexico\",\"first\":" : "{\"base\":\"acapulco\",\"first\":");
        if (crew.basedInMexico)
            flight(Direction::MexicoAcapulco, crew.mexicoFlight, mexicoName, crew.firstDeparture);
        else
            flight(Direction::AcapulcoMexico, row, acapulcoName, crew.firstDeparture);
        put(",\"second\":");
        if (crew.basedInMexico)
            flight(Direction::AcapulcoMexico, row, acapulcoName, crew.secondDeparture);
        else
            flight(Direction::MexicoAcapulco, crew.mexicoFlight, mexicoName, crew.secondDeparture);
        put(",\"wait\":");
        number(crew.wait);
        put(crew.basedInMexico ? ",\"waitsIn\":\"acapulco\"}" : ",\"waitsIn\":\"mexico\"}");
    });
    list(",\"departuresAM\":", [&](int i) { number(summary.timetable.DeparturesAM[i]); });
    list(",\"departuresMA\":", [&](int i) { number(summary.timetable.DeparturesMA[i]); });
    put(summary.diagonal ? ",\"diagonal\":true" : ",\"diagonal\":false");
    put(",\"firstColumn\":");
    number(summary.layovers.FirstColumn);
    put(",\"flightCount\":");
    number(n);
    if (answering.id) {
        put(",\"id\":");
        put(answering.id->dump(-1, ' ', false, json::error_handler_t::replace));
    }
    if (answering.line > 0) {
        put(",\"line\":");
        number(answering.line);
    }
    list(",\"pairs\":", [&](int i) {
        const PairFlights pair = pairFlights(i, n, state.WaitMatrix, summary.layovers, state.BestPairing);
        out += '[';
        text(pair.outbound);
        out += ',';
        text(pair.inbound);
        out += ']';
    });
    put(",\"schemaVersion\":");
    number(SchemaVersion);
    put(",\"smallestTotal\":");
    number(summary.smallestTotal);
    put(",\"total\":");
    text(totalLine(state.BestTotal));
    list(",\"waitMatrix\":", [&](int i) { list("", [&](int c) { number(state.WaitMatrix[i][c]); }); });
    out += '}';
}

void appendErrorJson(std::string& out, ErrorCode code, const std::string& why, Answering answering,
                     const InvalidTimetable* invalid)
{
    json error{{"code", codeName(code)}, {"error", why}};
    if (answering.line > 0)
        error["line"] = answering.line;
    if (answering.id)
        error["id"] = *answering.id;
    if (invalid) {
        constexpr const char* reasons[] = {"blank", "not a number", "beyond the time limit", "no first rotation"};
        error["cell"] = {{"timetable", invalid->timetable == Direction::MexicoAcapulco ? "ma" : "am"},
                         {"column", invalid->col},
                         {"flight", flightName(invalid->timetable, invalid->col)},
                         {"reason", reasons[invalid->reason]}};
    }
    // Text quoted from a bad line may hold invalid UTF-8; it is written with replacement characters.
    out += error.dump(-1, ' ', false, json::error_handler_t::replace);
}

} // namespace cli
