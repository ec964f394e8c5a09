#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace pairing {

// Largest magnitude of a departure time, in whole minutes, that a timetable may hold. Within it
// no wait, cell or pairing total of a run can overflow 32 bits.
inline constexpr std::int32_t MaxAbsMinutes = 10'000'000;

// Converts the text of a timetable cell, a number of hours, into whole minutes.
//
// Accepted text: spaces, an optional sign, digits, optionally the decimal separator and digits,
// optionally "E" or "e" with an optional sign and digits, spaces. The digits on either side of
// the separator may be missing, but not both the digits and the separator; an exponent letter
// without digits changes nothing.
//
// The value is that of 80-bit extended arithmetic (64-bit significand): the text rounded to the
// nearest extended number, multiplied by 60 with rounding to nearest, then truncated toward zero.
// So 7.5 gives 450, but 2.1 gives 125, not 126. It is computed exactly with integers, so the
// result is the same on every compiler and processor.
//
// Returns nothing for text that is not such a number, or whose minutes lie outside
// +-MaxAbsMinutes. Any text is accepted as input. Cost: linear in the text's length; texts of
// up to 19 significant digits use fixed 128-bit arithmetic, longer ones big integers of at most
// 120 kept digits.
std::optional<std::int32_t> hoursToMinutes(std::string_view text, std::string_view decimalSeparator);

// Whether a text is a number of hours in the accepted form above, whatever its size: tells a
// text that is not a number from one beyond the minutes limit. Linear in the text's length.
bool isHoursText(std::string_view text, std::string_view decimalSeparator);

} // namespace pairing
