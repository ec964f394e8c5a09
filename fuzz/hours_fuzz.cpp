// Fuzzes the hours-to-minutes conversion. The first byte picks the decimal separator ("," when
// it is a comma, "." otherwise), the rest is the cell text. The conversion must accept exactly the number grammar
// (checked here by a separate scan) within the minutes limit, and where long double is the x87
// extended format, give the same minutes as strtold and an extended multiplication.

#include "pairing/Hours.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The accepted grammar as a scan: the text with "." as separator, or nothing when rejected.
std::optional<std::string> grammarMatch(std::string_view text, char separator)
{
    std::size_t i = 0;
    const auto skip = [&](auto&& accept) {
        std::size_t count = 0;
        while (i < text.size() && accept(text[i]))
            ++i, ++count;
        return count;
    };
    const auto one = [&](auto&& accept) {
        if (i < text.size() && accept(text[i])) {
            ++i;
            return true;
        }
        return false;
    };
    const auto isSign = [](char c) { return c == '+' || c == '-'; };

    skip([](char c) { return c == ' '; });
    one(isSign);
    std::size_t digits = skip(isDigit);
    const bool hasSeparator = one([&](char c) { return c == separator; });
    digits += skip(isDigit);
    if (digits == 0 && !hasSeparator)
        return std::nullopt;
    if (one([](char c) { return c == 'e' || c == 'E'; })) {
        one(isSign);
        skip(isDigit);
    }
    skip([](char c) { return c == ' '; });
    if (i != text.size())
        return std::nullopt;

    std::string dotted(text);
    if (hasSeparator)
        dotted[dotted.find(separator)] = '.';
    return dotted;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const char separator = data[0] == ',' ? ',' : '.';
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    const std::optional<std::int32_t> minutes = pairing::hoursToMinutes(text, std::string_view(&separator, 1));
    const std::optional<std::string> number = grammarMatch(text, separator);
    if (!number) {
        if (minutes)
            __builtin_trap(); // accepted text outside the grammar
        return 0;
    }
    if (minutes && std::abs(*minutes) > pairing::MaxAbsMinutes)
        __builtin_trap();

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64
    // strtold reads the longest number at the start, which is the whole match; a text with no
    // digits (a lone separator) reads as 0, as the conversion has it.
    const long double product = std::strtold(number->c_str(), nullptr) * 60.0L;
    const bool inRange = std::fabs(product) < pairing::MaxAbsMinutes + 1.0L;
    if (inRange != minutes.has_value())
        __builtin_trap();
    if (minutes && *minutes != static_cast<std::int32_t>(std::trunc(product)))
        __builtin_trap();
#endif
    return 0;
}
