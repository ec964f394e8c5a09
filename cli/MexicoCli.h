#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// The command-line front end: runs one Start run on timetables given as arguments (or on the
// built-in default timetable) and prints what the window would show, as text or JSON; or, with
// --jsonl, runs a batch of timetables, one JSON object per line.
//
// `arguments` holds the program name first, as argv does. Cells are read with
// `decimalSeparator` unless --decimal-point says otherwise. `flushEachLine` makes a batch flush
// its output after every line, for a reader at the other end of a pipe. `inputHoldsData` says
// that standard input is a pipe or a file, which the built-in timetable leaves unread (a
// warning says so).
// Returns the exit status: 0 done, 1 invalid timetable (in a batch: any line failed),
// 2 usage error, a file that cannot be read, results that could not be written, or memory that
// ran out (each said on `err`).
// What the command line says when memory runs out, on its own line.
inline constexpr const char* OutOfMemoryMessage = "mexico-cli: out_of_memory: недостаточно памяти\n";

int runMexicoCli(const std::vector<std::string>& arguments, const std::string& decimalSeparator, std::istream& in,
                 std::ostream& out, std::ostream& err, bool flushEachLine = false, bool inputHoldsData = false);
