#pragma once

// The flight count field of both windows. Its label keeps "(1-15)", and any text may be typed
// in it; before a run reads it (and when it loses the focus) the field corrects it to a count
// a run takes, and the window says so in its status line.

#include <string>
#include <string_view>

namespace windowlogic {

// What a screen reader is told about the count field besides its label.
inline constexpr const char* CountRangeText = "допустимо 2–15";

struct CountCorrection {
    std::string count; // the corrected field, "2".."15"
    // "Количество рейсов исправлено: 1 → 2, допустимо 2–15"; empty when the typed number stood.
    std::string note;
};

// Corrects a count field's text: an integer (spaces around it, a sign and any number of digits
// allowed) becomes the nearest of MinFlights..MaxFlights, anything else MinFlights. A number that
// stands as typed ("7", " 07") gets no note; the note quotes at most 20 characters of the text
// typed, "пусто" for an empty field. O(typed.size()).
CountCorrection correctCount(std::string_view typed);

} // namespace windowlogic
