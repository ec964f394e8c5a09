/*
 * Carries out the file commands: a path comes from a dialog or the caller, the timetable is read
 * or written, and only after success are the current path, the history's saved mark and the title
 * brought up to date, in that order. The window's cells and history are reached through the
 * callbacks in window_, and pending edits are recorded before the history is asked about or saved.
 * Methods that return bool have already shown the reason for a failure, so callers only stop;
 * false may also mean that the user cancelled.
 */
#include "TimetableFiles.h"

#include "SystemLibrary.h"
#include "Win32Cells.h"

#include "timetablefile/LocalFiles.h"
#include "timetablefile/TimetableFile.h"
#include "windowlogic/WindowTexts.h"

#include <commctrl.h>
#include <commdlg.h>

#include <filesystem>
#include <variant>

namespace win32 {
namespace {

// The dialogs' filter: the files named, then every file; pairs of NUL-ended strings.
std::wstring filter(const char* filesName)
{
    // The NULs are added as single characters, since a literal holding one would be cut off there.
    // The last one and the string's own terminator make the double NUL that ends the list.
    std::wstring text = wide(filesName) + L" (*.csv)";
    text += L'\0';
    text += L"*.csv";
    text += L'\0';
    text += wide(windowlogic::AllFilesName) + L" (*.*)";
    text += L'\0';
    text += L"*.*";
    text += L'\0';
    return text;
}

std::wstring fileName(const std::wstring& path)
{
    return std::filesystem::path(path).filename().wstring();
}

} // namespace

void TimetableFiles::showFileError(const std::string& text)
{
    MessageBoxW(window_.window, wide(text).c_str(), wide(windowlogic::TimetableCaption).c_str(), MB_OK | MB_ICONWARNING);
}

void TimetableFiles::updateTitle()
{
    // The mark comes from the history as it is now, so this has to run after markSaved.
    std::string title = windowlogic::windowTitle(currentFile_.empty() ? std::string() : narrow(fileName(currentFile_)));
    if (window_.history->isModified())
        title += '*';
    SetWindowTextW(window_.window, wide(title).c_str());
}

bool TimetableFiles::maybeSave()
{
    // Without this an edit still open in a cell would not count as a change and could be lost
    // without a question.
    window_.record();
    if (!window_.history->isModified())
        return true;
    const std::wstring caption = wide(windowlogic::TimetableCaption);
    const std::wstring question = wide(windowlogic::UnsavedQuestion);
    // All three buttons in the window's own words: the system's Cancel would be in the
    // system's language.
    const std::wstring save = wide(windowlogic::SaveButton);
    const std::wstring dontSave = wide(windowlogic::DontSaveButton);
    const std::wstring cancel = wide(windowlogic::CancelButton);
    // The buttons point into the strings above, which must live until the dialog closes. The ids
    // are what comes back in chosen.
    const TASKDIALOG_BUTTON buttons[] = {{IDYES, save.c_str()}, {IDNO, dontSave.c_str()}, {IDCANCEL, cancel.c_str()}};
    TASKDIALOGCONFIG dialog{};
    dialog.cbSize = sizeof dialog;
    dialog.hwndParent = window_.window;
    // Cancel is a custom button here, so Escape and the close box work only with the cancellation
    // flag; they give IDCANCEL.
    dialog.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION | TDF_POSITION_RELATIVE_TO_WINDOW;
    dialog.pszWindowTitle = caption.c_str();
    dialog.pszMainIcon = TD_WARNING_ICON;
    dialog.pszContent = question.c_str();
    dialog.cButtons = 3;
    dialog.pButtons = buttons;
    dialog.nDefaultButton = IDYES;
    int chosen = IDCANCEL;
    if (FAILED(TaskDialogIndirect(&dialog, &chosen, nullptr, nullptr)))
        return false; // no question could be asked: keep the changes
    switch (chosen) {
    case IDYES:
        // A failed save, or a Save As that was cancelled, gives false, so the caller does not go
        // on and drop the changes.
        return saveClick();
    case IDNO:
        return true;
    default:
        return false;
    }
}

void TimetableFiles::openClick()
{
    if (!maybeSave())
        return;
    const std::wstring path = askPath(FileDialog::Open, windowlogic::OpenTitle, windowlogic::TimetableFilesName, {});
    if (!path.empty())
        openFile(path);
}

// Does not ask about unsaved changes: a caller that may have some calls maybeSave first, as
// openClick does.
bool TimetableFiles::openFile(const std::wstring& path)
{
    const std::string name = narrow(fileName(path));
    // Holds either an error or the timetable. The file is read in full before anything in the
    // window changes.
    const auto opened = timetablefile::openTimetableFile(std::filesystem::path(path), window_.decimalSeparator());
    if (const auto* error = std::get_if<timetablefile::FileError>(&opened)) {
        showFileError(timetablefile::describe(*error, name));
        return false;
    }
    // The replacement is itself a step in the history, so the saved mark is set after it; the
    // other way round the file just opened would show as modified.
    window_.replace(std::get<pairing::TypedTimetable>(opened));
    // Made absolute because the current folder can change later, by a file dialog for one, and
    // Save must still find the same file.
    currentFile_ = std::filesystem::absolute(std::filesystem::path(path)).wstring();
    window_.history->markSaved();
    updateTitle();
    return true;
}

bool TimetableFiles::saveClick()
{
    return currentFile_.empty() ? saveAsClick() : saveFile(currentFile_);
}

std::wstring TimetableFiles::askPath(FileDialog kind, const char* title, const char* filesName,
                                     const std::wstring& proposed)
{
    std::wstring path = proposed;
    // The dialog reads the proposed name from this buffer and writes the chosen path over it. The
    // size is in characters and includes the final NUL.
    path.resize(32768, L'\0');
    const std::wstring filters = filter(filesName);
    const std::wstring caption = wide(title);
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = window_.window;
    dialog.lpstrFilter = filters.c_str();
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = static_cast<DWORD>(path.size());
    dialog.lpstrTitle = caption.c_str();
    dialog.Flags = OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER;
    if (kind == FileDialog::Open) {
        dialog.Flags |= OFN_FILEMUSTEXIST;
    } else {
        // The dialog itself asks before an existing file is chosen, so the saving code does not
        // ask again.
        dialog.Flags |= OFN_OVERWRITEPROMPT;
        // Added when no extension is typed: flights becomes flights.csv.
        dialog.lpstrDefExt = L"csv";
    }
    // Both functions have the same signature, so one type serves for either name.
    const auto ask = systemFunction<decltype(GetOpenFileNameW)>(
        L"comdlg32.dll", kind == FileDialog::Open ? "GetOpenFileNameW" : "GetSaveFileNameW");
    // Zero means cancelled or failed; both are treated as no choice.
    if (!ask || !ask(&dialog))
        return {};
    // Goes through the C string to cut the result at the first NUL; the buffer itself would be
    // returned at its full length.
    return path.c_str();
}

bool TimetableFiles::saveAsClick()
{
    // For a timetable with a file the whole path is proposed, folder included.
    const std::wstring proposed = currentFile_.empty() ? wide(windowlogic::NewTimetableName) : currentFile_;
    const std::wstring path = askPath(FileDialog::Save, windowlogic::SaveTitle, windowlogic::TimetableFilesName, proposed);
    return !path.empty() && saveFile(path);
}

bool TimetableFiles::saveFile(const std::wstring& path)
{
    window_.record(); // whatever was typed and not yet committed
    const pairing::TypedTimetable typed = window_.history->recorded();
    // On failure the old path and the modified mark stay, so the changes still count as unsaved.
    if (!saveWhole(path, timetablefile::writeTimetable(typed, window_.decimalSeparator())))
        return false;
    currentFile_ = std::filesystem::absolute(std::filesystem::path(path)).wstring();
    window_.history->markSaved();
    updateTitle();
    return true;
}

// Leaves the current path and the saved mark alone: exported results are not the timetable, and a
// later Save must not write over them.
void TimetableFiles::exportResultsClick()
{
    const std::optional<std::string> csv = window_.resultsCsv();
    if (!csv)
        return;
    // For C:\data\may.csv the stem is may, and the proposed file lies in C:\data. With no file
    // yet, only a bare name is proposed.
    const std::string stem =
        currentFile_.empty() ? std::string() : narrow(std::filesystem::path(currentFile_).stem().wstring());
    std::wstring proposed = wide(windowlogic::resultsFileName(stem));
    if (!currentFile_.empty())
        proposed = (std::filesystem::path(currentFile_).parent_path() / proposed).wstring();
    const std::wstring path = askPath(FileDialog::Save, windowlogic::ExportTitle, windowlogic::ResultsFilesName, proposed);
    if (!path.empty())
        saveWhole(path, *csv);
}

bool TimetableFiles::saveWhole(const std::wstring& path, const std::string& bytes)
{
    // A read-only file is not replaced, as Windows programs refuse it; the attribute itself is
    // asked, for a write may succeed anyway (an administrator's, or Wine's as root).
    if (const DWORD attributes = GetFileAttributesW(path.c_str());
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        // Only an existing file gets here, hence the true. A missing one gives
        // INVALID_FILE_ATTRIBUTES, which has every bit set and would look read-only without the
        // first test.
        showFileError(windowlogic::saveFailedText(narrow(fileName(path)), windowlogic::ReadOnlyReason, true));
        return false;
    }
    std::error_code ignored;
    // Asked before writing, so that the message can tell whether there was an old file. The error
    // code keeps a failed check from throwing; it then counts as no file.
    const bool hadFile = std::filesystem::exists(std::filesystem::path(path), ignored);
    const auto fault = timetablefile::saveWhole(std::filesystem::path(path), bytes);
    if (!fault)
        return true;
    showFileError(windowlogic::saveFailedText(narrow(fileName(path)), fault->what, hadFile));
    return false;
}

} // namespace win32
