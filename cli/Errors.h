#pragma once

// The errors a script can meet, each with a stable code beside its text: in error objects as
// "code", on standard error as "mexico-cli: CODE: text". The list is closed; the README and the
// manual page document it.

#include "pairing/StartRun.h"
#include "timetablefile/TimetableFile.h"

namespace cli {

enum class ErrorCode {
    NotJson,           // a batch line that is not JSON
    NotObject,         // JSON, but not a timetable object: a list where a cell belongs, a key twice, ...
    UnknownKey,        // a key other than "ma", "am", "count" and "id"
    BadCount,          // a count outside 2..15, or more cells than 15
    CellBlank,         // the Start run refused a blank cell
    CellNotANumber,    // ... a cell that is not a number of hours with the decimal separator in force
    CellBeyondLimit,   // ... a time beyond ±10,000,000 minutes
    NoFirstRotation,   // ... a first Acapulco crew that can never start a rotation
    LineTooLong,       // a batch line over 1 MiB
    NulInLine,         // a batch line holding a NUL byte
    TooDeep,           // a batch line nested deeper than MaxLineDepth lists and objects
    FileNotFound,      // no such file
    FileUnreadable,    // a file that exists but cannot be read: no permission, an input or output error
    NotARegularFile,   // a named pipe, a device or a socket given as a timetable file
    IsAFolder,         // a folder given as a file
    FileEmpty,         // a timetable file of no bytes
    BadEncoding,       // a timetable file in an encoding the reader does not take
    NotATimetableFile, // text, but not a timetable file
    WriteFailed,       // results that could not be written: a full disk, a closed output
    OutOfMemory,
    Usage,             // options the command line cannot make sense of
};

// "not_json", "cell_blank", ...
const char* codeName(ErrorCode code);
ErrorCode codeOf(const timetablefile::FileError& fault);
ErrorCode codeOf(pairing::InvalidTimetable::Reason reason);

} // namespace cli
