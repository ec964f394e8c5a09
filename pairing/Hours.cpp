#include "Hours.h"

#include <boost/multiprecision/cpp_int.hpp>

#include <algorithm>
#include <charconv>
#include <numeric>
#include <string>

namespace pairing {
namespace {

using boost::multiprecision::cpp_int;
using boost::multiprecision::msb;

// Texts of up to 19 significant digits, all that people type, fit a 64-bit numerator and
// denominator, and every step below then fits 128 bits: a fixed-width integer that needs no
// allocation (a native one where the compiler has it).
using Fixed128 = boost::multiprecision::number<boost::multiprecision::cpp_int_backend<
    128, 128, boost::multiprecision::unsigned_magnitude, boost::multiprecision::unchecked, void>>;
constexpr std::size_t FixedDigits = 19;

// A number as written: the sign, the significant digits and the power of ten they are scaled by.
struct DecimalText {
    bool negative = false;
    std::string digits;
    std::int64_t exponent = 0;
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads the accepted grammar; no value is computed here.
std::optional<DecimalText> parse(std::string_view text, std::string_view separator)
{
    // An exponent this large already puts any nonzero value out of range; saturating keeps the
    // arithmetic below within 64 bits however many exponent digits are typed.
    constexpr std::int64_t exponentLimit = 1'000'000'000;

    DecimalText number;
    std::size_t i = 0;
    const auto skipSpaces = [&] {
        while (i < text.size() && text[i] == ' ')
            ++i;
    };
    const auto readDigits = [&](auto&& onDigit) {
        const std::size_t start = i;
        while (i < text.size() && isDigit(text[i]))
            onDigit(text[i++]);
        return i > start;
    };

    skipSpaces();
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        number.negative = text[i++] == '-';
    bool hasMantissa = readDigits([&](char d) { number.digits += d; });
    if (!separator.empty() && text.substr(i).starts_with(separator)) {
        i += separator.size();
        hasMantissa = true;
        readDigits([&](char d) {
            number.digits += d;
            --number.exponent;
        });
    }
    if (!hasMantissa)
        return std::nullopt;

    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            negativeExponent = text[i++] == '-';
        std::int64_t written = 0;
        readDigits([&](char d) { written = std::min(exponentLimit, written * 10 + (d - '0')); });
        number.exponent += negativeExponent ? -written : written;
    }
    skipSpaces();
    if (i != text.size())
        return std::nullopt;
    return number;
}

// Rounds a positive integer to a 64-bit significand, to nearest with ties to even, and adds the
// number of bits dropped to `scale`.
template <class Integer>
Integer roundToSignificand(const Integer& bits, int& scale)
{
    const int length = static_cast<int>(msb(bits)) + 1;
    if (length <= 64)
        return bits;
    const int dropped = length - 64;
    Integer rounded = bits >> dropped;
    const Integer remainder = bits - (rounded << dropped);
    const Integer half = Integer(1) << (dropped - 1);
    if (remainder > half || (remainder == half && bit_test(rounded, 0)))
        ++rounded;
    scale += dropped;
    if (msb(rounded) == 64) { // rounding carried into a 65th bit
        rounded >>= 1;
        ++scale;
    }
    return rounded;
}

// The minutes of hours = numerator / denominator (both positive) in extended arithmetic.
template <class Integer>
std::optional<std::int32_t> minutesOf(const Integer& numerator, const Integer& denominator, bool negative)
{
    // Scale by 2^shift so that the integer part has 64 bits: 2^63 <= value * 2^shift < 2^64.
    int shift = 63 - (static_cast<int>(msb(numerator)) - static_cast<int>(msb(denominator)));
    const auto scaledQuotient = [&](int s, Integer& remainder, Integer& divisor) {
        const Integer scaled = s >= 0 ? Integer(numerator << s) : numerator;
        divisor = s >= 0 ? denominator : Integer(denominator << -s);
        Integer quotient;
        divide_qr(scaled, divisor, quotient, remainder);
        return quotient;
    };
    Integer remainder;
    Integer divisor;
    Integer quotient = scaledQuotient(shift, remainder, divisor);
    if (msb(quotient) < 63)
        quotient = scaledQuotient(++shift, remainder, divisor);

    // Round the hours to the nearest extended number (ties to even).
    Integer significand = quotient;
    const Integer twiceRemainder = remainder * 2;
    if (twiceRemainder > divisor || (twiceRemainder == divisor && bit_test(significand, 0)))
        ++significand;
    int scale = -shift; // hours = significand * 2^scale

    // Hours times 60, rounded to the nearest extended number again.
    significand = roundToSignificand<Integer>(significand * 60, scale);

    // Truncate toward zero. The caller's magnitude check keeps this below 6 * 10^8.
    const Integer wholeMinutes = scale >= 0 ? Integer(significand << scale) : Integer(significand >> -scale);
    if (wholeMinutes > MaxAbsMinutes)
        return std::nullopt;
    const auto minutes = static_cast<std::int32_t>(wholeMinutes);
    return negative ? -minutes : minutes;
}

} // namespace

bool isHoursText(std::string_view text, std::string_view decimalSeparator)
{
    return parse(text, decimalSeparator).has_value();
}

namespace {

// Hours as most timetables type them: up to seven digits, then perhaps the separator and up to
// six more, with no sign, space or exponent, and a value binary holds exactly (6, 7.5, 6.25).
// Their minutes are the exact product with 60, truncated, which is what the full reading below
// gives them; any other text gets no answer here.
std::optional<std::int32_t> plainExactMinutes(std::string_view text, std::string_view separator)
{
    std::size_t i = 0;
    std::uint64_t numerator = 0;
    while (i < text.size() && i < 7 && isDigit(text[i]))
        numerator = numerator * 10 + static_cast<std::uint64_t>(text[i++] - '0');
    if (i == 0)
        return std::nullopt;
    std::uint64_t denominator = 1;
    std::uint64_t fivesOfDenominator = 1; // the denominator is 2^k * 5^k
    if (i < text.size()) {
        if (separator.empty() || !text.substr(i).starts_with(separator))
            return std::nullopt;
        i += separator.size();
        for (int fractionDigits = 0; i < text.size(); ++fractionDigits, ++i) {
            if (fractionDigits == 6 || !isDigit(text[i]))
                return std::nullopt;
            numerator = numerator * 10 + static_cast<std::uint64_t>(text[i] - '0');
            denominator *= 10;
            fivesOfDenominator *= 5;
        }
    }
    // Binary holds the value exactly when the fives of the denominator cancel.
    if (numerator % fivesOfDenominator != 0)
        return std::nullopt;
    const std::uint64_t minutes = numerator * 60 / denominator;
    if (minutes > static_cast<std::uint64_t>(MaxAbsMinutes))
        return std::nullopt; // out of range; the full reading says so
    return static_cast<std::int32_t>(minutes);
}

} // namespace

std::optional<std::int32_t> hoursToMinutes(std::string_view text, std::string_view decimalSeparator)
{
    if (const std::optional<std::int32_t> minutes = plainExactMinutes(text, decimalSeparator))
        return minutes;
    std::optional<DecimalText> number = parse(text, decimalSeparator);
    if (!number)
        return std::nullopt;

    std::string& digits = number->digits;
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    while (!digits.empty() && digits.back() == '0') {
        digits.pop_back();
        ++number->exponent;
    }
    if (digits.empty())
        return 0;

    // The value lies in [10^(magnitude-1), 10^magnitude).
    const std::int64_t magnitude = static_cast<std::int64_t>(digits.size()) + number->exponent;
    if (magnitude > 7) // at least a million hours: far beyond the limit
        return std::nullopt;
    if (magnitude < -3) // under 1/10000 hour: less than a minute however it rounds
        return 0;

    // The value is digits * 10^exponent. Between 10^-4 and 10^7 every point halfway between two
    // extended numbers has at most about 75 significant decimal digits. Keeping 120 and replacing the rest by a final 1 (the dropped
    // part is never zero, as trailing zeros are gone) therefore rounds exactly as the full text.
    constexpr std::size_t keptDigits = 120;
    if (digits.size() > keptDigits) {
        number->exponent += static_cast<std::int64_t>(digits.size() - keptDigits - 1);
        digits.resize(keptDigits);
        digits += '1';
    }

    if (digits.size() <= FixedDigits && number->exponent >= -static_cast<std::int64_t>(FixedDigits)) {
        std::uint64_t numerator = 0;
        std::from_chars(digits.data(), digits.data() + digits.size(), numerator);
        std::uint64_t denominator = 1;
        for (std::int64_t e = number->exponent; e > 0; --e) // magnitude <= 7 keeps this below 10^7
            numerator *= 10;
        for (std::int64_t e = number->exponent; e < 0; ++e)
            denominator *= 10;
        // A value binary holds exactly, a whole number or a fraction over a power of two (7.5,
        // 6.25, as most timetables are typed), is read and multiplied by 60 without rounding:
        // its minutes are the exact product, truncated.
        const std::uint64_t reduced = denominator / std::gcd(numerator, denominator);
        if (numerator < (std::uint64_t{1} << 57) && (reduced & (reduced - 1)) == 0) {
            const std::uint64_t minutes = numerator * 60 / denominator;
            if (minutes > static_cast<std::uint64_t>(MaxAbsMinutes))
                return std::nullopt;
            return number->negative ? -static_cast<std::int32_t>(minutes) : static_cast<std::int32_t>(minutes);
        }
        return minutesOf<Fixed128>(numerator, denominator, number->negative);
    }
    cpp_int numerator(digits);
    cpp_int denominator = 1;
    if (number->exponent >= 0)
        numerator *= boost::multiprecision::pow(cpp_int(10), static_cast<unsigned>(number->exponent));
    else
        denominator = boost::multiprecision::pow(cpp_int(10), static_cast<unsigned>(-number->exponent));
    return minutesOf<cpp_int>(numerator, denominator, number->negative);
}

} // namespace pairing
