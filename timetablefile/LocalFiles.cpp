#include "LocalFiles.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cwctype>
#include <fcntl.h>
#include <new>
#include <random>
#include <sys/stat.h>
#include <sys/types.h>
#include <system_error>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <sys/xattr.h>
#include <unistd.h>
#endif

namespace timetablefile {
namespace {

#ifdef _WIN32
constexpr int ReadFlags = O_RDONLY | O_BINARY;
constexpr int CreateFlags = O_WRONLY | O_CREAT | O_EXCL | O_BINARY;
// A Windows error as the errno value whose text says the same.
int errnoOf(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ENOENT;
    case ERROR_SHARING_VIOLATION: // another program holds the file open and shares it with no one
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
        return EBUSY;
    case ERROR_ACCESS_DENIED:
        return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    default:
        return EIO;
    }
}

// The C runtime tells a file held by another program as EACCES, like a missing permission; the
// system's own error tells them apart.
int openPath(const std::filesystem::path& path, int flags, int mode = 0)
{
    const int fd = _wopen(path.c_str(), flags, mode);
    if (fd < 0 && errno == EACCES && errnoOf(static_cast<DWORD>(_doserrno)) == EBUSY)
        errno = EBUSY;
    return fd;
}

// The file's data through the system's cache onto the disk, before it replaces the old one.
int syncFile(int fd)
{
    if (FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(fd))))
        return 0;
    errno = errnoOf(GetLastError());
    return -1;
}

// Whether another program holds `path` open and does not share its deletion, which keeps it from
// being replaced; opening it for deletion tells that apart from a missing permission.
bool heldByAnotherProgram(const std::filesystem::path& path)
{
    const HANDLE probe = CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (probe == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_SHARING_VIOLATION;
    CloseHandle(probe);
    return false;
}

// Puts the whole new file in the old one's place: ReplaceFileW keeps the old file's attributes
// and security; where it cannot be used (no old file, another file system), MoveFileExW replaces
// it and returns only once the move is on the disk. Returns an errno value, or 0.
int replaceWith(const std::filesystem::path& temporary, const std::filesystem::path& target)
{
    // Wine's ReplaceFileW refuses relative names (ERROR_DIRECTORY); Windows takes both.
    std::error_code failed;
    std::filesystem::path replaced = std::filesystem::absolute(target, failed);
    if (failed)
        replaced = target;
    if (ReplaceFileW(replaced.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
        return 0;
    if (MoveFileExW(temporary.c_str(), replaced.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return 0;
    const DWORD error = GetLastError();
    return heldByAnotherProgram(replaced) ? EBUSY : errnoOf(error);
}

// Windows drops a trailing dot or space from a file's name, so "e.json." would replace "e.json".
bool endsInDroppedCharacter(const std::filesystem::path& path)
{
    const std::wstring name = path.filename().wstring();
    return !name.empty() && name != L"." && name != L".." && (name.back() == L'.' || name.back() == L' ');
}
#else
// Without O_NONBLOCK, opening a named pipe would wait for a writer that may never come.
constexpr int ReadFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
// Read as well as written: a save that goes in place copies the new file's bytes out of it.
constexpr int CreateFlags = O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC;
int openPath(const std::filesystem::path& path, int flags, int mode = 0) { return ::open(path.c_str(), flags, mode); }
int syncFile(int fd) { return ::fsync(fd); }
#endif

long systemWrite(int fd, const char* data, std::size_t size)
{
#ifdef _WIN32
    return _write(fd, data, static_cast<unsigned>(std::min<std::size_t>(size, 1U << 30)));
#else
    return static_cast<long>(::write(fd, data, size));
#endif
}

FileError::Kind kindOf(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return FileError::NotFound;
    case EISDIR:
        return FileError::Folder;
    case ENOMEM:
        return FileError::OutOfMemory;
    default:
        return FileError::Unreadable;
    }
}

// Closes `fd` when the scope ends.
struct OpenFile {
    int fd = -1;
    ~OpenFile()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// The mode a new file gets: what its old file had, else read and write for all less the umask.
int newFileMode(const std::filesystem::path& path)
{
    struct stat old {};
#ifdef _WIN32
    (void)path;
    (void)old;
    return _S_IREAD | _S_IWRITE;
#else
    if (::stat(path.c_str(), &old) == 0)
        return static_cast<int>(old.st_mode & 07777);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<int>(0666 & ~mask);
#endif
}

} // namespace

std::string systemErrorText(int error)
{
    switch (error) {
    case ENOENT:
        return "файл или папка не найдены";
    case ENOTDIR:
        return "часть пути — не папка";
    case EISDIR:
        return "это папка, а не файл";
    case EACCES:
    case EPERM:
        return "нет прав доступа";
    case EBUSY:
        return "файл занят другой программой";
    case ENOSPC:
        return "на диске нет места";
#ifdef EDQUOT
    case EDQUOT:
        return "исчерпана дисковая квота";
#endif
    case EROFS:
        return "диск доступен только для чтения";
    case EFBIG:
        return "файл слишком велик для этого диска";
    case EIO:
        return "ошибка ввода-вывода на диске";
    case ENAMETOOLONG:
        return "слишком длинное имя файла";
#ifdef ELOOP
    case ELOOP:
        return "символические ссылки в пути идут по кругу";
#endif
    case EXDEV:
        return "файл нельзя заменить через границу устройств: он смонтирован отдельно от своей папки";
    case EMFILE:
    case ENFILE:
        return "открыто слишком много файлов";
    case ENOMEM:
        return "недостаточно памяти";
    case EBADF:
        return "поток закрыт";
    case EPIPE:
        return "читающая сторона канала закрыта";
    case EINVAL:
        return "недопустимая операция для этого файла";
    default:
        return "системная ошибка № " + std::to_string(error);
    }
}

std::filesystem::path utf8Path(std::string_view text)
{
#ifdef _WIN32
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
#else
    return std::filesystem::path(text);
#endif
}

std::variant<std::string, FileError> readFileBytes(const std::filesystem::path& path, std::size_t limit)
{
    OpenFile file{openPath(path, ReadFlags)};
    if (file.fd < 0) {
        const int error = errno;
        std::error_code ignored;
        if (std::filesystem::is_directory(path, ignored)) // Windows will not open one at all
            return FileError{0, "это папка, а не файл", FileError::Folder};
        return FileError{0, error == ENOENT ? "файл не найден" : systemErrorText(error), kindOf(error)};
    }
    struct stat status {};
    if (::fstat(file.fd, &status) != 0)
        return FileError{0, systemErrorText(errno), FileError::Unreadable};
    if (S_ISDIR(status.st_mode))
        return FileError{0, "это папка, а не файл", FileError::Folder};
    if (!S_ISREG(status.st_mode))
        return FileError{0, "это не обычный файл, а канал или устройство", FileError::NotRegular};
    if (status.st_size == 0)
        return FileError{0, "файл пуст", FileError::Empty};
#ifndef _WIN32
    ::fcntl(file.fd, F_SETFL, ::fcntl(file.fd, F_GETFL) & ~O_NONBLOCK);
#endif
    std::string bytes;
    bytes.resize(std::min<std::size_t>(static_cast<std::size_t>(status.st_size), limit) + 1);
    std::size_t have = 0;
    while (have < bytes.size()) {
#ifdef _WIN32
        const long got = _read(file.fd, bytes.data() + have, static_cast<unsigned>(bytes.size() - have));
#else
        const long got = static_cast<long>(::read(file.fd, bytes.data() + have, bytes.size() - have));
#endif
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return FileError{0, systemErrorText(errno), kindOf(errno)};
        if (got == 0)
            break;
        have += static_cast<std::size_t>(got);
        // A file that grew since fstat: read on, up to the one byte that shows it is too large.
        if (have == bytes.size() && bytes.size() <= limit)
            bytes.resize(std::min(bytes.size() * 2, limit + 1));
    }
    bytes.resize(have);
    if (bytes.empty())
        return FileError{0, "файл пуст", FileError::Empty};
    return bytes;
}

namespace {

FileError writeFault(int error)
{
    return FileError{0, systemErrorText(error),
                     error == ENOENT || error == ENOTDIR ? FileError::NotFound : FileError::WriteFailed};
}

// The named temporaries open now, for removePendingTemporaries() to remove from a signal
// handler: fixed slots of plain characters, since a handler may not allocate or lock.
using PathChar = std::filesystem::path::value_type;
constexpr std::size_t PendingSlots = 16;
constexpr std::size_t PendingPathLength = 4096;
enum SlotState : int { Free, Claimed, Ready };
struct PendingSlot {
    std::atomic<int> state{Free};
    std::atomic<int> fd{-1}; // the file's descriptor while it is open: Windows deletes no open file
    PathChar path[PendingPathLength];
};
PendingSlot pendingSlots[PendingSlots];

// Lists `temporary`, open as `fd`, as pending; a path too long for a slot, or a seventeenth
// file, is not listed (it is still removed in every way but by a signal).
void listPending(const std::filesystem::path& temporary, int fd)
{
    const auto& name = temporary.native();
    if (name.size() >= PendingPathLength)
        return;
    for (PendingSlot& slot : pendingSlots) {
        int expected = Free;
        if (slot.state.compare_exchange_strong(expected, Claimed)) {
            std::copy(name.begin(), name.end(), slot.path);
            slot.path[name.size()] = PathChar{};
            slot.fd.store(fd);
            slot.state.store(Ready);
            return;
        }
    }
}

// Takes `temporary`'s descriptor out of its slot, before its owner closes it, so that
// removePendingTemporaries() never closes a number the system has given to another file.
void forgetPendingDescriptor(const std::filesystem::path& temporary)
{
    for (PendingSlot& slot : pendingSlots)
        if (slot.state.load() == Ready && temporary.native() == slot.path) {
            slot.fd.store(-1);
            return;
        }
}

void unlistPending(const std::filesystem::path& temporary)
{
    for (PendingSlot& slot : pendingSlots)
        if (slot.state.load() == Ready && temporary.native() == slot.path) {
            slot.state.store(Free);
            return;
        }
}

int removePath(const PathChar* path)
{
#ifdef _WIN32
    return ::_wunlink(path);
#else
    return ::unlink(path);
#endif
}

#ifdef _WIN32
// Names Windows takes for a device in any folder and with any extension, such as NUL or COM1.txt.
bool isWindowsDeviceName(const std::filesystem::path& path)
{
    std::wstring stem = path.filename().wstring();
    stem = stem.substr(0, stem.find(L'.'));
    while (!stem.empty() && (stem.back() == L' '))
        stem.pop_back();
    for (wchar_t& c : stem)
        c = static_cast<wchar_t>(std::towupper(c));
    for (const wchar_t* device : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"})
        if (stem == device)
            return true;
    return stem.size() == 4 && (stem.compare(0, 3, L"COM") == 0 || stem.compare(0, 3, L"LPT") == 0) &&
           stem[3] >= L'1' && stem[3] <= L'9';
}
#endif

// Whether `target` exists and is something to write to in place: a device, a pipe, a socket.
bool writtenInPlace(const std::filesystem::path& target)
{
#ifdef _WIN32
    return isWindowsDeviceName(target);
#else
    struct stat status {};
    return ::stat(target.c_str(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
#endif
}

std::filesystem::path temporaryNameFor(const std::filesystem::path& target, std::random_device& random,
                                       const char* suffix = ".tmp-")
{
    std::filesystem::path temporary = target;
    temporary += suffix + std::to_string(random() % 1000000000U);
    return temporary;
}

#ifndef _WIN32
// `path` with the symbolic links of its last part followed, a dangling one too (to the file it
// names, which the save then creates), as editors follow them; or ELOOP when they go round.
std::variant<std::filesystem::path, int> followLinks(std::filesystem::path path)
{
    for (int hops = 0; hops <= 40; ++hops) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return path;
        std::error_code error;
        const std::filesystem::path to = std::filesystem::read_symlink(path, error);
        if (error)
            return error.value();
        path = to.is_absolute() ? to : path.parent_path() / to;
    }
    return ELOOP;
}

// Syncs the folder holding `path`, so that a rename or a removal in it reaches the disk.
void syncFolderOf(const std::filesystem::path& path)
{
    if (const int folder = openPath(path.parent_path().empty() ? "." : path.parent_path(), O_RDONLY | O_CLOEXEC);
        folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

// Copies every byte of the file `from`, read from its start, to `to` at its current offset
// through `write`. Returns an errno value, or 0. O(size of the file).
int copyBytes(int from, int to, const WriteChunk& write)
{
    std::vector<char> buffer(std::size_t{1} << 16);
    for (off_t at = 0;;) {
        const ssize_t got = ::pread(from, buffer.data(), buffer.size(), at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got < 0 ? errno : 0;
        at += got;
        for (ssize_t done = 0; done < got;) {
            const long written = write(to, buffer.data() + done, static_cast<std::size_t>(got - done));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return written == 0 ? ENOSPC : errno;
            done += written;
        }
    }
}

// The names of the extended attributes that `list` gives (listxattr() of a path, flistxattr() of
// an open file), or nothing when they cannot be read. A file system without them has none.
template <class List>
std::optional<std::vector<std::string>> attributeNames(List list)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        const ssize_t size = list(nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP ? std::optional(std::vector<std::string>{}) : std::nullopt;
        std::string names(static_cast<std::size_t>(size), '\0');
        const ssize_t got = list(names.data(), names.size());
        if (got < 0 && errno == ERANGE)
            continue; // more were set meanwhile
        if (got < 0)
            return std::nullopt;
        names.resize(static_cast<std::size_t>(got));
        std::vector<std::string> parted;
        for (std::size_t at = 0; at < names.size();) {
            const std::size_t end = std::min(names.find('\0', at), names.size());
            parted.push_back(names.substr(at, end - at));
            at = end + 1;
        }
        return parted;
    }
    return std::nullopt;
}

// Gives the new file `fd` the owner, group, extended attributes (ACLs among them) and mode of
// the old file `old` (whose status is `status`): whether it now carries all of them, so that a
// rename over the old file loses nothing. The owner changes only with a privilege, the group
// only to one of the user's own; the umask does not narrow the mode.
bool carriesOver(int fd, const std::filesystem::path& old, const struct stat& status)
{
    struct stat now {};
    if (::fstat(fd, &now) != 0)
        return false;
    if ((now.st_uid != status.st_uid || now.st_gid != status.st_gid) && ::fchown(fd, status.st_uid, status.st_gid) != 0)
        return false;
    const auto oldNames = attributeNames([&](char* names, std::size_t size) { return ::listxattr(old.c_str(), names, size); });
    const auto newNames = attributeNames([&](char* names, std::size_t size) { return ::flistxattr(fd, names, size); });
    if (!oldNames || !newNames)
        return false;
    for (const std::string& name : *newNames) // such as an ACL inherited from the folder
        if (std::find(oldNames->begin(), oldNames->end(), name) == oldNames->end() && ::fremovexattr(fd, name.c_str()) != 0)
            return false;
    for (const std::string& name : *oldNames) {
        const ssize_t size = ::getxattr(old.c_str(), name.c_str(), nullptr, 0);
        std::string value(static_cast<std::size_t>(std::max<ssize_t>(size, 0)), '\0');
        if (size < 0 || ::getxattr(old.c_str(), name.c_str(), value.data(), value.size()) != size)
            return false;
        // One the new file has already (a security label the system gives both) needs no privilege.
        std::string has(value.size(), '\0');
        if (::fgetxattr(fd, name.c_str(), has.data(), has.size()) == size && has == value)
            continue;
        if (::fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) != 0)
            return false;
    }
    // Last, as a change of owner clears the set-user and set-group bits.
    return ::fchmod(fd, status.st_mode & 07777) == 0;
}

// Writes the bytes of the whole new file `staged` over `target` in place, so that every hard
// link to it, its owner, group, mode and extended attributes stay. The old text is first copied
// beside it and synced; if the new text cannot be written whole and synced, the old one is put
// back, and only when that fails too is the copy left, named in the fault. The copy is not
// listed for removePendingTemporaries(): a signal meanwhile leaves the old text to recover.
std::optional<FileError> writeInPlace(int staged, const std::filesystem::path& target, const WriteChunk& write)
{
    OpenFile old{openPath(target, O_RDONLY | O_CLOEXEC)};
    if (old.fd < 0)
        return writeFault(errno);
    std::random_device random;
    std::filesystem::path backup;
    OpenFile copy;
    for (int attempt = 0; copy.fd < 0; ++attempt) {
        backup = temporaryNameFor(target, random, ".old-");
        copy.fd = openPath(backup, CreateFlags, 0600);
        if (copy.fd < 0 && (errno != EEXIST || attempt == 100))
            return writeFault(errno);
    }
    const auto dropCopy = [&](int error) -> std::optional<FileError> {
        ::close(std::exchange(copy.fd, -1));
        ::unlink(backup.c_str());
        syncFolderOf(target);
        if (error == 0)
            return std::nullopt;
        return writeFault(error);
    };
    if (const int error = copyBytes(old.fd, copy.fd, write))
        return dropCopy(error);
    struct stat copied {};
    if (syncFile(copy.fd) != 0 || ::fstat(copy.fd, &copied) != 0)
        return dropCopy(errno);
    syncFolderOf(target);

    OpenFile into{openPath(target, O_WRONLY | O_CLOEXEC)};
    if (into.fd < 0)
        return dropCopy(errno);
    int error = copyBytes(staged, into.fd, write);
    if (error == 0) {
        const off_t size = ::lseek(into.fd, 0, SEEK_CUR);
        if (size < 0 || ::ftruncate(into.fd, size) != 0 || syncFile(into.fd) != 0)
            error = errno;
    }
    if (error == 0)
        return dropCopy(0);
    // The old text back over the part written; those blocks are the file's already.
    if (::lseek(into.fd, 0, SEEK_SET) == 0 && copyBytes(copy.fd, into.fd, WriteChunk(systemWrite)) == 0 &&
        ::ftruncate(into.fd, copied.st_size) == 0 && syncFile(into.fd) == 0)
        return dropCopy(error);
    FileError fault = writeFault(error);
    fault.what += "; прежний текст файла сохранён в «" + backup.string() + "»";
    return fault;
}
#endif

} // namespace

void removePendingTemporaries() noexcept
{
    for (PendingSlot& slot : pendingSlots)
        if (slot.state.load() == Ready) {
            // The descriptor is pointed at the null device, which closes the file (Windows
            // deletes no open file) while the writes still under way go nowhere, never into
            // another file given the same number.
            if (const int fd = slot.fd.exchange(-1); fd >= 0) {
#ifdef _WIN32
                const int nowhere = ::_wopen(L"NUL", O_WRONLY | O_BINARY);
#else
                const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
#endif
                if (nowhere >= 0) {
                    ::dup2(nowhere, fd);
                    ::close(nowhere);
                } else {
                    ::close(fd);
                }
            }
            removePath(slot.path);
        }
}

std::variant<NewFile, FileError> NewFile::create(const std::filesystem::path& path, WriteChunk write, Staging staging)
{
    std::error_code ignored;
    WriteChunk writer = write ? std::move(write) : WriteChunk(systemWrite);

    // A device or a pipe cannot be replaced by a file: what is written goes to it. Opened by the
    // name given, links and all: /dev/stdout leads through /proc/self/fd/1 to a pipe whose
    // resolved name ("pipe:[N]") is no path.
    if (writtenInPlace(path)) {
#ifdef _WIN32
        const int fd = openPath(path, O_WRONLY | O_BINARY);
#else
        const int fd = openPath(path, O_WRONLY | O_CLOEXEC | O_NOCTTY);
#endif
        if (fd < 0)
            return writeFault(errno);
        return NewFile(path, {}, fd, std::move(writer), false);
    }
#ifdef _WIN32
    std::filesystem::path target =
        std::filesystem::is_symlink(path, ignored) ? std::filesystem::weakly_canonical(path, ignored) : path;
#else
    auto followed = followLinks(path);
    if (const int* error = std::get_if<int>(&followed))
        return writeFault(*error);
    std::filesystem::path target = std::move(std::get<std::filesystem::path>(followed));
#endif
    if (std::filesystem::is_directory(target, ignored))
        return FileError{0, "это папка, а не файл", FileError::Folder};
#ifdef _WIN32
    if (endsInDroppedCharacter(target))
        return FileError{0, "Windows отбрасывает точку или пробел в конце имени, и файл получил бы другое имя",
                         FileError::WriteFailed};
#endif

#if defined(O_TMPFILE) && !defined(_WIN32)
    // An unnamed file in the target's folder, given a name only when it is whole. File systems
    // without unnamed files refuse it, and then a named one serves.
    if (staging == Staging::UnnamedWherePossible) {
        const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
        const int fd = openPath(folder, O_TMPFILE | O_RDWR | O_CLOEXEC, newFileMode(target));
        if (fd >= 0)
            return NewFile(std::move(target), {}, fd, std::move(writer), true);
    }
#else
    (void)staging;
#endif

    // A new name beside the target, so the final rename stays within one file system.
    std::random_device random;
    for (int attempt = 0;; ++attempt) {
        std::filesystem::path temporary = temporaryNameFor(target, random);
        const int fd = openPath(temporary, CreateFlags, newFileMode(target));
        if (fd >= 0) {
            listPending(temporary, fd);
            return NewFile(std::move(target), std::move(temporary), fd, std::move(writer), false);
        }
#ifndef _WIN32
        if (errno == EACCES || errno == EPERM) { // the file may be writable, its folder is not
            std::error_code unknown;
            const std::filesystem::path folder = std::filesystem::absolute(target, unknown).parent_path();
            return FileError{0, "нет прав на запись в папку «" + folder.string() + "»", FileError::WriteFailed};
        }
#endif
        if (errno != EEXIST || attempt == 100)
            return writeFault(errno);
    }
}

NewFile::NewFile(std::filesystem::path target, std::filesystem::path temporary, int fd, WriteChunk write, bool unnamed)
    : target_(std::move(target)), temporary_(std::move(temporary)), fd_(fd), write_(std::move(write)), unnamed_(unnamed)
{
}

NewFile::NewFile(NewFile&& other) noexcept
    : target_(std::move(other.target_)), temporary_(std::move(other.temporary_)), fd_(std::exchange(other.fd_, -1)),
      write_(std::move(other.write_)), fault_(std::move(other.fault_)), committed_(std::exchange(other.committed_, true)),
      unnamed_(other.unnamed_)
{
}

NewFile::~NewFile()
{
    if (fd_ >= 0) {
        forgetPendingDescriptor(temporary_);
        ::close(fd_);
    }
    if (!committed_ && !temporary_.empty()) {
        unlistPending(temporary_);
        std::error_code ignored;
        std::filesystem::remove(temporary_, ignored);
    }
}

std::optional<FileError> NewFile::fail(int error)
{
    if (!fault_)
        fault_ = writeFault(error);
    return fault_;
}

std::optional<FileError> NewFile::write(std::string_view bytes)
{
    if (fault_)
        return fault_;
    for (std::size_t done = 0; done < bytes.size();) {
        const long written = write_(fd_, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return fail(written == 0 ? ENOSPC : errno);
        done += static_cast<std::size_t>(written);
    }
    return std::nullopt;
}

std::optional<FileError> NewFile::nameUnnamed()
{
#if defined(O_TMPFILE) && !defined(_WIN32)
    // The file's entry in /proc names it for linkat(); AT_EMPTY_PATH would need a privilege.
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    std::random_device random;
    for (int attempt = 0;; ++attempt) {
        std::filesystem::path temporary = temporaryNameFor(target_, random);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            listPending(temporary, fd_);
            temporary_ = std::move(temporary);
            unnamed_ = false;
            return std::nullopt;
        }
        if (errno != EEXIST)
            break;
        if (attempt == 100)
            return fail(errno);
    }
    // No /proc to link through (some containers and chroots): the bytes go to a named file.
    for (int attempt = 0;; ++attempt) {
        std::filesystem::path temporary = temporaryNameFor(target_, random);
        const int fd = openPath(temporary, CreateFlags, newFileMode(target_));
        if (fd < 0) {
            if (errno != EEXIST || attempt == 100)
                return fail(errno);
            continue;
        }
        listPending(temporary, fd);
        int error = copyBytes(fd_, fd, write_);
        if (error == 0 && syncFile(fd) != 0)
            error = errno;
        if (error != 0) {
            forgetPendingDescriptor(temporary);
            ::close(fd);
            ::unlink(temporary.c_str());
            unlistPending(temporary);
            return fail(error);
        }
        ::close(std::exchange(fd_, fd));
        temporary_ = std::move(temporary);
        unnamed_ = false;
        return std::nullopt;
    }
#else
    return fail(EINVAL);
#endif
}

std::optional<FileError> NewFile::commit()
{
    if (fault_)
        return fault_;
    if (direct()) {
        // A device or a pipe has nothing to sync or rename; its close may still report a fault.
        const int closing = std::exchange(fd_, -1);
        if (::close(closing) != 0)
            return fail(errno);
        committed_ = true;
        return std::nullopt;
    }
    if (syncFile(fd_) != 0)
        return fail(errno);
    if (unnamed_)
        if (auto fault = nameUnnamed())
            return fault;
#ifndef _WIN32
    // A rename would cut the old file's other hard links, or lose what the new file cannot carry
    // (another user's ownership, an attribute): then the old file is written in place.
    struct stat old {};
    if (::stat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode) &&
        (old.st_nlink > 1 || !carriesOver(fd_, target_, old))) {
        if (auto fault = writeInPlace(fd_, target_, write_)) {
            fault_ = fault;
            return fault_;
        }
        forgetPendingDescriptor(temporary_);
        ::close(std::exchange(fd_, -1));
        unlistPending(temporary_);
        std::error_code ignored;
        std::filesystem::remove(temporary_, ignored);
        committed_ = true;
        return std::nullopt;
    }
#endif
    forgetPendingDescriptor(temporary_);
    const int closing = std::exchange(fd_, -1);
    if (::close(closing) != 0)
        return fail(errno);
#ifdef _WIN32
    if (const int error = replaceWith(temporary_, target_))
        return fail(error);
#else
    std::error_code renamed;
    std::filesystem::rename(temporary_, target_, renamed);
    // A file mounted over the name (a bind mount) cannot be renamed over: Linux says EBUSY or EXDEV.
    if (renamed)
        return fail(renamed.value() == EBUSY ? EXDEV : renamed.value());
#endif
    unlistPending(temporary_);
    committed_ = true;
#ifndef _WIN32
    syncFolderOf(target_); // the rename itself reaches the disk with its folder
#endif
    return std::nullopt;
}

std::variant<pairing::TypedTimetable, FileError> openTimetableFile(const std::filesystem::path& path,
                                                                   std::string_view decimalSeparator)
{
    try {
        // A file over the limit is refused by its size alone; reading one byte more shows it.
        auto bytes = readFileBytes(path, MaxFileBytes);
        if (const auto* error = std::get_if<FileError>(&bytes))
            return *error;
        return readTimetable(std::get<std::string>(bytes), decimalSeparator);
    } catch (const std::bad_alloc&) {
        return FileError{0, "недостаточно памяти", FileError::OutOfMemory};
    }
}

std::optional<FileError> saveWhole(const std::filesystem::path& path, std::string_view bytes, const WriteChunk& write)
{
    auto created = NewFile::create(path, write);
    if (auto* fault = std::get_if<FileError>(&created))
        return *fault;
    NewFile& file = std::get<NewFile>(created);
    if (auto fault = file.write(bytes))
        return fault;
    return file.commit();
}

} // namespace timetablefile
