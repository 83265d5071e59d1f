// What the main form does with the best-score file at start and at close.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/HeadlessProgram.h"
#include "score/HighScoreFile.h"
#include "tests/RecordingErrorBox.h"
#include "tests/ScratchDirectoryTest.h"

namespace quarnel {
namespace {

namespace fs = std::filesystem;
using test::RecordingErrorBox;
using Source = TForm1::CloseSource;

const std::string Title = "Quarnel  Ver.1.1: ";

// The first line of each message shown: the game's own line, without the advice below it.
std::vector<std::string> Heads(const std::vector<std::string>& shown) {
    std::vector<std::string> heads;
    heads.reserve(shown.size());
    for (const std::string& message : shown)
        heads.push_back(message.substr(0, message.find('\n')));
    return heads;
}

class FormCloseTest : public test::ScratchDirectoryTest {
  protected:
    // A program started on `file`, with the player's box and the console kept apart.
    struct Program {
        explicit Program(const fs::path& file) : headless(surface, pictures, box, file, &console) {
            headless.form.FormCreate(1);
        }
        NullSurface surface;
        NullImageList pictures;
        RecordingErrorBox box;
        RecordingErrorBox console;
        HeadlessProgram headless;

        TForm1::CloseResult Close(Source source = Source::Player) {
            return headless.form.FormClose(source);
        }
    };

    fs::path Score() const { return dir_ / HighScoreFileName; }

    struct FileIdentity {
        std::string bytes;
        ino_t inode;
        mode_t mode;
        bool operator==(const FileIdentity&) const = default;
    };
    static FileIdentity Identity(const fs::path& file) {
        struct stat info {};
        EXPECT_EQ(::stat(file.c_str(), &info), 0);
        return {fs::is_regular_file(file) ? ReadBytes(file) : "<not a file>", info.st_ino,
                info.st_mode};
    }
};

// A file that is there but could not be read may hold the player's best score in a form the
// game does not take: saving 0 over it would lose it for good.
TEST_F(FormCloseTest, AFileThatCouldNotBeReadIsLeftExactlyAsItWas) {
    const struct {
        const char* name;
        std::string content;
    } cases[] = {
        {"Utf8ByteOrderMark",
         "\xEF\xBB\xBF"
         "12345\r\n"},
        {"Utf16", std::string("\xFF\xFE"
                              "1\0002\0003\0\r\0\n\0",
                              12)},
        {"ThousandsSeparator", "12,345\r\n"},
        {"TenMegabytesOfJunk", std::string(10 << 20, 'z')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(Score(), c.content);
        ::chmod(Score().c_str(), 0640);
        const FileIdentity before = Identity(Score());
        Program p(Score());
        EXPECT_EQ(p.headless.game.HighScore, 0);
        const TForm1::CloseResult closed = p.Close();
        EXPECT_TRUE(closed.closes);
        EXPECT_TRUE(closed.saved);  // nothing was lost by this run
        EXPECT_EQ(Identity(Score()), before);
        ASSERT_EQ(p.box.shown.size(), 2u);  // why it could not be read, then that it was kept
        EXPECT_EQ(Heads(p.box.shown)[0], Title + "入力値が数値ではありません");
        std::string kept = p.box.shown[1];
        std::replace(kept.begin(), kept.end(), '\n', ' ');
        EXPECT_NE(kept.find("has been left exactly as it was"), std::string::npos) << kept;
        EXPECT_FALSE(fs::exists(ReplaceSideFile(Score())));
    }
}

TEST_F(FormCloseTest, ADirectoryInTheFilesPlaceIsLeftAlone) {
    fs::create_directory(Score());
    Program p(Score());
    EXPECT_EQ(p.Close(Source::System).closes, true);
    EXPECT_TRUE(fs::is_directory(Score()));
    EXPECT_EQ(p.console.shown.size(), 1u);  // the system's close tells the console, not a box
    EXPECT_EQ(p.box.shown.size(), 1u);      // the load's error at the start
}

TEST_F(FormCloseTest, AMissingFileIsCreatedAtClose) {
    Program p(Score());
    EXPECT_EQ(Heads(p.box.shown), std::vector<std::string>{Title + "ファイルが見つかりません"});
    const TForm1::CloseResult closed = p.Close();
    EXPECT_TRUE(closed.closes && closed.saved);
    EXPECT_EQ(ReadBytes(Score()), "0\r\n");
}

// The player is told once that the score cannot be saved and may close again to quit; the
// system's close never waits.
TEST_F(FormCloseTest, AFailedSaveHoldsThePlayersFirstCloseOnly) {
    // A link to a directory that is not there: the load finds no file, the save cannot make one.
    fs::create_symlink("gone/score.atb", Score());
    {
        Program p(Score());
        p.box.shown.clear();
        const TForm1::CloseResult first = p.Close();
        EXPECT_FALSE(first.closes);
        EXPECT_FALSE(first.saved);
        EXPECT_EQ(Heads(p.box.shown), std::vector<std::string>{Title + "ファイルが見つかりません"});
        EXPECT_TRUE(p.console.shown.empty());

        const TForm1::CloseResult second = p.Close();
        EXPECT_TRUE(second.closes);
        EXPECT_FALSE(second.saved);
        EXPECT_EQ(p.box.shown.size(), 1u);  // no second box
        EXPECT_EQ(p.console.shown, std::vector<std::string>{Title + "ファイルが見つかりません"});
    }
    {
        Program p(Score());
        p.box.shown.clear();
        const TForm1::CloseResult closed = p.Close(Source::System);
        EXPECT_TRUE(closed.closes);
        EXPECT_FALSE(closed.saved);
        EXPECT_TRUE(p.box.shown.empty());
        EXPECT_EQ(p.console.shown.size(), 1u);
    }
}

// A save that fails once and then works (the player made room, say) ends the game normally.
TEST_F(FormCloseTest, ASecondCloseTriesTheSaveAgain) {
    fs::create_symlink("later/score.atb", Score());
    Program p(Score());
    EXPECT_FALSE(p.Close().closes);
    fs::create_directory(dir_ / "later");
    const TForm1::CloseResult second = p.Close();
    EXPECT_TRUE(second.closes && second.saved);
    EXPECT_EQ(ReadBytes(dir_ / "later" / HighScoreFileName), "0\r\n");
}

}  // namespace
}  // namespace quarnel
