#include "JsonOutput.h"

#include "pairing/ResultDisplay.h"
#include "pairing/Rotations.h"
#include "pairing/WaitMatrices.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cstring>
#include <string_view>
#include <vector>

namespace cli {

using namespace pairing;
using nlohmann::json;

std::string flightName(Direction timetable, int column)
{
    return (timetable == Direction::MexicoAcapulco ? "ma" : "am") + std::to_string(column + 1);
}

namespace {

// The decimal text of every number below 10,000, up to four characters stored as one word,
// and its length.
constexpr int ShortNumberCount = 10'000;
struct ShortNumberTexts {
    std::array<std::array<char, 4>, ShortNumberCount> text{};
    std::array<std::uint8_t, ShortNumberCount> length{};
};
constexpr ShortNumberTexts ShortNumbers = [] {
    ShortNumberTexts texts;
    for (int v = 0; v < ShortNumberCount; ++v) {
        const int length = 1 + (v >= 10) + (v >= 100) + (v >= 1000);
        texts.length[v] = static_cast<std::uint8_t>(length);
        for (int i = length - 1, rest = v; i >= 0; --i, rest /= 10)
            texts.text[v][i] = static_cast<char>('0' + rest % 10);
    }
    return texts;
}();

// Writes into room the caller has already made: the size of every piece is bounded up front, so
// no write checks capacity or moves the text written so far. A batch writes about 4 KB a
// timetable, and the checks of one append per piece cost more than the run's solve.
class RoomWriter {
public:
    explicit RoomWriter(char* at) : at_(at) {}

    template <std::size_t N>
    void put(const char (&literal)[N])
    {
        std::memcpy(at_, literal, N - 1);
        at_ += N - 1;
    }
    void put(std::string_view text)
    {
        std::memcpy(at_, text.data(), text.size());
        at_ += text.size();
    }
    void put(char c) { *at_++ = c; }
    void number(std::int64_t value)
    {
        // Minutes, flights and positions are nearly all below 10,000: their text is looked up
        // and stored at once, without a branch on the length, which varies from cell to cell
        // as the branch predictor cannot foresee.
        if (value >= 0 && value < ShortNumberCount) {
            const auto v = static_cast<std::size_t>(value);
            std::memcpy(at_, &ShortNumbers.text[v], 4); // room holds a number's full width
            at_ += ShortNumbers.length[v];
            return;
        }
        at_ = std::to_chars(at_, at_ + MaxNumberChars, value).ptr;
    }
    void quoted(std::string_view text)
    {
        put('"');
        put(text);
        put('"');
    }
    char* end() const { return at_; }

    static constexpr std::size_t MaxNumberChars = 20; // an int64 with its sign

private:
    char* at_;
};

} // namespace

std::variant<ResultFields, std::string> ResultFields::parse(std::string_view list)
{
    ResultFields fields;
    fields.keys_ = 0;
    for (std::size_t at = 0; at <= list.size();) {
        std::size_t end = list.find(',', at);
        if (end == std::string_view::npos)
            end = list.size();
        std::string_view name = list.substr(at, end - at);
        at = end + 1;
        name.remove_prefix(std::min(name.find_first_not_of(' '), name.size()));
        name.remove_suffix(name.size() - (name.find_last_not_of(' ') + 1));
        if (name.empty())
            continue;
        const auto known = std::find(ResultKeyNames.begin(), ResultKeyNames.end(), name);
        if (known == ResultKeyNames.end()) {
            std::string keys;
            for (const std::string_view key : ResultKeyNames)
                keys += (keys.empty() ? "" : ", ") + std::string(key);
            return "--fields: no key \"" + std::string(name) + "\" in a result; the keys are " + keys;
        }
        fields.keys_ |= 1u << static_cast<unsigned>(known - ResultKeyNames.begin());
    }
    if (fields.keys_ == 0)
        return std::string("--fields names no key: give the result's keys to write, such as bestTotal,pairs");
    fields.keys_ |= bit(ResultKey::Id) | bit(ResultKey::Line) | bit(ResultKey::SchemaVersion);
    return fields;
}

void appendResultJson(std::string& out, const RunState& state, const RunSummary& summary, const TimetableRowView& ma,
                      const TimetableRowView& am, Answering answering, ResultFields fields)
{
    const int n = state.FlightCount;
    const std::string_view id = answering.id.value_or(std::string_view());
    // Room for everything: the fixed keys and texts, at most 400 characters a flight outside
    // the matrix, a number per matrix cell, and each typed cell at most twice.
    std::size_t room = 2048 + id.size() + static_cast<std::size_t>(n) * (400 + n * (RoomWriter::MaxNumberChars + 1));
    for (int i = 0; i < n; ++i)
        room += 2 * (ma[i].size() + am[i].size());
    // Written into a buffer kept by the thread and then appended: growing `out` first would
    // clear all the room only to overwrite most of it.
    thread_local std::vector<char> buffer;
    if (buffer.size() < room)
        buffer.resize(room);
    RoomWriter write(buffer.data());

    const auto list = [&](auto&& item) {
        write.put('[');
        for (int i = 0; i < n; ++i) {
            if (i)
                write.put(',');
            item(i);
        }
        write.put(']');
    };
    const auto mexicoName = [&](int column) { return ColumnLetter(summary.layovers.FirstColumn, n, column); };
    // One flight of a crew: by timetable column, by the results' name, when it leaves.
    const auto flight = [&](Direction timetable, int column, int nameColumn, std::int64_t departure) {
        const bool mexico = timetable == Direction::MexicoAcapulco;
        write.put("{\"departure\":");
        write.number(departure);
        // The flight's name as flightName gives it, written in place rather than built as a string.
        write.put(mexico ? std::string_view(",\"flight\":\"ma") : std::string_view(",\"flight\":\"am"));
        write.number(column + 1);
        write.put('"');
        write.put(",\"hours\":");
        write.quoted(mexico ? ma[column] : am[column]);
        write.put(",\"name\":\"");
        if (mexico)
            write.put(mexicoName(nameColumn));
        else
            write.number(nameColumn + 1);
        write.put("\"}");
    };

    // Each key asked for, after a comma or the opening brace; none is written twice, and
    // "schemaVersion" always is, so the object is never empty.
    bool opened = false;
    const auto key = [&](ResultKey asked) {
        if (!fields.has(asked))
            return false;
        write.put(opened ? ',' : '{');
        opened = true;
        write.put('"');
        write.put(ResultKeyNames[static_cast<std::size_t>(asked)]);
        write.put("\":");
        return true;
    };
    if (key(ResultKey::BestPairing))
        list([&](int i) { write.number(state.BestPairing[i]); });
    if (key(ResultKey::BestTotal))
        write.number(state.BestTotal);
    if (key(ResultKey::Columns))
        list([&](int i) {
            write.put('"');
            write.put(mexicoName(i));
            write.put('"');
        });
    if (key(ResultKey::Crews))
        list([&](int row) {
            const Rotation crew = rotationOf(row, state.BestPairing[row], summary, state.WaitMatrix);
            if (crew.basedInMexico) {
                write.put("{\"base\":\"mexico\",\"first\":");
                flight(Direction::MexicoAcapulco, crew.mexicoFlight, crew.column, crew.firstDeparture);
                write.put(",\"second\":");
                flight(Direction::AcapulcoMexico, row, row, crew.secondDeparture);
            } else {
                write.put("{\"base\":\"acapulco\",\"first\":");
                flight(Direction::AcapulcoMexico, row, row, crew.firstDeparture);
                write.put(",\"second\":");
                flight(Direction::MexicoAcapulco, crew.mexicoFlight, crew.column, crew.secondDeparture);
            }
            write.put(",\"wait\":");
            write.number(crew.wait);
            write.put(crew.basedInMexico ? std::string_view(",\"waitsIn\":\"acapulco\"}")
                                         : std::string_view(",\"waitsIn\":\"mexico\"}"));
        });
    if (key(ResultKey::DeparturesAM))
        list([&](int i) { write.number(summary.timetable.DeparturesAM[i]); });
    if (key(ResultKey::DeparturesMA))
        list([&](int i) { write.number(summary.timetable.DeparturesMA[i]); });
    if (key(ResultKey::Diagonal))
        write.put(summary.diagonal ? std::string_view("true") : std::string_view("false"));
    if (key(ResultKey::FirstColumn))
        write.number(summary.layovers.FirstColumn);
    if (key(ResultKey::FlightCount))
        write.number(n);
    if (answering.id && key(ResultKey::Id))
        write.put(id);
    if (answering.line > 0 && key(ResultKey::Line))
        write.number(answering.line);
    if (key(ResultKey::Pairs))
        list([&](int row) {
            // The two flights' names as pairFlights gives them, written in place.
            const char mexico[] = {'"', mexicoName(state.BestPairing[row]), '"'};
            write.put('[');
            if (mexicoFlightFirst(row, state.WaitMatrix, summary.layovers, state.BestPairing)) {
                write.put(std::string_view(mexico, 3));
                write.put(",\"");
                write.number(row + 1);
                write.put('"');
            } else {
                write.put('"');
                write.number(row + 1);
                write.put("\",");
                write.put(std::string_view(mexico, 3));
            }
            write.put(']');
        });
    if (key(ResultKey::SchemaVersion))
        write.number(SchemaVersion);
    if (key(ResultKey::SmallestTotal))
        write.number(summary.smallestTotal);
    if (key(ResultKey::Total))
        write.quoted(totalLine(state.BestTotal));
    if (key(ResultKey::WaitMatrix))
        list([&](int row) { list([&](int column) { write.number(state.WaitMatrix[row][column]); }); });
    write.put('}');
    assert(write.end() <= buffer.data() + room);
    out.append(buffer.data(), write.end());
}

void appendErrorJson(std::string& out, ErrorCode code, const std::string& why, Answering answering,
                     const InvalidTimetable* invalid)
{
    json error{{"code", codeName(code)}, {"error", why}};
    if (invalid) {
        constexpr const char* reasons[] = {"blank", "not a number", "beyond the time limit", "no first rotation"};
        error["cell"] = {{"timetable", invalid->timetable == Direction::MexicoAcapulco ? "ma" : "am"},
                         {"column", invalid->col},
                         {"flight", flightName(invalid->timetable, invalid->col)},
                         {"reason", reasons[invalid->reason]}};
    }
    // Text quoted from a bad line may hold invalid UTF-8; it is written with replacement characters.
    out += error.dump(-1, ' ', false, json::error_handler_t::replace);
    // "id" and "line" sort after the keys above; the id's text is written as it came.
    if (!answering.id && answering.line <= 0)
        return;
    out.pop_back(); // the closing brace
    if (answering.id) {
        out += ",\"id\":";
        out += *answering.id;
    }
    if (answering.line > 0) {
        char number[RoomWriter::MaxNumberChars];
        RoomWriter write(number);
        write.number(answering.line);
        out += ",\"line\":";
        out.append(number, write.end());
    }
    out += '}';
}

} // namespace cli
