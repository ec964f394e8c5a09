#pragma once

// The window's files on Windows: Open, Save, Save As and Export results through the system's
// file dialogs, the title with the file's name and the modified mark, and the question before
// unsaved changes are lost. Reading and writing go through timetablefile/, so a failed save
// leaves the old file whole; every failure is told in a message box and changes nothing.

#include "pairing/TypedTimetable.h"
#include "windowlogic/EditHistory.h"

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

namespace win32 {

class TimetableFiles {
public:
    // What the commands act on: the window (dialogs' owner and title); its undo history, whose
    // recorded timetable is what is saved; `record` brings it up to date with the cells (an edit
    // not yet committed); `replace` puts an opened timetable in as one step (its
    // cells cut to what a window cell holds); the decimal
    // separator of the cells; and the results as CSV (nothing before a run).
    struct Window {
        HWND window;
        windowlogic::EditHistory* history;
        std::function<void()> record;
        std::function<void(const pairing::TypedTimetable&)> replace;
        std::function<std::string()> decimalSeparator;
        std::function<std::optional<std::string>()> resultsCsv;
    };
    explicit TimetableFiles(Window window) : window_(std::move(window)) {}

    void openClick();
    bool saveClick();
    bool saveAsClick();
    void exportResultsClick();
    // Opens the file at `path`; false (with the reason said) when it is refused.
    bool openFile(const std::wstring& path);
    bool saveFile(const std::wstring& path);

    // Asks Save / Don't save / Cancel when there are unsaved changes; true when the caller may
    // go on and lose them.
    bool maybeSave();
    // The full path of the timetable's file, empty while it has none.
    const std::wstring& currentFile() const { return currentFile_; }
    // The title: "Расписание", the file's name, and "*" while there are unsaved changes.
    void updateTitle();

private:
    bool saveWhole(const std::wstring& path, const std::string& bytes);
    void showFileError(const std::string& text);
    // The system's open or save dialog (proposing `proposed`) for CSV files named `filesName`;
    // the path chosen, or empty when cancelled.
    enum class FileDialog { Open, Save };
    std::wstring askPath(FileDialog kind, const char* title, const char* filesName, const std::wstring& proposed);

    Window window_;
    std::wstring currentFile_;
};

} // namespace win32
