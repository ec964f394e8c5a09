#include "MexicoCli.h"

#include <sys/stat.h>

#include <clocale>
#include <iostream>

int main(int argc, char* argv[])
{
    // The window reads and writes hours with the user's decimal separator; so does this.
    std::setlocale(LC_NUMERIC, ""); // the one category it reads: loading the others costs time
    const std::string separator = std::localeconv()->decimal_point;
    std::ios::sync_with_stdio(false);

    // A batch feeding another program through a pipe hands over each line as it is done.
    struct stat output {};
    const bool toPipe = fstat(1, &output) == 0 && S_ISFIFO(output.st_mode);

    return runMexicoCli(std::vector<std::string>(argv, argv + argc), separator, std::cin, std::cout, std::cerr, toPipe);
}
