#pragma once

// Timetables as files: CSV (RFC 4180) in UTF-8 that a spreadsheet opens as a readable table,
// keeping work in progress exactly as typed.
//
//   Количество рейсов,5
//   Мехико-Аккапулько,6,7.5,11.5,19,24.5
//   Аккапулько-Мехико,5.5,9,15,18.5,24
//
// The first field of a line names what the line holds; the direction lines have up to fifteen
// cells, one per flight (a missing or empty field is a blank cell). Numbers of hours are written
// with "." for the decimal separator and read back with the reader's own, so a file saved where
// the separator is "," opens where it is "." with the same minutes. Any other text is written as
// it stands; one that would read as a number in the file's "." form (or is empty, or starts with
// an apostrophe) is written with a leading apostrophe, the spreadsheet sign for "text, not a
// number", so that it too opens exactly as typed.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace pairing {
struct RunState;
struct RunSummary;
}

namespace timetablefile {

inline constexpr int Columns = 15;
inline constexpr std::size_t MaxFileBytes = std::size_t{1} << 20;

// What a timetable file holds: the count field's text and the time row of each direction.
struct TimetableCells {
    std::string count;
    std::array<std::string, Columns> ma; // Mexico City -> Acapulco
    std::array<std::string, Columns> am; // Acapulco -> Mexico City
    bool operator==(const TimetableCells&) const = default;
};

// Why a file cannot be opened: the line (from 1; 0 for the file as a whole) and what is wrong.
struct FileError {
    std::size_t line = 0;
    std::string what;
};

// The file's text for `cells` typed with `decimalSeparator`. Blank cells are the program's one
// space. O(size of the cells).
std::string writeTimetable(const TimetableCells& cells, std::string_view decimalSeparator);

// Reads a file's bytes: the cells as the window shows them with `decimalSeparator`, or what is
// wrong. Refuses more than MaxFileBytes, invalid UTF-8, NUL bytes, broken quoting, unknown or
// repeated lines, more than fifteen cells, and a count that is not an integer 2..15. Never
// throws for any bytes. O(size of the file).
std::variant<TimetableCells, FileError> readTimetable(std::string_view bytes, std::string_view decimalSeparator);

// One record of CSV text and the line (from 1) it starts on.
struct CsvLine {
    std::size_t number = 0;
    std::vector<std::string> fields;
};

// The records of CSV text (RFC 4180: commas, double quotes doubled inside quoted fields, which
// may span lines, CRLF or LF line ends), or the line where the quoting breaks. Exposed for its
// tests.
std::variant<std::vector<CsvLine>, FileError> parseCsv(std::string_view text);

// One CSV field: quoted when it holds a comma, a quote, a line break or outer spaces.
std::string csvField(std::string_view text);

// The message a person reads for a file that cannot be opened, naming the file and the line.
std::string describe(const FileError& error, std::string_view fileName);

// The results of a completed run as CSV, laid out as the window shows them: the waiting-time
// matrix with its flight names, the pairs under their headings, and the total line.
std::string writeResults(const pairing::RunState& state, const pairing::RunSummary& summary);

} // namespace timetablefile
