#include "MexicoCli.h"

#include "timetablefile/LocalFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <exception>

#include <clocale>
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

int run(int argc, char* argv[])
{
    removeTemporariesOnAnyStop();
    // The window reads and writes hours with the user's decimal separator; so does this.
    std::setlocale(LC_NUMERIC, ""); // the one category it reads: loading the others costs time
    const std::string separator = std::localeconv()->decimal_point;
    std::ios::sync_with_stdio(false);

    // A batch feeding another program through a pipe hands over each line as it is done.
    struct stat output {};
    const bool toPipe = fstat(1, &output) == 0 && S_ISFIFO(output.st_mode);
    struct stat input {};
    const bool inputHoldsData = fstat(0, &input) == 0 && (S_ISFIFO(input.st_mode) || S_ISREG(input.st_mode));

#ifndef _WIN32
    // Results written to a closed standard output would be lost without a word.
    if (fcntl(1, F_GETFD) < 0) {
        std::cerr << "mexico-cli: write_failed: стандартный вывод закрыт — результаты некуда записать\n";
        return 2;
    }
#endif
    const int status =
        runMexicoCli(std::vector<std::string>(argv, argv + argc), separator, std::cin, std::cout, std::cerr, toPipe,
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
        [[maybe_unused]] const auto written = ::write(2, message.data(), message.size());
        return 2;
    }
}
