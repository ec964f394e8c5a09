// Times whole window programs from launch to their window being mapped, and on until they
// settle (no processor time used for 50 ms), with the processor time they used and their peak
// memory at that point; the programs are launched in turns on one X server, so each figure can
// be set beside the others.
// Usage: launch_timer RUNS PROGRAM... (on the X server in $DISPLAY, with no other client
// mapping windows meanwhile).

#include <X11/Xlib.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Launch {
    double mappedMs;
    double settledMs;
    double cpuMs; // processor time, user and system, of the whole run
    long peakKiB;
};

long cpuTicks(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string field;
    long ticks = 0;
    for (int i = 1; i <= 15 && stat >> field; ++i)
        if (i == 14 || i == 15) // utime, stime
            ticks += std::stol(field);
    return ticks;
}

long peakKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

Launch launch(Display* display, const char* program)
{
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    XEvent event;
    do
        XNextEvent(display, &event);
    while (event.type != MapNotify || event.xmap.override_redirect);
    const auto mapped = Clock::now();

    // Settled: the processor time has not moved for 50 ms.
    auto lastBusy = Clock::now();
    long ticks = cpuTicks(pid);
    while (Clock::now() - lastBusy < std::chrono::milliseconds(50)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const long now = cpuTicks(pid);
        if (now != ticks) {
            ticks = now;
            lastBusy = Clock::now();
        }
    }
    const long peak = peakKiB(pid);
    kill(pid, SIGTERM);
    rusage usage{};
    wait4(pid, nullptr, 0, &usage);
    const auto msOf = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    while (XPending(display)) // the unmapping and whatever else the program left
        XNextEvent(display, &event);
    const auto ms = [&](Clock::time_point t) { return std::chrono::duration<double, std::milli>(t - start).count(); };
    return {ms(mapped), ms(lastBusy), msOf(usage.ru_utime) + msOf(usage.ru_stime), peak};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: launch_timer RUNS PROGRAM...\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "launch_timer: no X server\n");
        return 1;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    const int runs = std::stoi(argv[1]);
    const int programs = argc - 2;
    std::vector<std::vector<double>> mapped(programs), settled(programs), cpu(programs), peak(programs);
    for (int run = 0; run < runs; ++run)
        for (int p = 0; p < programs; ++p) {
            const Launch l = launch(display, argv[p + 2]);
            mapped[p].push_back(l.mappedMs);
            settled[p].push_back(l.settledMs);
            cpu[p].push_back(l.cpuMs);
            peak[p].push_back(static_cast<double>(l.peakKiB));
        }
    std::printf("%-40s %10s %10s %10s %10s   (medians of %d launches in turns; ratios to the first)\n",
                "program", "mapped", "settled", "processor", "peak", runs);
    for (int p = 0; p < programs; ++p)
        std::printf("%-40s %7.1f ms %7.1f ms %7.1f ms %6.0f KiB   %.2fx %.2fx %.2fx %.2fx\n", argv[p + 2],
                    median(mapped[p]), median(settled[p]), median(cpu[p]), median(peak[p]),
                    median(mapped[p]) / median(mapped[0]), median(settled[p]) / median(settled[0]),
                    median(cpu[p]) / median(cpu[0]), median(peak[p]) / median(peak[0]));
    XCloseDisplay(display);
}
