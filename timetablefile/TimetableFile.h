#pragma once

// Timetables as files: CSV (RFC 4180) in UTF-8 that a spreadsheet opens as a readable table,
// keeping work in progress exactly as typed.
//
//   Количество рейсов,5
//   Мехико-Аккапулько,6,7.5,11.5,19,24.5
//   Аккапулько-Мехико,5.5,9,15,18.5,24
//   Закреплённые пары,am1-ma3
//   Запрещённые пары,am2-ma2,am4-ma1
//
// The two rows of pairs are optional (written only when they hold a pair): the planner's pinned
// and forbidden pairs, each field one pair's name.
// The first field of a line names what the line holds; the direction lines have up to fifteen
// cells, one per flight (a missing or empty field is a blank cell). Numbers of hours are written
// with "." for the decimal separator and read back with the reader's own, so a file saved where
// the separator is "," opens where it is "." with the same minutes. Any other text is written as
// it stands; one that would read as a number in the file's "." form (or is empty, or starts with
// an apostrophe) is written with a leading apostrophe, the spreadsheet sign for "text, not a
// number", so that it too opens exactly as typed. So is a text that starts with "=", "+", "-",
// "@", a tab or a carriage return, which a spreadsheet would otherwise run as a formula
// (=HYPERLINK(...), +3+4, @SUM(1;2)); numbers, negative ones too, are written as numbers.

#include <array>
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "pairing/TypedTimetable.h"

namespace pairing {
struct RunState;
struct RunSummary;
}

namespace timetablefile {

inline constexpr std::size_t MaxFileBytes = std::size_t{1} << 20;

// The labels of the two optional rows of pairs, as the file and its messages name them.
inline constexpr std::string_view PinnedPairsLabel = "Закреплённые пары";
inline constexpr std::string_view ForbiddenPairsLabel = "Запрещённые пары";

// Why a file cannot be opened or saved: the line (from 1; 0 for the file as a whole), what is
// wrong in the user's words, and which kind of fault it is.
struct FileError {
    enum Kind {
        NotATimetable, // text, but not a timetable file: its lines, quoting, count or size
        BadEncoding,   // neither UTF-8, UTF-16 with a byte order mark, nor Windows-1251
        NotFound,      // no such file, or no such folder to save into
        NotRegular,    // a pipe, a device or a socket rather than a file
        Folder,        // a folder
        Empty,         // a file of no bytes
        Unreadable,    // no permission, an input or output error, and the like
        WriteFailed,   // a save that could not be completed; the previous file is unchanged
        OutOfMemory,
    };
    std::size_t line = 0;
    std::string what;
    Kind kind = NotATimetable;
};

// The file's text for `cells` typed with `decimalSeparator`. Blank cells are the program's one
// space. O(size of the cells).
std::string writeTimetable(const pairing::TypedTimetable& cells, std::string_view decimalSeparator);

// Reads a file's bytes: the cells as the window shows them with `decimalSeparator`, or what is
// wrong. Fields are separated by commas, semicolons or tabs, whichever comes first outside
// quotes; where it is not a comma, numbers may have a decimal comma. The text is UTF-8 (with or
// without a byte order mark), UTF-16 with a byte order mark, or else Windows-1251 when its lines
// then name what a timetable file holds. Refuses more than MaxFileBytes, other encodings, NUL
// bytes, broken quoting, unknown or repeated lines, more than fifteen cells, and a count that is
// not an integer 2..15. Never throws for any bytes but std::bad_alloc. O(size of the file) in
// time; beyond a decoded copy of UTF-16 text, it keeps one line's first sixteen fields at a time.
std::variant<pairing::TypedTimetable, FileError> readTimetable(std::string_view bytes, std::string_view decimalSeparator);

// One record of CSV text: the line (from 1) it starts on, its first PositionalFields fields (a
// label and fifteen cells, where a field's place matters), then, of the fields after them, the
// first MaxDistinctLaterFields distinct ones that hold more than spaces (pairs, whose order and
// repeats do not matter). `fieldsLeftOut` says that a further distinct field held text.
struct CsvLine {
    static constexpr std::size_t PositionalFields = pairing::TimetableColumns + 1;
    // Every pair of fifteen flights: the most a line of pairs can name.
    static constexpr std::size_t MaxDistinctLaterFields = pairing::TimetableColumns * pairing::TimetableColumns;
    std::size_t number = 0;
    std::vector<std::string> fields;
    bool fieldsLeftOut = false;
};

// Reads CSV text record by record (RFC 4180 with the given field separator: double quotes
// doubled inside quoted fields, which may span lines, CRLF, LF or CR line ends), keeping only
// what a timetable line can use, so that a file of a million empty lines or fields costs no
// more memory than a short one. With `windows1251`, kept fields are decoded from that code page
// into UTF-8.
class CsvReader {
public:
    CsvReader(std::string_view text, char separator, bool windows1251 = false);
    // The next record into `record`: true, false at the end of the text, or the line where the
    // quoting breaks (or a field holds a byte Windows-1251 does not assign). O(record's length).
    std::variant<bool, FileError> next(CsvLine& record);

private:
    std::optional<FileError> keep(std::string& field, CsvLine& record);

    std::string_view text_;
    char separator_;
    bool windows1251_;
    std::set<std::string> laterFields_; // the record's later fields kept so far, trimmed
    std::size_t at_ = 0;
    std::size_t line_ = 1;
};

// One CSV field: quoted when it holds a comma, a quote, a line break or outer spaces.
std::string csvField(std::string_view text);

// The message a person reads for a file that cannot be opened, naming the file and the line.
std::string describe(const FileError& error, std::string_view fileName);

// The results of a completed run as CSV, laid out as the window shows them: the waiting-time
// matrix with its flight names, the pairs under their headings, the total line, and, when the
// total shown is not the smallest, a line "Минимально возможное: …" after it; last, the total in
// minutes as a number.
std::string writeResults(const pairing::RunState& state, const pairing::RunSummary& summary);

} // namespace timetablefile
