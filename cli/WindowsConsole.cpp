#include "WindowsConsole.h"

#include "timetablefile/LocalFiles.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <shellapi.h>

#include <cassert>
#include <cstdio>
#include <iostream>
#include <streambuf>
#include <string_view>

namespace cli::windows {
namespace {

std::string utf8Of(std::wstring_view text)
{
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size, nullptr, nullptr);
    return utf8;
}

// How many of the bytes at the end of `bytes` begin a UTF-8 sequence that is not yet whole.
std::size_t unfinishedTail(std::string_view bytes)
{
    for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
        const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if ((byte & 0xC0) != 0x80) { // the sequence's first byte: how long it should be
            const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
            return length > back ? back : 0;
        }
    }
    return 0;
}

// The most UTF-8 bytes writeToConsole() takes at once.
constexpr std::size_t ConsoleChunk = 4096;

// Writes `utf8`, whole UTF-8 sequences of at most ConsoleChunk bytes, to `console` as UTF-16,
// through a fixed buffer: nothing is allocated, so it serves when memory has run out too.
bool writeToConsole(HANDLE console, std::string_view utf8)
{
    assert(utf8.size() <= ConsoleChunk);
    if (utf8.empty())
        return true;
    wchar_t text[ConsoleChunk]; // a UTF-8 byte gives at most one UTF-16 unit
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text, ConsoleChunk);
    bool written = length > 0;
    for (DWORD done = 0; written && done < static_cast<DWORD>(length);) {
        DWORD wrote = 0;
        written = WriteConsoleW(console, text + done, static_cast<DWORD>(length) - done, &wrote, nullptr) && wrote > 0;
        done += wrote;
    }
    return written;
}

// The console behind standard stream `which`, or nothing when it goes to a file or a pipe.
HANDLE consoleOf(DWORD which)
{
    const HANDLE handle = GetStdHandle(which);
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode) ? handle : nullptr;
}

// Text for a console, taken as UTF-8 and written as UTF-16, a sequence split between two writes
// kept until it is whole.
class ConsoleBuffer : public std::streambuf {
public:
    explicit ConsoleBuffer(HANDLE console) : console_(console) { setp(buffer_, buffer_ + sizeof buffer_); }

protected:
    int overflow(int c) override
    {
        if (sync() != 0)
            return traits_type::eof();
        if (c != traits_type::eof()) {
            *pptr() = static_cast<char>(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override
    {
        const std::string_view pending(buffer_, static_cast<std::size_t>(pptr() - buffer_));
        const std::size_t tail = unfinishedTail(pending);
        const std::string_view whole = pending.substr(0, pending.size() - tail);
        const bool written = writeToConsole(console_, whole);
        // The unfinished sequence moves to the front, to be completed by the next write.
        const std::string_view kept = pending.substr(whole.size());
        std::copy(kept.begin(), kept.end(), buffer_);
        setp(buffer_, buffer_ + sizeof buffer_);
        pbump(static_cast<int>(kept.size()));
        return written ? 0 : -1;
    }

private:
    HANDLE console_;
    char buffer_[ConsoleChunk];
};

BOOL WINAPI stopOnConsoleEvent(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        // Runs on a thread of its own while the program goes on: the files are closed and
        // removed, and the program ends at once, before it can write or rename anything more.
        timetablefile::removePendingTemporaries();
        ExitProcess(static_cast<UINT>(STATUS_CONTROL_C_EXIT));
    default:
        return FALSE;
    }
}

} // namespace

std::vector<std::string> commandLineArguments()
{
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    if (!wide)
        return {"mexico-cli"};
    for (int i = 0; i < count; ++i)
        arguments.push_back(utf8Of(wide[i]));
    LocalFree(wide);
    return arguments;
}

void useStandardStreamsAsOnLinux()
{
    for (FILE* stream : {stdin, stdout, stderr})
        _setmode(_fileno(stream), _O_BINARY);
    // The buffers live as long as the program, as the streams do, never destroyed before them.
    if (const HANDLE console = consoleOf(STD_OUTPUT_HANDLE))
        std::cout.rdbuf(new ConsoleBuffer(console));
    if (const HANDLE console = consoleOf(STD_ERROR_HANDLE))
        std::cerr.rdbuf(new ConsoleBuffer(console));
}

void sayOnStandardError(std::string_view message)
{
    if (const HANDLE console = consoleOf(STD_ERROR_HANDLE)) {
        writeToConsole(console, message);
        return;
    }
    // A file or a pipe: the bytes as they are, past the C runtime's text mode.
    DWORD wrote = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), message.data(), static_cast<DWORD>(message.size()), &wrote, nullptr);
}

void removeTemporariesOnConsoleStop() { SetConsoleCtrlHandler(stopOnConsoleEvent, TRUE); }

} // namespace cli::windows
