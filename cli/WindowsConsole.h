#pragma once

// What mexico-cli.exe does at start-up on Windows so that it behaves as on Linux: arguments and
// file names whatever the code page, the same bytes in files and pipes, Russian that reads
// right in a console, and no temporary file left by Ctrl+C.

#include <string>
#include <string_view>
#include <vector>

namespace cli::windows {

// The command line as the system holds it (UTF-16), split as the C runtime splits it, each
// argument in UTF-8, the program's name first. O(length of the command line).
std::vector<std::string> commandLineArguments();

// Standard input, output and error in binary mode: no CR added before LF, and no end at a byte
// 0x1A. Output or error that goes to a console is then written there as UTF-16
// (WriteConsoleW), converted from the program's UTF-8, so Cyrillic shows whatever the console's
// code page; to a file or a pipe it stays UTF-8, byte for byte as on Linux. Call once, before
// anything is read or written.
void useStandardStreamsAsOnLinux();

// Says `message` (whole UTF-8 sequences, at most 4096 bytes: asserted) on standard error as the
// other messages go there: as UTF-16 to a console, the bytes as they are to a file or a pipe.
// Allocates nothing, so it can say that memory has run out; works before
// useStandardStreamsAsOnLinux() too. O(size of message).
void sayOnStandardError(std::string_view message);

// Ctrl+C, Ctrl+Break or the console window closing: the pending -o file is closed and removed
// before the program ends (with STATUS_CONTROL_C_EXIT, as Windows' own handler ends it).
void removeTemporariesOnConsoleStop();

} // namespace cli::windows
