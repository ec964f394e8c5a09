#include "timetablefile/LocalFiles.h"

#include "FullDisk.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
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

TEST_F(LocalFiles, SaveReplacesTheFileWholeKeepingItsPermissions)
{
    const fs::path path = folder_ / "t.csv";
    write(path, "old");
    ::chmod(path.c_str(), 0640);
    ASSERT_FALSE(saveWhole(path, "new contents"));
    EXPECT_EQ(contents(path), "new contents");
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms(0640));
    EXPECT_EQ(entries(), 1u); // no temporary file left beside it

    // Through a symbolic link, the file it points to is replaced and the link kept.
    const fs::path link = folder_ / "link.csv";
    fs::create_symlink(path, link);
    ASSERT_FALSE(saveWhole(link, "via link"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(contents(path), "via link");
}

// Every failed write fails the save and leaves the previous file as it was, whether the disk
// fills at once, partway, or at the last byte.
TEST_F(LocalFiles, FailedWritesLeaveThePreviousFileWhole)
{
    const fs::path path = folder_ / "t.csv";
    const std::string bytes(10000, 'x');
    for (const std::size_t room : {std::size_t{0}, std::size_t{4096}, bytes.size() - 1}) {
        SCOPED_TRACE(room);
        write(path, "previous");
        const auto fault = saveWhole(path, bytes, diskWithRoomFor(room));
        ASSERT_TRUE(fault);
        EXPECT_EQ(fault->kind, FileError::WriteFailed);
        EXPECT_EQ(fault->what, "на диске нет места");
        EXPECT_EQ(contents(path), "previous");
        EXPECT_EQ(entries(), 1u);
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
