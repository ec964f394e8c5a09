/*
 * Maps failures of the timetable reader and of the Start run onto one list of codes, and each code
 * onto the word scripts see. The two codeOf overloads choose by the type of the failure, and their
 * result goes straight into codeName. No state is kept, and the returned words are string
 * literals, so nobody has to free them.
 */
#include "Errors.h"

namespace cli {

const char* codeName(ErrorCode code)
{
    // There is no default label, so a compiler that checks enum switches can point out an
    // enumerator left without a word. The return after the switch covers values outside the list.
    switch (code) {
    case ErrorCode::NotJson: return "not_json";
    case ErrorCode::NotObject: return "not_object";
    case ErrorCode::UnknownKey: return "unknown_key";
    case ErrorCode::BadCount: return "bad_count";
    case ErrorCode::CellBlank: return "cell_blank";
    case ErrorCode::CellNotANumber: return "cell_not_a_number";
    case ErrorCode::CellBeyondLimit: return "cell_beyond_limit";
    case ErrorCode::NoFirstRotation: return "no_first_rotation";
    case ErrorCode::LineTooLong: return "line_too_long";
    case ErrorCode::NulInLine: return "nul_in_line";
    case ErrorCode::TooDeep: return "too_deep";
    case ErrorCode::FileNotFound: return "file_not_found";
    case ErrorCode::FileUnreadable: return "file_unreadable";
    case ErrorCode::NotARegularFile: return "not_a_regular_file";
    case ErrorCode::IsAFolder: return "is_a_folder";
    case ErrorCode::FileEmpty: return "file_empty";
    case ErrorCode::BadEncoding: return "bad_encoding";
    case ErrorCode::NotATimetableFile: return "not_a_timetable_file";
    case ErrorCode::WriteFailed: return "write_failed";
    case ErrorCode::OutOfMemory: return "out_of_memory";
    case ErrorCode::Usage: return "usage";
    }
    return "usage";
}

ErrorCode codeOf(const timetablefile::FileError& fault)
{
    using timetablefile::FileError;
    // Just the kind counts here; the fault's own text is left for the caller to print beside the
    // code.
    switch (fault.kind) {
    case FileError::NotATimetable: return ErrorCode::NotATimetableFile;
    case FileError::BadEncoding: return ErrorCode::BadEncoding;
    case FileError::NotFound: return ErrorCode::FileNotFound;
    case FileError::NotRegular: return ErrorCode::NotARegularFile;
    case FileError::Folder: return ErrorCode::IsAFolder;
    case FileError::Empty: return ErrorCode::FileEmpty;
    case FileError::Unreadable: return ErrorCode::FileUnreadable;
    case FileError::WriteFailed: return ErrorCode::WriteFailed;
    case FileError::OutOfMemory: return ErrorCode::OutOfMemory;
    }
    return ErrorCode::NotATimetableFile;
}

ErrorCode codeOf(pairing::InvalidTimetable::Reason reason)
{
    // The cell's place plays no part: a blank in either timetable gives CellBlank.
    switch (reason) {
    case pairing::InvalidTimetable::Blank: return ErrorCode::CellBlank;
    case pairing::InvalidTimetable::NotANumber: return ErrorCode::CellNotANumber;
    case pairing::InvalidTimetable::BeyondLimit: return ErrorCode::CellBeyondLimit;
    case pairing::InvalidTimetable::NoFirstRotation: return ErrorCode::NoFirstRotation;
    }
    return ErrorCode::CellNotANumber;
}

} // namespace cli
