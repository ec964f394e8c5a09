#pragma once

// Files on the local disk, read and saved so that nothing is lost and every fault is told in the
// user's words: a timetable file is read only when it is a regular file (never waiting on a
// named pipe), and a save replaces the old file only once the new one is whole on the disk.

#include "TimetableFile.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace timetablefile {

// The bytes of the regular file at `path`, at most `limit` + 1 of them, so that a larger file
// shows as one. Anything else (a folder, a named pipe, a device, an empty file, a missing or
// unreadable one) is refused with its kind and the reason in Russian; a named pipe is refused
// without waiting for a writer. O(size read).
std::variant<std::string, FileError> readFileBytes(const std::filesystem::path& path, std::size_t limit);

// The timetable in the file at `path`, read with readFileBytes() (at most MaxFileBytes) and
// readTimetable() with the cells' `decimalSeparator`; or why it cannot be opened, running out
// of memory among the reasons. What both windows' Open does. O(size of the file).
std::variant<pairing::TypedTimetable, FileError> openTimetableFile(const std::filesystem::path& path,
                                                                   std::string_view decimalSeparator);

// Writes part of `size` bytes at `data` to the open file `fd`, as POSIX write() does: the number
// of bytes written, or -1 with errno set. A save's writes go through one, so tests can make them
// fail.
using WriteChunk = std::function<long(int fd, const char* data, std::size_t size)>;

// How a NewFile holds its bytes until commit().
enum class Staging {
    // An unnamed file in the target's folder (Linux's O_TMPFILE) where the file system has
    // them, else a named one: an unnamed file leaves nothing behind even when the process is
    // killed.
    UnnamedWherePossible,
    // Always a named file beside the target (what file systems without unnamed files get).
    Named,
};

// A file being written in place of `path`, whole or not at all: the bytes go to a new file in
// the same folder, which commit() syncs to the disk and only then renames over `path`, carrying
// its mode (whatever the umask), owner, group and extended attributes (a new file gets the usual
// ones). Where the new file cannot carry them all, or `path` has another hard link, commit()
// writes the bytes over `path` in place instead, its old text copied beside it and synced first,
// and put back if the new text cannot be written whole. A symbolic link is followed, a dangling
// one too, so the file it names is replaced or created; links that go round are refused. Until
// commit() succeeds, `path` is left as it was; a file never committed is removed, and a named one
// is listed for removePendingTemporaries() meanwhile. Where /proc is not mounted, the unnamed
// file's bytes are copied into a named one at commit().
// When `path` exists and is neither a regular file nor a folder (a device such as /dev/null, a
// named pipe, a socket; on Windows a device name such as NUL or CON), there is nothing to
// replace: the bytes are written to it directly, and its write errors are still returned. A
// folder is refused, and on Windows so is a name ending in a dot or a space, which Windows would
// save under another name. For output whose length is not known beforehand.
class NewFile {
public:
    // Opens the new file beside `path` (or `path` itself when it is a device or a pipe, which
    // may wait for a reader as any writer does), or says why it cannot (kind NotFound, Folder
    // or WriteFailed). `write` defaults to the system's write().
    static std::variant<NewFile, FileError> create(const std::filesystem::path& path, WriteChunk write = {},
                                                   Staging staging = Staging::UnnamedWherePossible);
    NewFile(NewFile&& other) noexcept;
    NewFile& operator=(NewFile&&) = delete;
    ~NewFile();

    // Appends `bytes`; a failed write fails this and every later call. O(size of bytes).
    std::optional<FileError> write(std::string_view bytes);
    // Syncs, closes and renames the file over `path` (a device or pipe is only closed). The
    // first fault is returned, and then nothing has changed at `path`.
    std::optional<FileError> commit();

    // Whether the bytes go straight to `path`, a device or a pipe, rather than to a new file.
    bool direct() const { return temporary_.empty() && !unnamed_; }

private:
    NewFile(std::filesystem::path target, std::filesystem::path temporary, int fd, WriteChunk write, bool unnamed);
    std::optional<FileError> fail(int error);
    // Gives the unnamed file a name beside the target, to be renamed over it.
    std::optional<FileError> nameUnnamed();

    std::filesystem::path target_;
    std::filesystem::path temporary_; // empty while unnamed, and for a device or pipe
    int fd_ = -1;
    WriteChunk write_;
    std::optional<FileError> fault_;
    bool committed_ = false;
    bool unnamed_ = false;
};

// Removes every named file a NewFile has open and not yet committed, closing it first (Windows
// deletes no open file): its descriptor then names the null device, so the NewFile's later
// writes go nowhere. Safe to call from a signal handler or a console control handler (it only
// calls open(), dup2(), close() and unlink()), so that a program interrupted by a signal or
// Ctrl+C leaves none of them behind. O(number of files open).
void removePendingTemporaries() noexcept;

// Saves `bytes` as the file `path`, whole or not at all, as NewFile does: they are written to a new file in the
// same folder, synced to the disk, and only then renamed over `path` (or written over it in
// place), keeping what it carries. Every failed write, sync, close or rename fails the save:
// the new file is removed and `path` is left as it was. Returns the fault (kind WriteFailed or
// NotFound, reason in Russian), or nothing on success. A symbolic link is followed, so the file
// it points to is replaced. `write` defaults to the system's write(). O(size of bytes).
std::optional<FileError> saveWhole(const std::filesystem::path& path, std::string_view bytes,
                                   const WriteChunk& write = {});

// The path named by UTF-8 `text`, such as a command-line argument: on Windows carried as UTF-16
// whatever the code page, elsewhere the bytes as they are. O(length).
std::filesystem::path utf8Path(std::string_view text);

// What a system error number means, in Russian, for a message such as "Не удалось сохранить
// «x»: на диске нет места". Numbers it does not know are named by number.
std::string systemErrorText(int error);

} // namespace timetablefile
