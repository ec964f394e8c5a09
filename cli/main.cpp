#include "MexicoCli.h"

#include "timetablefile/LocalFiles.h"
#ifdef _WIN32
#include "WindowsConsole.h"
#include "timetablefile/UserDecimalSeparator.h"
#endif

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <exception>

#include <clocale>
#include <ios>
#include <iostream>
#include <new>
#include <string_view>

namespace {

// A run stopped by a signal or a fault leaves no half-written -o file behind: the new file's
// name is removed, and then the process ends as the signal or fault would have ended it.
extern "C" void removeTemporariesAndStop(int signal)
{
    timetablefile::removePendingTemporaries();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void removeTemporariesOnAnyStop()
{
    for (const int signal : {SIGINT, SIGTERM, SIGABRT
#ifndef _WIN32
                             , SIGHUP, SIGPIPE
#endif
         })
        std::signal(signal, removeTemporariesAndStop);
    std::set_terminate([] {
        timetablefile::removePendingTemporaries();
        std::abort();
    });
}

#ifndef _WIN32
// A standard stream the caller closed (2>&-, <&-): reading it fails, and so does writing to it,
// as they would on the closed descriptor, with its error number.
class ClosedStream : public std::streambuf {
protected:
    int_type underflow() override
    {
        errno = EBADF;
        throw std::ios_base::failure("standard input closed"); // the stream takes it as badbit
    }
    int_type overflow(int_type) override
    {
        errno = EBADF;
        return traits_type::eof();
    }
};

// Points each of descriptors 0-2 that is closed at /dev/null, so that no file opened later takes
// its number (a warning meant for standard error would land in the -o file), and says which were.
std::array<bool, 3> reopenClosedDescriptors()
{
    std::array<bool, 3> closed{};
    for (int fd = 0; fd < 3; ++fd) {
        closed[fd] = ::fcntl(fd, F_GETFD) < 0 && errno == EBADF;
        if (closed[fd])
            ::open("/dev/null", O_RDWR); // the lowest free descriptor: this one
    }
    return closed;
}
#endif

int run(int argc, char* argv[])
{
#ifndef _WIN32
    const std::array<bool, 3> closed = reopenClosedDescriptors(); // before anything opens a file
#endif
    removeTemporariesOnAnyStop();
    // The window reads and writes hours with the user's decimal separator; so does this.
    std::setlocale(LC_NUMERIC, ""); // the one category it reads: loading the others costs time
    std::string separator = std::localeconv()->decimal_point;
    std::ios::sync_with_stdio(false); // before the streams' buffers are chosen: it replaces them
    std::vector<std::string> arguments(argv, argv + argc);
#ifdef _WIN32
    cli::windows::removeTemporariesOnConsoleStop();
    cli::windows::useStandardStreamsAsOnLinux();
    arguments = cli::windows::commandLineArguments();
    separator = timetablefile::userDecimalSeparator();
#else
    // A closed standard input or output stays closed for the streams: read, it is
    // file_unreadable; written, write_failed. Results sent to -o need neither.
    // The streams get their own buffers back on return: at exit the runtime flushes std::cout,
    // after a static of this function has been destroyed.
    static ClosedStream closedStream;
    struct OwnBuffersBack {
        std::streambuf* in = std::cin.rdbuf();
        std::streambuf* out = std::cout.rdbuf();
        ~OwnBuffersBack()
        {
            std::cin.rdbuf(in);
            std::cout.rdbuf(out);
        }
    } ownBuffersBack;
    if (closed[0])
        std::cin.rdbuf(&closedStream);
    if (closed[1])
        std::cout.rdbuf(&closedStream);
#endif

    // A batch feeding another program through a pipe hands over each line as it is done.
    struct stat output {};
    const bool toPipe = fstat(1, &output) == 0 && S_ISFIFO(output.st_mode);
    struct stat input {};
    const bool inputHoldsData = fstat(0, &input) == 0 && (S_ISFIFO(input.st_mode) || S_ISREG(input.st_mode));

    const int status =
        runMexicoCli(arguments, separator, std::cin, std::cout, std::cerr, toPipe,
                     inputHoldsData);
#ifndef _WIN32
    // The last data reach the file only when it is closed (on some file systems, only then does
    // a full disk or a quota show).
    if (status != 2 && ::close(1) != 0) {
        std::cerr << "mexico-cli: write_failed: не удалось записать результаты: " << timetablefile::systemErrorText(errno)
                  << '\n';
        return 2;
    }
#endif
    return status;
}

} // namespace

int main(int argc, char* argv[])
{
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        // Said without allocating anything more.
        const std::string_view message = OutOfMemoryMessage;
#ifdef _WIN32
        cli::windows::sayOnStandardError(message); // in a console, as UTF-16 as the other messages
#else
        [[maybe_unused]] const auto written = ::write(2, message.data(), message.size());
#endif
        return 2;
    }
}
