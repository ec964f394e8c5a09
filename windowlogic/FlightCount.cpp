/*
 * Corrects the typed flight count in two stages: boundedInteger reads a number or nothing, and
 * correctCount brings it into range and words the note, with the typed text shortened by quoted.
 */
#include "FlightCount.h"

#include "pairing/Timetable.h"

#include <optional>

namespace windowlogic {
namespace {

constexpr std::size_t QuotedCharacters = 20;

// The integer typed, held to the bounds: only its sign and size matter beyond them.
std::optional<int> boundedInteger(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return std::nullopt;
    text = text.substr(first, text.find_last_not_of(' ') + 1 - first);
    const bool negative = text.front() == '-';
    if (text.front() == '+' || text.front() == '-')
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    long long value = 0;
    for (const char digit : text) {
        if (digit < '0' || digit > '9')
            return std::nullopt;
        // Holding the value at MaxFlights + 1 after each digit keeps any length of input from
        // overflowing, yet leaves it out of range: with a maximum of 15, "160" goes 1, 16, 16.
        value = std::min<long long>(value * 10 + (digit - '0'), pairing::MaxFlights + 1);
    }
    return negative ? -static_cast<int>(value) : static_cast<int>(value);
}

// The first `count` code points of UTF-8 `text`, with "…" when there were more.
std::string quoted(std::string_view text, std::size_t count)
{
    std::size_t end = 0;
    for (std::size_t points = 0; end < text.size(); ++points) {
        // Tested while bytes remain, so a text of exactly `count` code points is returned whole,
        // without "…". The cut falls between code points, never inside one.
        if (points == count)
            return std::string(text.substr(0, end)) + "…";
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            ++end; // a continuation byte
    }
    return std::string(text);
}

} // namespace

CountCorrection correctCount(std::string_view typed)
{
    const std::optional<int> value = boundedInteger(typed);
    const int corrected = !value                               ? pairing::MinFlights
                          : *value < pairing::MinFlights ? pairing::MinFlights
                          : *value > pairing::MaxFlights ? pairing::MaxFlights
                                                         : *value;
    CountCorrection correction{std::to_string(corrected), {}};
    // Numbers are compared, not texts, so a change of spelling alone makes no note. Text that is
    // no integer gets one although it has no value to compare.
    if (!value || *value != corrected)
        correction.note = "Количество рейсов исправлено: " + (typed.empty() ? std::string("пусто") : quoted(typed, QuotedCharacters)) +
                          " → " + correction.count + ", " + CountRangeText;
    return correction;
}

} // namespace windowlogic
