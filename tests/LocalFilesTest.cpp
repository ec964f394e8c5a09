#include "timetablefile/LocalFiles.h"

#include "FullDisk.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <iterator>
#include <iostream>
#include <sstream>
#include <thread>

using namespace timetablefile;
namespace fs = std::filesystem;

namespace {

class LocalFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() / ("mexico-files-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    static std::string contents(const fs::path& path)
    {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    static void write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
    std::size_t entries() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder_), {})); }

    fs::path folder_;
};

// What `work` returns, run in a child process once `prepare` has made it ready there (returning
// an empty text, or why it could not: then the answer is that reason after "!").
std::string inChild(const std::function<std::string()>& prepare, const std::function<std::string()>& work)
{
    int pipe[2];
    if (::pipe(pipe) != 0)
        return "!no pipe";
    std::cout.flush();
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        const std::string refused = prepare();
        const std::string answer = refused.empty() ? work() : "!" + refused;
        (void)!::write(pipe[1], answer.data(), answer.size());
        ::_exit(0);
    }
    ::close(pipe[1]);
    std::string answer;
    char buffer[512];
    for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, static_cast<std::size_t>(got));
    ::close(pipe[0]);
    ::waitpid(child, nullptr, 0);
    return answer;
}

// The fault of a save as the user reads it, or "saved".
std::string savedOrWhy(const fs::path& path, const std::string& bytes)
{
    const auto fault = saveWhole(path, bytes);
    return fault ? fault->what : "saved";
}

// Under a umask that would narrow it, the old file's mode is kept whole.
TEST_F(LocalFiles, SaveReplacesTheFileWholeKeepingItsPermissions)
{
    const fs::path path = folder_ / "t.csv";
    const mode_t umask = ::umask(022);
    for (const mode_t mode : {0640, 0664, 0666}) {
        SCOPED_TRACE(mode);
        write(path, "old");
        ::chmod(path.c_str(), mode);
        ASSERT_FALSE(saveWhole(path, "new contents"));
        EXPECT_EQ(contents(path), "new contents");
        EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms(mode));
        EXPECT_EQ(entries(), 1u); // no temporary file left beside it
    }
    ::umask(umask);

    // Through a symbolic link, the file it points to is replaced and the link kept.
    const fs::path link = folder_ / "link.csv";
    fs::create_symlink(path, link);
    ASSERT_FALSE(saveWhole(link, "via link"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(contents(path), "via link");
}

// A save keeps what the old file carries: its other names (hard links), owner and group, extended
// attributes; a link to a file not there yet is followed to it, as editors do.
TEST_F(LocalFiles, SaveKeepsWhatTheOldFileCarries)
{
    const fs::path path = folder_ / "t.csv";
    const fs::path other = folder_ / "other name.csv";
    write(path, "old");
    fs::create_hard_link(path, other);
    ASSERT_FALSE(saveWhole(path, "new, by either name"));
    EXPECT_EQ(contents(other), "new, by either name");
    EXPECT_EQ(fs::hard_link_count(path), 2u);
    EXPECT_EQ(entries(), 2u); // neither the new file nor the old text's copy left beside them
    fs::remove(other);

    const fs::path dangling = folder_ / "dangling.csv";
    fs::create_symlink("not yet.csv", dangling);
    ASSERT_FALSE(saveWhole(dangling, "followed"));
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_EQ(contents(folder_ / "not yet.csv"), "followed");
    fs::remove(dangling);
    fs::remove(folder_ / "not yet.csv");

    // Another user's file, saved by root, stays theirs.
    if (::geteuid() != 0) {
        std::cout << "skipped the owner and group: changing them needs root\n";
    } else {
        ASSERT_EQ(::chown(path.c_str(), 4321, 4321), 0);
        ::chmod(path.c_str(), 0640);
        ASSERT_FALSE(saveWhole(path, "still theirs"));
        struct stat status {};
        ASSERT_EQ(::stat(path.c_str(), &status), 0);
        EXPECT_EQ(status.st_uid, 4321u);
        EXPECT_EQ(status.st_gid, 4321u);
        EXPECT_EQ(status.st_mode & 07777, 0640u);
        EXPECT_EQ(contents(path), "still theirs");
        // Root's file saved by another user, who may write it and its folder but cannot give a
        // file away: written in place, so it stays root's (that user runs in a child process).
        ::chown(path.c_str(), 0, 0);
        ::chmod(path.c_str(), 0666);
        ::chmod(folder_.c_str(), 0777);
        const std::string answer = inChild(
            [] { return ::setgid(4321) == 0 && ::setuid(4321) == 0 ? "" : "cannot become another user"; },
            [&] { return savedOrWhy(path, "written in place"); });
        if (answer.starts_with("!")) {
            std::cout << "skipped the save by another user: " << answer.substr(1) << "\n";
        } else {
            EXPECT_EQ(answer, "saved");
            ASSERT_EQ(::stat(path.c_str(), &status), 0);
            EXPECT_EQ(status.st_uid, 0u);
            EXPECT_EQ(contents(path), "written in place");
            EXPECT_EQ(entries(), 1u);
        }
        ::chmod(folder_.c_str(), 0755);
    }

    write(path, "old");
    if (::setxattr(path.c_str(), "user.origin", "kept", 4, 0) != 0) {
        std::cout << "skipped the extended attributes: this file system keeps no user.* ones (error " << errno << ")\n";
    } else {
        ASSERT_FALSE(saveWhole(path, "with its attribute"));
        char value[16] = {};
        EXPECT_EQ(::getxattr(path.c_str(), "user.origin", value, sizeof value), 4);
        EXPECT_EQ(std::string(value), "kept");
    }
}

// A save that cannot be made says why in the user's words, naming what is in the way, and
// leaves the old file as it was.
TEST_F(LocalFiles, SaveFaultsNameTheirCause)
{
    const fs::path path = folder_ / "t.csv";
    const fs::path loop = folder_ / "loop.csv";
    fs::create_symlink("round.csv", loop);
    fs::create_symlink("loop.csv", folder_ / "round.csv");
    const fs::path locked = folder_ / "locked";
    fs::create_directories(locked);
    write(locked / "t.csv", "old");
    ::chmod((locked / "t.csv").c_str(), 0666);
    ::chmod(locked.c_str(), 0555);
    const auto asAnotherUser = [] {
        return ::geteuid() != 0 || (::setgid(4321) == 0 && ::setuid(4321) == 0) ? "" : "cannot become another user";
    };
    const auto asIs = [] { return std::string(); };
    const auto bound = [&] { // a file mounted over the name, in a mount namespace of its own
        write(folder_ / "elsewhere.csv", "mounted");
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount((folder_ / "elsewhere.csv").c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0)
            return "a bind mount needs a privilege here (error " + std::to_string(errno) + ")";
        return std::string();
    };
    struct Case {
        const char* what;
        std::function<std::string()> prepare;
        fs::path path;
        std::string says;
        std::string left;
    };
    const Case cases[] = {
        {"links that go round", asIs, loop, "символические ссылки в пути идут по кругу", ""},
        {"a writable file in a read-only folder", asAnotherUser, locked / "t.csv",
         "нет прав на запись в папку «" + locked.string() + "»", "old"},
        {"a file mounted over its name", bound, path, "файл нельзя заменить через границу устройств: он смонтирован отдельно от своей папки", "mounted"},
    };
    write(path, "old");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string answer = inChild(c.prepare, [&] { return savedOrWhy(c.path, "new") + "|" + contents(c.path); });
        if (answer.starts_with("!")) {
            std::cout << "skipped " << c.what << ": " << answer.substr(1) << "\n";
            continue;
        }
        EXPECT_EQ(answer, c.says + "|" + c.left);
    }
    EXPECT_EQ(contents(path), "old");
    ::chmod(locked.c_str(), 0755);
}

// Where /proc is not mounted (some containers and chroots), the unnamed new file cannot be
// linked into place through it: a named one serves.
TEST_F(LocalFiles, SavesWithoutProc)
{
    const fs::path path = folder_ / "t.csv";
    write(path, "old");
    const std::string answer = inChild(
        [] {
            if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::umount2("/proc", MNT_DETACH) != 0)
                return "unmounting /proc needs a privilege here (error " + std::to_string(errno) + ")";
            return std::string();
        },
        [&] { return savedOrWhy(path, "saved without /proc") + "|" + (fs::exists("/proc/self") ? "proc" : "no proc"); });
    if (answer.starts_with("!"))
        GTEST_SKIP() << answer.substr(1);
    EXPECT_EQ(answer, "saved|no proc");
    EXPECT_EQ(contents(path), "saved without /proc");
    EXPECT_EQ(entries(), 1u);
}

// Every failed write fails the save and leaves the previous file as it was, whether the disk
// fills at once, partway, or at the last byte; and so for a file with a second name, written in
// place, whether the disk fills while its old text is copied aside or while the new one goes in.
TEST_F(LocalFiles, FailedWritesLeaveThePreviousFileWhole)
{
    const fs::path path = folder_ / "t.csv";
    const fs::path other = folder_ / "other name.csv";
    const std::string bytes(10000, 'x');
    const std::size_t staged = bytes.size(), copiedAside = staged + std::string("previous").size();
    const std::pair<std::size_t, bool> cases[] = {
        {0, false},           {4096, false},          {staged - 1, false},
        {staged + 3, true},   {copiedAside, true},    {copiedAside + 4096, true}, {copiedAside + staged - 1, true},
    };
    for (const auto& [room, linked] : cases) {
        SCOPED_TRACE(room);
        write(path, "previous");
        if (linked)
            fs::create_hard_link(path, other);
        const auto fault = saveWhole(path, bytes, diskWithRoomFor(room));
        ASSERT_TRUE(fault);
        EXPECT_EQ(fault->kind, FileError::WriteFailed);
        EXPECT_EQ(fault->what, "на диске нет места");
        EXPECT_EQ(contents(path), "previous");
        EXPECT_EQ(entries(), linked ? 2u : 1u);
        fs::remove(other);
    }
    const auto nowhere = saveWhole(folder_ / "missing" / "t.csv", "x");
    ASSERT_TRUE(nowhere);
    EXPECT_EQ(nowhere->kind, FileError::NotFound);
    const auto folder = saveWhole(folder_, "x");
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->kind, FileError::Folder);
}

// The same on a real file system that is full: a small tmpfs (needs root to mount).
TEST_F(LocalFiles, SaveOntoARealFullDisk)
{
    // Unmounted however the test ends.
    struct Mount {
        fs::path at;
        ~Mount() { ::umount(at.c_str()); }
    };
    const fs::path disk = folder_ / "disk";
    fs::create_directories(disk);
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=16k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here (error " << errno << ")";
    const Mount mounted{disk};
    const fs::path path = disk / "t.csv";
    write(path, "previous");
    write(disk / "filler", std::string(64 * 1024, 'f')); // fills the rest
    const auto fault = saveWhole(path, std::string(8192, 'x'));
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->what, "на диске нет места");
    EXPECT_EQ(contents(path), "previous");
}

// A new file has no name until it is whole where the file system allows, and a named one is
// removed by removePendingTemporaries(), as a signal handler calls it.
TEST_F(LocalFiles, NoHalfWrittenFileIsLeftBehind)
{
    const fs::path path = folder_ / "out.json";
    {
        auto unnamed = NewFile::create(path);
        ASSERT_TRUE(std::holds_alternative<NewFile>(unnamed));
        ASSERT_FALSE(std::get<NewFile>(unnamed).write("partial"));
        if (entries() != 0)
            std::cout << "this file system has no unnamed files; a named one was used\n";
        ASSERT_FALSE(std::get<NewFile>(unnamed).commit());
    }
    EXPECT_EQ(contents(path), "partial");
    EXPECT_EQ(entries(), 1u);
    // Every save gives its listing back, so that after as many saves as there are places in
    // the list, a named file is still listed.
    for (int save = 0; save < 16; ++save)
        ASSERT_FALSE(saveWhole(path, "partial"));

    auto named = NewFile::create(path, {}, Staging::Named);
    ASSERT_TRUE(std::holds_alternative<NewFile>(named));
    ASSERT_FALSE(std::get<NewFile>(named).write("interrupted"));
    EXPECT_EQ(entries(), 2u);
    removePendingTemporaries();
    EXPECT_EQ(entries(), 1u);
    EXPECT_EQ(contents(path), "partial");
}

// A device or a named pipe is written in place, never replaced by a file, and its write
// errors are still told.
TEST_F(LocalFiles, DevicesAndPipesAreWrittenInPlace)
{
    const fs::path null = folder_ / "null";
    const fs::path full = folder_ / "full";
    if (::mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0 || ::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) {
        std::cout << "skipped the device nodes: mknod needs a privilege here (error " << errno << ")\n";
    } else {
        EXPECT_FALSE(saveWhole(null, "into the void"));
        EXPECT_TRUE(fs::is_character_file(null));
        const auto fault = saveWhole(full, "no room");
        ASSERT_TRUE(fault);
        EXPECT_EQ(fault->what, "на диске нет места");
        EXPECT_TRUE(fs::is_character_file(full));
    }

    const fs::path pipe = folder_ / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::string received;
    std::thread reader([&] { received = contents(pipe); });
    const std::string bytes(100000, 'p'); // more than a pipe holds at once
    EXPECT_FALSE(saveWhole(pipe, bytes));
    reader.join();
    EXPECT_EQ(received, bytes);
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_EQ(entries(), fs::exists(null) ? 3u : 1u);
}

TEST_F(LocalFiles, ReadsOnlyRegularFiles)
{
    const fs::path pipe = folder_ / "pipe.csv";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    write(folder_ / "empty.csv", "");
    write(folder_ / "big.csv", std::string(100, 'b'));
    struct Case {
        fs::path path;
        FileError::Kind kind;
        const char* says;
    };
    const Case cases[] = {
        {pipe, FileError::NotRegular, "не обычный файл"}, // refused at once, not waited on
        {folder_, FileError::Folder, "папка"},
        {folder_ / "missing.csv", FileError::NotFound, "не найден"},
        {folder_ / "empty.csv", FileError::Empty, "пуст"},
        {"/dev/null", FileError::NotRegular, "не обычный файл"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto read = readFileBytes(c.path, 1000);
        ASSERT_TRUE(std::holds_alternative<FileError>(read));
        EXPECT_EQ(std::get<FileError>(read).kind, c.kind);
        EXPECT_NE(std::get<FileError>(read).what.find(c.says), std::string::npos) << std::get<FileError>(read).what;
    }
    // At most one byte beyond the limit, so that a larger file shows as one.
    EXPECT_EQ(std::get<std::string>(readFileBytes(folder_ / "big.csv", 10)).size(), 11u);
    EXPECT_EQ(std::get<std::string>(readFileBytes(folder_ / "big.csv", 1000)), std::string(100, 'b'));
}

} // namespace
