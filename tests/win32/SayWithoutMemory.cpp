// Says that memory ran out the two ways mexico-cli.exe does, while every allocation is refused:
// through standard error once the streams are set up as on Linux (the run's own message), and
// through sayOnStandardError() (the last resort in main). In a console both lines read right;
// exits 1 when the stream could not say it.
#include "MexicoCli.h"
#include "WindowsConsole.h"

#include <cstdlib>
#include <iostream>
#include <new>

namespace {
bool refused = false;
}

void* operator new(std::size_t size)
{
    if (refused)
        throw std::bad_alloc();
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

int main()
{
    cli::windows::useStandardStreamsAsOnLinux();
    refused = true;
    std::cerr << OutOfMemoryMessage;
    const bool said = !std::cerr.fail();
    cli::windows::sayOnStandardError(OutOfMemoryMessage);
    refused = false;
    return said ? 0 : 1;
}
