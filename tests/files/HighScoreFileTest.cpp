/*
 * Tests the high score file. LoadHighScore reads the first item of a file as a 32-bit integer,
 * decimal or hexadecimal. SaveHighScore writes the value as decimal with CRLF through a side file
 * that is synced and renamed over the score file. Failures come back as a HighScoreFailure holding
 * the game's HighScoreError and the errno, which HighScoreErrorText and HighScoreMessage turn into
 * the player's text. Tests run in a scratch directory; checks of refused access drop root through
 * ExpectUnprivileged, and checks of interrupted saves fork a child that a step callback kills at a
 * chosen ReplaceStep.
 */
#include "score/HighScoreFile.h"
#include "score/HighScoreMessages.h"
#include "tests/ProcessState.h"
#include "tests/ScratchDirectoryTest.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace quarnel {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using test::ExpectUnprivileged;
using test::ScopedCurrentDirectory;
using test::ScopedUmask;

class HighScoreFileTest : public test::ScratchDirectoryTest {
  protected:
    // The game's own file name, placed in the scratch directory.
    fs::path ScorePath() const { return dir_ / HighScoreFileName; }

    // Names of everything directly in the scratch directory; the tests compare it with one name or
    // none to show that no side file or stray entry is left.
    std::vector<std::string> DirectoryEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    // Only the permission bits, without the file type, so the result compares directly with
    // fs::perms(0644) and similar values.
    static fs::perms Mode(const fs::path& file) {
        return fs::status(file).permissions() & fs::perms::mask;
    }

    // The inode shows whether a save put a new file in place or left the old one untouched.
    static ino_t Inode(const fs::path& file) {
        struct stat info {};
        EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
        return info.st_ino;
    }
};

// The game's error of a call, or nothing when it succeeded.
template <typename T>
std::optional<HighScoreError> ErrorOf(const Expected<T, HighScoreFailure>& result) {
    // A result that holds a value gives nullopt, which matches the Ok of the cases below.
    if (result) return std::nullopt;
    return result.error().error;
}

// --- Loading file contents -----------------------------------------------------------------------

struct LoadCase {
    const char* name;
    std::string content;
    int32_t value;
    std::optional<HighScoreError> error;
};

// Keeps failure messages readable: the content itself may be long or unprintable.
void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.name;
}

// Each LoadCase becomes its own test of the leading-item read.
class LoadContentTest : public HighScoreFileTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadContentTest, ReadsLeadingItem) {
    const LoadCase& c = GetParam();
    // The content is written as raw bytes, so NULs, CRs and 0x1a reach the loader as given.
    WriteBytes(ScorePath(), c.content);
    const auto loaded = LoadHighScore(ScorePath());
    EXPECT_EQ(ErrorOf(loaded), c.error);
    // A failed load reads as 0 here, which is the value every error case expects.
    EXPECT_EQ(loaded.value_or(0), c.value);
}

constexpr int32_t Int32Min = std::numeric_limits<int32_t>::min();
constexpr int32_t Int32Max = std::numeric_limits<int32_t>::max();
// Ok means no error; Bad is the only error a content case produces, an item that is not a whole
// 32-bit integer.
constexpr std::optional<HighScoreError> Ok;
constexpr std::optional<HighScoreError> Bad = HighScoreError::NotNumeric;

// From these cases: control bytes and spaces before the item are skipped but 0xa0 is not; 0x1a
// ends the data, before or after the item; only the first item counts. An item is decimal with at
// most one sign, or unsigned hexadecimal after "$", "x", "X", "0x" or "0X"; it must fit in int32
// and be at most 32 bytes, so 30 zeros plus "42" pass and 31 zeros do not.
const LoadCase LoadCases[] = {
    // What the game itself writes, and hand-edited variants of it.
    {"Written", "12345\r\n", 12345, Ok},
    {"NoLineEnd", "12345", 12345, Ok},
    {"BlankLinesFirst", "\r\n\r\n  77\r\n", 77, Ok},
    {"ControlBytesSkipped", "\0\t\v\f\x1f 8"s, 8, Ok},
    {"SecondItemIgnored", "12 34", 12, Ok},
    {"LaterLinesIgnored", "7 junk\r\nmore junk\r\n", 7, Ok},
    {"EndMarkEndsItem", "12\x1a", 12, Ok},
    {"Negative", "-5", -5, Ok},
    {"PlusSign", "+42", 42, Ok},
    {"LeadingZeros", "007", 7, Ok},
    {"Int32Max", "2147483647", Int32Max, Ok},
    {"Int32Min", "-2147483648", Int32Min, Ok},
    {"ItemOf32Bytes", std::string(30, '0') + "42", 42, Ok},
    // Hexadecimal with each accepted prefix.
    {"HexDollar", "$7FFFFFFF", Int32Max, Ok},
    {"HexLowerX", "xff", 255, Ok},
    {"HexUpperX", "X1a", 26, Ok},
    {"Hex0x", "0x10", 16, Ok},
    {"Hex0X", "0XaB", 171, Ok},
    // Nothing there: no error.
    {"Empty", "", 0, Ok},
    {"OnlyBlanks", "  \r\n \t", 0, Ok},
    {"EndMarkFirst", "\x1a"s + "99", 0, Ok},
    {"EndMarkAfterBlanks", "\r\n \x1a"s + "99", 0, Ok},
    // Items that are not a whole 32-bit integer.
    {"TrailingLetters", "12abc", 0, Bad},
    {"LoneMinus", "-", 0, Bad},
    {"LonePlus", "+", 0, Bad},
    {"DoubleSign", "--5", 0, Bad},
    {"PlusMinus", "+-5", 0, Bad},
    {"Exponent", "1e3", 0, Bad},
    {"Fraction", "1.5", 0, Bad},
    {"Bare0x", "0x", 0, Bad},
    {"BareDollar", "$", 0, Bad},
    {"SignedHex", "-$5", 0, Bad},
    {"HexPrefixTwice", "0x0x5", 0, Bad},
    {"HexDigitInDecimal", "12f", 0, Bad},
    {"AboveInt32Max", "2147483648", 0, Bad},
    {"BelowInt32Min", "-2147483649", 0, Bad},
    {"HexAboveInt32Max", "$80000000", 0, Bad},
    {"FarOutOfRange", "99999999999999999999", 0, Bad},
    {"ItemOf33Bytes", std::string(31, '0') + "42", 0, Bad},
    {"HighByteIsNoBlank", "\xa0"s + "5", 0, Bad},
    // Far enough in to need more than one read.
    {"LongRunOfBlanks", std::string(4094, ' ') + "123456\r\n", 123456, Ok},
    {"LongJunkAfterItem", "9 " + std::string(100000, 'z'), 9, Ok},
};

INSTANTIATE_TEST_SUITE_P(HighScoreFile, LoadContentTest, ::testing::ValuesIn(LoadCases),
                         [](const ::testing::TestParamInfo<LoadCase>& loadCase) {
                             return std::string(loadCase.param.name);
                         });

// --- Loading failures ----------------------------------------------------------------------------

TEST_F(HighScoreFileTest, LoadFailuresReportTheirCause) {
    // A regular file used as a directory gives BadFileName. A directory, a FIFO and a link to a
    // device in the score file's place each give AccessDenied.
    WriteBytes(dir_ / "plain", "1\r\n");
    fs::create_directory(dir_ / "dir");
    fs::create_directory(dir_ / "dir" / HighScoreFileName);
    fs::create_directory(dir_ / "pipe");
    ASSERT_EQ(::mkfifo((dir_ / "pipe" / HighScoreFileName).c_str(), 0644), 0);
    fs::create_directory(dir_ / "device");
    fs::create_symlink("/dev/zero", dir_ / "device" / HighScoreFileName);
    const struct {
        fs::path file;
        HighScoreError error;
    } cases[] = {
        {ScorePath(), HighScoreError::NotFound},
        {dir_ / "missing" / HighScoreFileName, HighScoreError::NotFound},
        {dir_ / "plain" / HighScoreFileName, HighScoreError::BadFileName},
        {dir_ / "dir" / HighScoreFileName, HighScoreError::AccessDenied},
        // Neither may hang the start: a pipe with no writer, a device that never ends.
        {dir_ / "pipe" / HighScoreFileName, HighScoreError::AccessDenied},
        {dir_ / "device" / HighScoreFileName, HighScoreError::AccessDenied},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(ErrorOf(LoadHighScore(c.file)), c.error);
    }
}

TEST_F(HighScoreFileTest, LoadOfUnreadableFileIsRefused) {
    WriteBytes(ScorePath(), "500\r\n");
    // The file has no permission bits while the directory stays 0755, so only the file's own mode
    // refuses the read.
    fs::permissions(ScorePath(), fs::perms::none);
    fs::permissions(dir_, fs::perms(0755));
    ExpectUnprivileged(
        [&] { return ErrorOf(LoadHighScore(ScorePath())) == HighScoreError::AccessDenied; });
}

// --- Saving
// ---------------------------------------------------------------------------------------

TEST_F(HighScoreFileTest, SaveWritesDecimalAndCrLfOnly) {
    const struct {
        int32_t value;
        std::string_view bytes;
    } cases[] = {
        {0, "0\r\n"},
        {12345, "12345\r\n"},
        {-5, "-5\r\n"},
        {Int32Min, "-2147483648\r\n"},
        {Int32Max, "2147483647\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // A longer old content shows up if the file is not fully replaced.
        WriteBytes(ScorePath(), "9999999999999999\r\nold second line\r\n");
        // Each pass starts from the same longer content, and the save must replace all of it.
        ASSERT_TRUE(SaveHighScore(ScorePath(), c.value));
        EXPECT_EQ(ReadBytes(ScorePath()), c.bytes);
    }
    // After five saves only the score file remains, so a successful save leaves no side file
    // behind.
    EXPECT_EQ(DirectoryEntries(), std::vector<std::string>{HighScoreFileName});
}

TEST_F(HighScoreFileTest, SavedValueLoadsBack) {
    // Both ends of the int32 range, and the sign, must survive a save followed by a load.
    for (const int32_t value : {0, 1, -1, 12345, -5, Int32Min, Int32Max}) {
        SCOPED_TRACE(value);
        ASSERT_TRUE(SaveHighScore(ScorePath(), value));
        const auto loaded = LoadHighScore(ScorePath());
        ASSERT_TRUE(loaded);
        EXPECT_EQ(*loaded, value);
    }
}

TEST_F(HighScoreFileTest, RelativeNameResolvesAgainstCurrentDirectory) {
    // The current directory stays changed until the end of the test, so the bare file name below
    // must resolve inside dir_.
    ScopedCurrentDirectory inside(dir_);
    ASSERT_TRUE(SaveHighScore(HighScoreFileName, 321));
    EXPECT_EQ(ReadBytes(dir_ / HighScoreFileName), "321\r\n");
    EXPECT_EQ(LoadHighScore(HighScoreFileName).value_or(0), 321);
}

TEST_F(HighScoreFileTest, NewFileGetsUmaskedDefaultMode) {
    ScopedUmask mask(022);
    ASSERT_TRUE(SaveHighScore(ScorePath(), 1));
    // With umask 022 a new file gets 0644: read and write for the owner, read for everyone else.
    EXPECT_EQ(Mode(ScorePath()), fs::perms(0644));
}

TEST_F(HighScoreFileTest, ReplacedFileKeepsItsMode) {
    ScopedUmask mask(022);
    WriteBytes(ScorePath(), "1\r\n");
    fs::permissions(ScorePath(), fs::perms(0640));
    ASSERT_TRUE(SaveHighScore(ScorePath(), 2));
    // A new file would get 0644 under this mask, so keeping 0640 shows that the replacement
    // carries the old mode over.
    EXPECT_EQ(Mode(ScorePath()), fs::perms(0640));
}

TEST_F(HighScoreFileTest, SaveIntoMissingDirectoryFails) {
    const fs::path missing = dir_ / "missing";
    EXPECT_EQ(ErrorOf(SaveHighScore(missing / HighScoreFileName, 1)), HighScoreError::NotFound);
    // A save does not create missing parent directories: it fails with NotFound and creates
    // nothing.
    EXPECT_FALSE(fs::exists(missing));
}

TEST_F(HighScoreFileTest, FailedSaveIntoReadOnlyDirectoryKeepsWhatWasThere) {
    // The test runs once with a score file present and once without; the directory is made
    // writable at the start of each pass so it can be set up.
    for (const bool fileThere : {true, false}) {
        SCOPED_TRACE(fileThere);
        fs::permissions(dir_, fs::perms(0755));
        fs::remove(ScorePath());
        if (fileThere) WriteBytes(ScorePath(), "777\r\n");
        // With 0555 no one but root can create or rename entries here, so neither the side file
        // nor the rename can happen.
        fs::permissions(dir_, fs::perms(0555));
        ExpectUnprivileged(
            [&] { return ErrorOf(SaveHighScore(ScorePath(), 1)) == HighScoreError::AccessDenied; });
        if (fileThere) {
            EXPECT_EQ(ReadBytes(ScorePath()), "777\r\n");
        }
        // Whether or not a file was there, the refused save must leave no side file.
        EXPECT_EQ(DirectoryEntries(), fileThere ? std::vector<std::string>{HighScoreFileName}
                                                : std::vector<std::string>{});
    }
}

TEST_F(HighScoreFileTest, SaveOverDirectoryFailsAndLeavesNoTemporaryFile) {
    // A directory in the file's place counts as AccessDenied (EISDIR sorts there), and its
    // contents stay untouched.
    fs::create_directory(ScorePath());
    WriteBytes(ScorePath() / "inside", "x");
    EXPECT_EQ(ErrorOf(SaveHighScore(ScorePath(), 1)), HighScoreError::AccessDenied);
    EXPECT_TRUE(fs::is_directory(ScorePath()));
    EXPECT_EQ(ReadBytes(ScorePath() / "inside"), "x");
    EXPECT_EQ(DirectoryEntries(), std::vector<std::string>{HighScoreFileName});
}

// --- What a save replaces --------------------------------------------------------------------

TEST_F(HighScoreFileTest, SaveWritesThroughSymbolicLinks) {
    fs::create_directory(dir_ / "kept");
    WriteBytes(dir_ / "kept" / "real.atb", "1\r\n");
    const struct {
        const char* name;
        fs::path link;    // where score.atb points
        fs::path target;  // the file that must get the content
    } cases[] = {
        {"relative", "kept/real.atb", dir_ / "kept" / "real.atb"},
        {"absolute", dir_ / "kept" / "real.atb", dir_ / "kept" / "real.atb"},
        {"chain", "second", dir_ / "kept" / "real.atb"},  // score.atb -> second -> kept/real.atb
        {"dangling", "kept/new.atb", dir_ / "kept" / "new.atb"},
    };
    // The chain case goes through this second relative link into kept.
    fs::create_symlink("kept/real.atb", dir_ / "second");
    // Each pass saves a new value, so the content check cannot pass on something an earlier case
    // wrote.
    int32_t value = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(ScorePath());
        // score.atb is made again each pass as a link to that case's target.
        fs::create_symlink(c.link, ScorePath());
        ASSERT_TRUE(SaveHighScore(ScorePath(), ++value));
        EXPECT_TRUE(fs::is_symlink(ScorePath()));
        EXPECT_EQ(fs::read_symlink(ScorePath()), c.link);
        EXPECT_EQ(ReadBytes(c.target), std::to_string(value) + "\r\n");
        // The link stays a link to the same place, the content lands in the final target, and no
        // side file named for that target remains.
        EXPECT_FALSE(fs::exists(ReplaceSideFile(c.target)));
    }
}

TEST_F(HighScoreFileTest, SaveRefusesAFileThePlayerMayNotWrite) {
    WriteBytes(ScorePath(), "777\r\n");
    fs::permissions(ScorePath(), fs::perms(0444));
    // The directory is fully writable, so a rename over the file would succeed; the save must
    // still refuse, and the unchanged content, mode and inode show the file was not replaced.
    fs::permissions(dir_, fs::perms(0777));
    const ino_t inode = Inode(ScorePath());
    ExpectUnprivileged(
        [&] { return ErrorOf(SaveHighScore(ScorePath(), 1)) == HighScoreError::AccessDenied; });
    EXPECT_EQ(ReadBytes(ScorePath()), "777\r\n");
    EXPECT_EQ(Mode(ScorePath()), fs::perms(0444));
    EXPECT_EQ(Inode(ScorePath()), inode);
    EXPECT_EQ(DirectoryEntries(), std::vector<std::string>{HighScoreFileName});
}

// A save killed at any point leaves the old or the new file whole, at most one side file, and
// the next save takes that side file over.
TEST_F(HighScoreFileTest, SaveKilledPartWayLeavesOneSideFileThatTheNextSaveTakesOver) {
    const struct {
        ReplaceStep killedAt;
        std::string_view left;  // what score.atb holds after the kill
    } cases[] = {
        {ReplaceStep::Written, "5\r\n"},  // before the data is synced
        {ReplaceStep::Synced, "5\r\n"},   // before the rename
        {ReplaceStep::Renamed, "123456\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.killedAt));
        WriteBytes(ScorePath(), "5\r\n");
        // This is a static so the lambda below can read it without capturing anything.
        static ReplaceStep killAt;
        killAt = c.killedAt;
        // The save runs in a child so SIGKILL stops it at the chosen step while the test process
        // carries on.
        const pid_t pid = ::fork();
        ASSERT_NE(pid, -1);
        if (pid == 0) {
            (void)SaveHighScore(ScorePath(), 123456, [](ReplaceStep step) {
                // The callback runs at each ReplaceStep; raising SIGKILL there ends the save with
                // no cleanup of any kind.
                if (step == killAt) ::raise(SIGKILL);
            });
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status));
        // Until the rename the old content is still in place; after it the new content is
        // complete.
        EXPECT_EQ(ReadBytes(ScorePath()), c.left);

        // The next save must succeed and leave only the score file, which means it takes over the
        // side file the killed save left.
        ASSERT_TRUE(SaveHighScore(ScorePath(), 42));
        EXPECT_EQ(ReadBytes(ScorePath()), "42\r\n");
        EXPECT_EQ(DirectoryEntries(), std::vector<std::string>{HighScoreFileName});
    }
}

// Two kills in a row still leave a single side file behind, never one per save.
TEST_F(HighScoreFileTest, RepeatedKillsNeverLeaveMoreThanOneSideFile) {
    // Three saves are each killed just after writing; each must reuse the same side file name
    // instead of adding one.
    for (int i = 0; i < 3; ++i) {
        const pid_t pid = ::fork();
        ASSERT_NE(pid, -1);
        if (pid == 0) {
            (void)SaveHighScore(ScorePath(), i, [](ReplaceStep step) {
                if (step == ReplaceStep::Written) ::raise(SIGKILL);
            });
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    }
    // No rename ever happened, so the score file was never made and the only entry is the side
    // file, named by ReplaceSideFile from the score file's name.
    EXPECT_EQ(DirectoryEntries(), std::vector<std::string>{ReplaceSideFile(HighScoreFileName)});
}

// --- Large files ---------------------------------------------------------------------------------

// Blanks before the number are read to their end however many there are; a sparse file gives
// tens of megabytes of them (NUL bytes) without using the disk.
TEST_F(HighScoreFileTest, LongRunsOfBlanksAreReadThrough) {
    const struct {
        const char* name;
        std::string tail;  // after 64 MiB of NULs
        std::optional<int32_t> value;
    } cases[] = {
        {"NumberAtTheEnd", "\r\n42\r\n", 42},
        {"NothingButBlanks", "", 0},
        {"JunkAtTheEnd", "12,345", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        { std::ofstream out(ScorePath(), std::ios::binary | std::ios::trunc); }
        // 64u << 20 is 64 MiB.
        fs::resize_file(ScorePath(), 64u << 20);
        std::ofstream(ScorePath(), std::ios::binary | std::ios::app) << c.tail;
        const auto loaded = LoadHighScore(ScorePath());
        if (c.value) {
            ASSERT_TRUE(loaded);
            EXPECT_EQ(*loaded, *c.value);
        } else {
            // "12,345" is a single item containing a comma, so it is not numeric.
            EXPECT_EQ(ErrorOf(loaded), HighScoreError::NotNumeric);
        }
    }
}

// --- Errors -----------------------------------------------------------------------------------

TEST(HighScoreErrorTest, TextsAreThePlayersMessages) {
    const struct {
        HighScoreFailure failure;
        std::string_view text;
    } cases[] = {
        {{HighScoreError::NotFound, ENOENT}, "ファイルが見つかりません"},
        {{HighScoreError::BadFileName, ENOTDIR}, "不正なファイル名です"},
        {{HighScoreError::TooManyOpenFiles, EMFILE}, "オープンしたファイルが多すぎます"},
        {{HighScoreError::AccessDenied, EACCES}, "ファイルへのアクセスが拒否されました"},
        {{HighScoreError::ReadError, EIO}, "I/O エラー (100)"},
        {{HighScoreError::DiskFull, ENOSPC}, "ディスクがいっぱいです"},
        {{HighScoreError::NotNumeric, 0}, "入力値が数値ではありません"},
        {{HighScoreError::Other, EXDEV}, "I/O エラー (18)"},
    };
    // Each error has one fixed Japanese text, except that the two I/O texts end with a number in
    // parentheses.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HighScoreErrorText(c.failure), c.text);
    }
}

// Beneath the game's own line the player reads, in English, what it means and what to do.
TEST(HighScoreErrorTest, MessagesSayWhatItMeansForTheBestScore) {
    const fs::path file = fs::path("/home/player") / HighScoreFileName;
    const struct {
        HighScoreFailure failure;
        HighScoreMoment moment;
        std::vector<std::string_view> says;
    } cases[] = {
        {{HighScoreError::NotFound, ENOENT},
         HighScoreMoment::Load,
         {"ファイルが見つかりません\n\n", "/home/player/score.atb", "harmless", "best score of 0",
          "makes the file when it closes"}},
        {{HighScoreError::NotNumeric, 0},
         HighScoreMoment::Load,
         {"入力値が数値ではありません\n\n", "left exactly as it is", "remove the file"}},
        {{HighScoreError::AccessDenied, EACCES},
         HighScoreMoment::Load,
         {"ファイルへのアクセスが拒否されました\n\n", "may not read", "permissions"}},
        {{HighScoreError::Other, EXDEV},
         HighScoreMoment::Load,
         {"I/O エラー (18)\n\n", "Invalid cross-device link"}},
        {{HighScoreError::AccessDenied, EACCES},
         HighScoreMoment::Save,
         {"ファイルへのアクセスが拒否されました\n\n", "may not write", "Close the game again"}},
        {{HighScoreError::DiskFull, ENOSPC},
         HighScoreMoment::Save,
         {"ディスクがいっぱいです\n\n", "is full", "Free some space"}},
    };
    for (const auto& c : cases) {
        // The message begins with the Japanese line and a blank line, then English that names the
        // file and says what happens to the best score.
        const std::string message = HighScoreMessage(c.failure, file, c.moment);
        SCOPED_TRACE(message);
        EXPECT_TRUE(message.starts_with(c.says.front()));
        std::string unwrapped = message;
        // Newlines become spaces before the search, so a phrase may fall across wrapped lines.
        std::replace(unwrapped.begin(), unwrapped.end(), '\n', ' ');
        for (size_t i = 1; i < c.says.size(); ++i)
            EXPECT_NE(unwrapped.find(c.says[i]), std::string::npos) << c.says[i];
        // A message box does not wrap: no line of the English text is wider than a box.
        std::istringstream lines(message);
        for (std::string line; std::getline(lines, line);)
            EXPECT_LE(line.size(), 64u) << line;
    }
}

// Every errno has its own place: one the game has no name for is "another error" whatever its
// number, never the error that happens to share it (EINTR is 4, ENETDOWN 100).
TEST(HighScoreErrorTest, ErrnoSortsIntoTheGamesErrors) {
    const struct {
        int err;
        HighScoreError error;
    } cases[] = {
        {ENOENT, HighScoreError::NotFound},
        {ENOTDIR, HighScoreError::BadFileName},
        {ENAMETOOLONG, HighScoreError::BadFileName},
        {EINVAL, HighScoreError::BadFileName},
        {ELOOP, HighScoreError::BadFileName},
        {EMFILE, HighScoreError::TooManyOpenFiles},
        {ENFILE, HighScoreError::TooManyOpenFiles},
        {EACCES, HighScoreError::AccessDenied},
        {EPERM, HighScoreError::AccessDenied},
        {EISDIR, HighScoreError::AccessDenied},
        {EROFS, HighScoreError::AccessDenied},
        {ENOSPC, HighScoreError::DiskFull},
        {EDQUOT, HighScoreError::DiskFull},
        {EIO, HighScoreError::ReadError},
        {EINTR, HighScoreError::Other},
        {ENETDOWN, HighScoreError::Other},
        {EXDEV, HighScoreError::Other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        // The errno is kept as given next to the game's error, which lets a message still name it,
        // as "Invalid cross-device link" for EXDEV above.
        const HighScoreFailure failure = HighScoreFailureFromErrno(c.err);
        EXPECT_EQ(failure.error, c.error);
        EXPECT_EQ(failure.systemError, c.err);
    }
}

}  // namespace
}  // namespace quarnel
