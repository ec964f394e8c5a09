// Fuzzes the timetable file reader. Input: byte 0 picks the decimal separator ("," when it is a
// comma, "." otherwise); the rest is the file's bytes, whatever their separator (the seeds have
// commas, semicolons with decimal commas, and tabs) and encoding (UTF-8, UTF-16 either way,
// Windows-1251). Every file is refused with a line and a reason, or opens into cells that, saved
// again (always as commas in UTF-8), open to the same cells.

#include "FuzzCheck.h"

#include "timetablefile/TimetableFile.h"

#include <cstdint>
#include <string>
#include <variant>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::string separator = data[0] == ',' ? "," : ".";
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const auto opened = timetablefile::readTimetable(bytes, separator);
    if (const auto* error = std::get_if<timetablefile::FileError>(&opened)) {
        check(!error->what.empty());
        return 0;
    }
    const auto& cells = std::get<pairing::TypedTimetable>(opened);
    const auto again = timetablefile::readTimetable(timetablefile::writeTimetable(cells, separator), separator);
    check(std::holds_alternative<pairing::TypedTimetable>(again));
    check(std::get<pairing::TypedTimetable>(again) == cells);
    return 0;
}
