/*
 * Checks the platform file layer against real files in a scratch directory: how PathKind names
 * what is at a path, and how a FileHandle writes, cuts and reads. Also checks which files
 * ReadWholeFile and ReadWholeStandardInput accept, and how ReplaceFileContents, MakeDirectories,
 * EnterDirectory and HomeDirectory behave. The replace tests follow the new content through links,
 * a side file and a rename, then check what the old file keeps and what a refusal leaves behind.
 * The tests that change standard input or HOME save them first and put them back by hand before
 * they end.
 */
#include "platform/os/Directories.h"
#include "platform/os/File.h"
#include "platform/os/FileReplace.h"
#include "platform/os/WholeFile.h"
#include "tests/ProcessState.h"
#include "tests/ScratchDirectoryTest.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quarnel {
namespace {

namespace fs = std::filesystem;
using test::ExpectUnprivileged;
using test::ScopedCurrentDirectory;
using test::ScopedUmask;

class OsFilesTest : public test::ScratchDirectoryTest {
  protected:
    // Keeps only the permission bits, so a comparison ignores the file type that fs::status also
    // reports.
    static fs::perms Mode(const fs::path& file) {
        return fs::status(file).permissions() & fs::perms::mask;
    }

    // The struct is zero-initialised, so a failed stat records a test failure and returns zeros
    // instead of garbage.
    static struct stat Stat(const fs::path& file) {
        struct stat info {};
        EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
        return info;
    }

    // Sorted, since directory_iterator gives names in no set order.
    std::vector<std::string> Entries(const fs::path& dir) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// The error number of a failed call; 0 when it succeeded.
template <typename T>
int ErrnoOf(const Expected<T, SystemError>& result) {
    return result ? 0 : result.error().number;
}

// Makes a socket file at `path`; the descriptor can go at once, the name stays.
bool MakeSocketFile(const fs::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path must hold the name and its terminator, so a longer scratch path returns false
    // rather than being cut short.
    if (path.native().size() >= sizeof address.sun_path) return false;
    std::strcpy(address.sun_path, path.c_str());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound =
        fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    // Closing the socket leaves the bound name on disk, which is all PathKind needs.
    if (fd >= 0) ::close(fd);
    return bound;
}

TEST_F(OsFilesTest, PathKindNamesWhatIsThereWithoutFollowingALink) {
    WriteBytes(dir_ / "plain", "x");
    fs::create_directory(dir_ / "dir");
    ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0644), 0);
    ASSERT_TRUE(MakeSocketFile(dir_ / "socket"));
    fs::create_symlink("plain", dir_ / "link");
    fs::create_symlink("missing", dir_ / "dangling");
    // The dangling link is named SymbolicLink rather than ENOENT, which shows PathKind does not
    // follow links. Going through a plain file as if it were a directory gives ENOTDIR.
    const struct {
        fs::path path;
        Expected<FileKind, SystemError> kind;
    } cases[] = {
        {dir_ / "plain", FileKind::Regular},
        {dir_ / "dir", FileKind::Directory},
        {dir_ / "fifo", FileKind::NamedPipe},
        {dir_ / "socket", FileKind::Socket},
        {"/dev/null", FileKind::Device},
        {dir_ / "link", FileKind::SymbolicLink},
        {dir_ / "dangling", FileKind::SymbolicLink},
        {dir_ / "missing", Unexpected(SystemError{ENOENT})},
        {dir_ / "plain" / "inside", Unexpected(SystemError{ENOTDIR})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(PathKind(c.path), c.kind);
    }
}

// Writing at offsets and cutting is what keeps a recording whole between flushes.
TEST_F(OsFilesTest, AHandleWritesAtOffsetsCutsAndReadsBack) {
    const fs::path file = dir_ / "file";
    WriteBytes(file, "old content, longer than the new");
    auto created = FileHandle::Create(file);
    ASSERT_TRUE(created) << created.error().Message();
    FileHandle out = std::move(*created);
    // The moved-from Expected holds a handle that is no longer open.
    EXPECT_FALSE(created->IsOpen());
    // Create has cut the longer old content to nothing.
    EXPECT_EQ(ReadBytes(file), "");
    ASSERT_TRUE(out.WriteAll("hello world"));
    // Overwrites the w at offset 6 without moving the handle's own position, which stays at 11
    // after hello world.
    ASSERT_TRUE(out.WriteAllAt("W", 6));
    ASSERT_TRUE(out.WriteAll("!"));  // the place is where the last plain write left it
    EXPECT_EQ(ReadBytes(file), "hello World!");
    // Cutting to 5 drops everything from offset 5 on, leaving hello.
    ASSERT_TRUE(out.Truncate(5));
    ASSERT_TRUE(out.Sync());
    ASSERT_TRUE(out.Close());
    EXPECT_FALSE(out.IsOpen());
    EXPECT_EQ(ReadBytes(file), "hello");

    auto in = FileHandle::OpenToRead(file);
    ASSERT_TRUE(in);
    const auto info = in->Info();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->kind, FileKind::Regular);
    EXPECT_EQ(info->size, 5u);
    std::byte bytes[8];
    EXPECT_EQ(in->Read(bytes).value_or(0), 5u);
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(bytes), 5), "hello");
    // A read of 0 bytes means end of file, and value_or(99) keeps a failed read from passing as
    // that 0.
    EXPECT_EQ(in->Read(bytes).value_or(99), 0u);

    EXPECT_EQ(ErrnoOf(FileHandle::Create(dir_ / "missing" / "file")), ENOENT);
    // Creating over a directory fails with EISDIR.
    EXPECT_EQ(ErrnoOf(FileHandle::Create(dir_)), EISDIR);
    EXPECT_EQ(ErrnoOf(FileHandle::OpenToRead(dir_ / "missing")), ENOENT);
}

// The process's own standard input and output stay open whatever becomes of their handles.
TEST_F(OsFilesTest, StandardHandlesAreBorrowed) {
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO}) {
        SCOPED_TRACE(fd);
        {
            FileHandle handle =
                fd == STDIN_FILENO ? FileHandle::StandardInput() : FileHandle::StandardOutput();
            ASSERT_TRUE(handle.IsOpen());
            EXPECT_TRUE(handle.Close());
            // Assigning over a closed handle, and then leaving the block, both let go of a
            // borrowed handle. The fcntl check below shows the descriptor is still open.
            handle =
                fd == STDIN_FILENO ? FileHandle::StandardInput() : FileHandle::StandardOutput();
        }
        EXPECT_NE(::fcntl(fd, F_GETFD), -1) << std::strerror(errno);
    }
}

TEST_F(OsFilesTest, AWholeFileIsAPlainFileWithinItsLimit) {
    // The over file is made 17 bytes by resize_file, one past the limit, and the error reports
    // that size. Exactly 16 bytes is still accepted.
    constexpr uint64_t Limit = 16;
    WriteBytes(dir_ / "fits", std::string(Limit, 'a'));
    WriteBytes(dir_ / "empty", "");
    WriteBytes(dir_ / "over", "");
    fs::resize_file(dir_ / "over", Limit + 1);
    ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0644), 0);
    using Reason = WholeFileError::Reason;
    const struct {
        fs::path path;
        Expected<std::string, WholeFileError> read;
    } cases[] = {
        {dir_ / "fits", std::string(Limit, 'a')},
        {dir_ / "empty", std::string()},
        {dir_ / "over",
         Unexpected(WholeFileError{Reason::TooLarge, {}, FileKind::Other, Limit + 1})},
        {dir_, Unexpected(WholeFileError{Reason::NotPlainFile, {}, FileKind::Directory, 0})},
        // Neither may be waited on: a pipe with no writer, a device that never ends.
        {dir_ / "fifo",
         Unexpected(WholeFileError{Reason::NotPlainFile, {}, FileKind::NamedPipe, 0})},
        {"/dev/zero", Unexpected(WholeFileError{Reason::NotPlainFile, {}, FileKind::Device, 0})},
        {dir_ / "missing",
         Unexpected(WholeFileError{Reason::System, {ENOENT}, FileKind::Other, 0})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ReadWholeFile(c.path, Limit), c.read);
    }
}

// Standard input may be a pipe, whose size nobody knows beforehand: it is held to the limit as
// it comes.
TEST_F(OsFilesTest, StandardInputIsReadWholeWhateverItIs) {
    // seed 12\n is 8 bytes against a limit of 7, and 8 is what the error reports, while 7 bytes
    // against a limit of 7 fit.
    const struct {
        std::string sent;
        uint64_t limit;
        Expected<std::string, WholeFileError> read;
    } cases[] = {
        {"seed 1\n", 7, "seed 1\n"},
        {"", 7, ""},
        {"seed 12\n", 7,
         Unexpected(WholeFileError{WholeFileError::Reason::TooLarge, {}, FileKind::Other, 8})},
    };
    // A copy of the real standard input, put back with dup2 after the cases.
    const int saved = ::dup(STDIN_FILENO);
    ASSERT_NE(saved, -1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sent);
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        // The bytes are written and the write end closed before the read, so the reader gets them
        // and then end of file instead of waiting.
        ASSERT_EQ(::write(ends[1], c.sent.data(), c.sent.size()),
                  static_cast<ssize_t>(c.sent.size()));
        ::close(ends[1]);
        // The pipe's read end becomes descriptor 0, and the spare copy is closed.
        ASSERT_EQ(::dup2(ends[0], STDIN_FILENO), STDIN_FILENO);
        ::close(ends[0]);
        EXPECT_EQ(ReadWholeStandardInput(c.limit), c.read);
    }
    ::dup2(saved, STDIN_FILENO);
    ::close(saved);
}

// Where the new content goes, and what the file keeps of the old one.
TEST_F(OsFilesTest, AReplaceWritesThroughLinksAndKeepsTheModeAndOwner) {
    // With umask 027, 0666 masked gives 0640, the mode expected for the new file and for the
    // dangling link's target.
    ScopedUmask mask(027);
    fs::create_directory(dir_ / "kept");
    // second points at kept/real, so a link to second makes the chain of links: named, then
    // second, then kept/real.
    fs::create_symlink("kept/real", dir_ / "second");
    const struct {
        const char* name;
        std::optional<fs::path> link;      // what the named file points at, if it is a link
        fs::path target;                   // the file that must get the content
        std::optional<fs::perms> oldMode;  // none: there is no file yet
        fs::perms mode;
        bool otherOwner;  // the old file belongs to "nobody"
    } cases[] = {
        {"plain file", std::nullopt, dir_ / "file", fs::perms(0604), fs::perms(0604), false},
        {"new file", std::nullopt, dir_ / "new", std::nullopt, fs::perms(0640), false},
        {"relative link", "kept/real", dir_ / "kept" / "real", fs::perms(0600), fs::perms(0600),
         false},
        {"absolute link", dir_ / "kept" / "real", dir_ / "kept" / "real", fs::perms(0660),
         fs::perms(0660), false},
        {"chain of links", "second", dir_ / "kept" / "real", fs::perms(0644), fs::perms(0644),
         false},
        {"dangling link", "kept/made", dir_ / "kept" / "made", std::nullopt, fs::perms(0640),
         false},
        {"another's file", std::nullopt, dir_ / "theirs", fs::perms(0664), fs::perms(0664), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool asRoot = ::geteuid() == 0;
        if (c.otherOwner && !asRoot) continue;  // only root can make a file another's
        // In the link cases the replace is given dir_/named, the link, and the content must land
        // in the file it leads to.
        const fs::path named = c.link ? dir_ / "named" : c.target;
        // Leftovers of the previous case are removed so that each case starts from its own state.
        fs::remove(named);
        fs::remove(c.target);
        if (c.link) fs::create_symlink(*c.link, named);
        if (c.oldMode) {
            WriteBytes(c.target, "the old content, longer than the new");
            fs::permissions(c.target, *c.oldMode);
        }
        if (c.otherOwner) {
            // Gives the old file another owner, which the replace must keep, as checked below.
            ASSERT_EQ(::chown(c.target.c_str(), 65534, 65534), 0);
        }

        // The \r\n ending shows the content goes in byte for byte.
        const auto replaced = ReplaceFileContents(named, "new\r\n");
        ASSERT_TRUE(replaced) << replaced.error().system.Message();
        EXPECT_EQ(ReadBytes(c.target), "new\r\n");
        EXPECT_EQ(Mode(c.target), c.mode);
        if (c.link) {
            // The link itself still points where it did: the new content went through it, not over
            // it.
            EXPECT_EQ(fs::read_symlink(named), *c.link);
        }
        if (c.otherOwner) {
            EXPECT_EQ(Stat(c.target).st_uid, 65534u);
            EXPECT_EQ(Stat(c.target).st_gid, 65534u);
        }
        // After a success no side file remains next to the target.
        EXPECT_FALSE(fs::exists(ReplaceSideFile(c.target)));
    }
}

// A refused replace leaves the file exactly as it was, and nothing beside it.
TEST_F(OsFilesTest, AReplaceRefusesWhatTheUserMayNotWrite) {
    // The directory is writable by all, so the refusal comes from the file's own 0444 mode.
    fs::permissions(dir_, fs::perms(0777));
    WriteBytes(dir_ / "read-only", "kept\r\n");
    fs::permissions(dir_ / "read-only", fs::perms(0444));
    // The same inode afterwards shows the file was not swapped for another by a rename.
    const ino_t inode = Stat(dir_ / "read-only").st_ino;
    ExpectUnprivileged([&] {
        return ReplaceFileContents(dir_ / "read-only", "new\r\n") ==
               Unexpected(ReplaceError{false, {EACCES}});
    });
    EXPECT_EQ(ReadBytes(dir_ / "read-only"), "kept\r\n");
    EXPECT_EQ(Mode(dir_ / "read-only"), fs::perms(0444));
    EXPECT_EQ(Stat(dir_ / "read-only").st_ino, inode);

    fs::create_directory(dir_ / "dir");
    fs::create_symlink("/dev/null", dir_ / "device");
    WriteBytes(dir_ / "in-the-way", "kept\r\n");
    // A named pipe sits at the side file's name, in-the-way.tmp as the listing below shows.
    ASSERT_EQ(::mkfifo(ReplaceSideFile(dir_ / "in-the-way").c_str(), 0600), 0);
    // The directory and the missing parent give system errors with their numbers. The device link
    // and the blocked side file come back with the flag set and no error number.
    const struct {
        fs::path file;
        ReplaceError error;
    } cases[] = {
        {dir_ / "dir", {false, {EISDIR}}},
        // The system opens both for writing, but neither is a file to replace.
        {dir_ / "device", {true, {}}},
        {dir_ / "in-the-way", {true, {}}},  // a named pipe where the side file goes
        {dir_ / "missing" / "file", {false, {ENOENT}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(ReplaceFileContents(c.file, "new\r\n"), Unexpected(c.error));
    }
    // The failed replaces added and removed nothing: the pipe is still at the side file's name and
    // the device is still a link.
    EXPECT_EQ(Entries(dir_), (std::vector<std::string>{"device", "dir", "in-the-way",
                                                       "in-the-way.tmp", "read-only"}));
    EXPECT_EQ(ReadBytes(dir_ / "in-the-way"), "kept\r\n");
    EXPECT_EQ(PathKind(dir_ / "device"), FileKind::SymbolicLink);
}

// The steps a test can stop a replace at, and what the file holds at each.
TEST_F(OsFilesTest, AReplaceStopsAtEachStepInTurn) {
    // These are statics because the step callback is a lambda without captures and can reach only
    // these. They are reset below since statics outlive a single run.
    static fs::path file;
    static std::vector<std::pair<ReplaceStep, std::string>> seen;
    file = dir_ / "file";
    seen.clear();
    WriteBytes(file, "old");
    ASSERT_TRUE(ReplaceFileContents(
        file, "new", [](ReplaceStep step) { seen.emplace_back(step, ReadBytes(file)); }));
    // After Written and Synced the file still holds old, and new appears only at Renamed. The new
    // content is therefore written and synced elsewhere before it takes the name.
    EXPECT_EQ(seen, (std::vector<std::pair<ReplaceStep, std::string>>{
                        {ReplaceStep::Written, "old"},
                        {ReplaceStep::Synced, "old"},
                        {ReplaceStep::Renamed, "new"},
                    }));
}

// Every part that is missing is made private to the user, whatever the umask; parts that were
// there keep their mode.
TEST_F(OsFilesTest, DirectoriesAreMadeWithTheirParentsAndEntered) {
    // With umask 0, the 0700 modes below cannot come from the umask.
    ScopedUmask mask(0);
    ScopedCurrentDirectory back(dir_);
    fs::create_directory(dir_ / "there");
    fs::permissions(dir_ / "there", fs::perms(0755));
    const fs::path deep = dir_ / "there" / "made" / "deeper";
    ASSERT_TRUE(MakeDirectories(deep));
    EXPECT_EQ(Mode(dir_ / "there"), fs::perms(0755));
    EXPECT_EQ(Mode(dir_ / "there" / "made"), fs::perms(0700));
    EXPECT_EQ(Mode(deep), fs::perms(0700));
    ASSERT_TRUE(MakeDirectories(deep));  // all there already
    ASSERT_TRUE(EnterDirectory(deep));
    // canonical is used because dir_ may be reached through a link, while current_path gives the
    // resolved path.
    EXPECT_EQ(fs::current_path(), fs::canonical(deep));
    // A relative path is taken from the current directory, which is now deep.
    ASSERT_TRUE(MakeDirectories("relative/too"));
    EXPECT_EQ(Mode(deep / "relative" / "too"), fs::perms(0700));

    // A file in the way of a part is no directory: the part inside it cannot be made, and the
    // file itself cannot be entered.
    WriteBytes(dir_ / "file", "x");
    const auto inside = MakeDirectories(dir_ / "file" / "inside" / "more");
    ASSERT_FALSE(inside);
    // The error names the first part that could not be made, file/inside, not the deepest one.
    EXPECT_EQ(inside.error().part, dir_ / "file" / "inside");
    EXPECT_EQ(inside.error().system, SystemError{ENOTDIR});
    // An existing plain file at the path itself counts as success.
    EXPECT_TRUE(MakeDirectories(dir_ / "file"));
    EXPECT_EQ(ErrnoOf(EnterDirectory(dir_ / "file")), ENOTDIR);
    // The failed EnterDirectory left the current directory where it was.
    EXPECT_EQ(fs::current_path(), fs::canonical(deep));
}

// HOME first; without it, the password database.
TEST(OsHomeDirectoryTest, IsHomeOrThePasswordDatabasesEntry) {
    // HOME is saved so that it can be restored, or unset again, after the cases change it.
    const char* before = std::getenv("HOME");
    const std::optional<std::string> saved =
        before ? std::optional<std::string>(before) : std::nullopt;
    const passwd* user = ::getpwuid(::getuid());
    ASSERT_NE(user, nullptr);
    const std::string database = user->pw_dir;
    // An empty HOME counts as no HOME: both fall back to the password database's entry for the
    // real user id.
    const struct {
        const char* home;  // null: unset
        std::string found;
    } cases[] = {
        {"/home/elsewhere", "/home/elsewhere"},
        {"", database},
        {nullptr, database},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.home ? c.home : "(unset)");
        if (c.home)
            ::setenv("HOME", c.home, 1);
        else
            ::unsetenv("HOME");
        EXPECT_EQ(HomeDirectory(), c.found);
    }
    if (saved)
        ::setenv("HOME", saved->c_str(), 1);
    else
        ::unsetenv("HOME");
}

}  // namespace
}  // namespace quarnel
