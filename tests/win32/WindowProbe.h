#pragma once

// What the Wine tests' own Windows programs share: they start the window on the default
// timetable in the same Wine desktop and read or drive it from outside its process, as a screen
// reader or a user's input would, printing each failed check and then a count.

#include <windows.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace probe {

// The window's control ids the probes use.
constexpr int StartId = 103;
constexpr int CountId = 104;
constexpr int FirstCellId = 1000;
constexpr int Columns = 15;

inline int checks = 0;
inline int failures = 0;

inline void check(bool holds, const std::string& what)
{
    ++checks;
    if (!holds) {
        ++failures;
        std::printf("FAILED: %s\n", what.c_str());
        std::fflush(stdout);
    }
}

// The last line, which the scripts read: Wine's desktop does not hand back an exit status.
inline int finish(const char* what)
{
    std::printf("%s: %d checks, %d failed\n", what, checks, failures);
    return failures == 0 ? 0 : 1;
}

inline std::string narrow(const std::wstring& text)
{
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size, nullptr, nullptr);
    return result;
}

inline std::wstring wide(const std::string& text)
{
    if (text.empty())
        return {};
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring result(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size);
    return result;
}

inline std::wstring className(HWND window)
{
    wchar_t name[64]{};
    GetClassNameW(window, name, 64);
    return name;
}

// A window's text through WM_GETTEXT, which the system carries between processes.
inline std::wstring textOf(HWND window)
{
    std::vector<wchar_t> text(4096, L'\0');
    DWORD_PTR length = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG, 5000, &length);
    return text.data();
}

inline std::vector<HWND> children(HWND parent)
{
    std::vector<HWND> found;
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM list) {
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// Waits up to `seconds` for `found` to give a window; polls every 100 ms.
inline HWND waitFor(const std::function<HWND()>& found, int seconds)
{
    for (int tries = 0; tries < seconds * 10; ++tries) {
        if (const HWND window = found())
            return window;
        Sleep(100);
    }
    return nullptr;
}

inline bool waitUntil(const std::function<bool()>& holds, int seconds)
{
    return waitFor([&] { return holds() ? HWND(1) : HWND(nullptr); }, seconds) != nullptr;
}

// A visible top-level window of class `kind` owned by `owner` (nullptr: any) in process `process`.
inline HWND topLevel(const wchar_t* kind, HWND owner, DWORD process)
{
    struct Search {
        const wchar_t* kind;
        HWND owner;
        DWORD process;
        HWND found;
    } search{kind, owner, process, nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) {
            auto* s = reinterpret_cast<Search*>(data);
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            if (process == s->process && (!s->owner || GetWindow(window, GW_OWNER) == s->owner) && IsWindowVisible(window) &&
                className(window) == s->kind) {
                s->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The window started from `program`, until the probe ends.
class Window {
public:
    // `file`, when named, is opened as the window starts.
    explicit Window(const std::wstring& program, const std::wstring& file = {})
    {
        std::wstring command = L"\"" + program + L"\"" + (file.empty() ? L"" : L" \"" + file + L"\"");
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process_))
            return;
        handle_ = waitFor(
            [&] {
                const HWND found = FindWindowW(L"TForm1", nullptr);
                DWORD owner = 0;
                GetWindowThreadProcessId(found, &owner);
                return owner == process_.dwProcessId ? found : nullptr;
            },
            120);
        WaitForInputIdle(process_.hProcess, 10000);
    }
    ~Window()
    {
        if (process_.hProcess) {
            TerminateProcess(process_.hProcess, 0);
            CloseHandle(process_.hThread);
            CloseHandle(process_.hProcess);
        }
    }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    HWND handle() const { return handle_; }
    DWORD process() const { return process_.dwProcessId; }
    HWND item(int id) const { return GetDlgItem(handle_, id); }
    HWND statusBar() const { return FindWindowExW(handle_, nullptr, L"msctls_statusbar32", nullptr); }
    // Start, as its click tells the window.
    void start() const { PostMessageW(handle_, WM_COMMAND, MAKEWPARAM(StartId, BN_CLICKED), reinterpret_cast<LPARAM>(item(StartId))); }
    // A dialog box of the window (a message box, a task dialog) once it shows, or nullptr.
    HWND dialog(int seconds) const
    {
        return waitFor([&] { return topLevel(L"#32770", handle_, process_.dwProcessId); }, seconds);
    }

private:
    PROCESS_INFORMATION process_{};
    HWND handle_ = nullptr;
};

} // namespace probe
