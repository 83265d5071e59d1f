// The games kept in the data directory: the 20 best and the 20 latest, each file whole.

#include "replay/KeptGames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/ScratchDirectoryTest.h"

namespace quarnel {
namespace {

namespace fs = std::filesystem;

// The moment of the game numbered `n`, a minute apart.
std::string When(int n) {
    // Hours count from 10 and minutes wrap at 60, so n = 75 gives 11:15:00. The 32-byte buffer
    // fits the 19 characters and the terminator, and every game in these tests stays within hour
    // 10.
    char text[32];
    std::snprintf(text, sizeof text, "2026-12-13 %02d:%02d:00", 10 + n / 60, n % 60);
    return text;
}

// Fifty games, their scores up and down: many equal, the best ones early and late.
const int Scores[50] = {120, 5,   900, 40,  40,  700,  3,   0,   88,  900, 12, 640, 77,
                        30,  410, 2,   999, 15,  15,   15,  260, 330, 1,   45, 500, 8,
                        0,   620, 71,  19,  300, 300,  300, 4,   6,   850, 9,  11,  13,
                        450, 16,  18,  20,  22,  1000, 24,  26,  28,  30,  32};

// What should be kept of the first `count` games: the best 20 (the earlier of equal scores
// first) and the last 20.
std::set<int> Expected(int count) {
    // Sorts the game numbers by score, highest first. stable_sort keeps equal scores in number
    // order, so when the cut at 20 falls inside a run of equal scores the earlier games win. The
    // set merges games that are both among the best and among the last 20, and for a count of 20
    // or less every game is kept.
    std::vector<int> order(count);
    for (int i = 0; i < count; ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [](int a, int b) { return Scores[a] > Scores[b]; });
    std::set<int> kept;
    for (int i = 0; i < std::min(count, 20); ++i)
        kept.insert(order[i]);
    for (int i = std::max(0, count - 20); i < count; ++i)
        kept.insert(i);
    return kept;
}

Replay SmallGame(int n) {
    Replay game;
    game.seed = static_cast<uint32_t>(n);
    InputStates held;
    held.Set(stButton1);
    game.lines = {{static_cast<uint32_t>(10 + n), {}}, {1, held}};
    return game;
}

class KeptGamesTest : public test::ScratchDirectoryTest {
  protected:
    // The folder is not made here: KeptGamesFolder makes it, and the last test shows what happens
    // when it cannot.
    fs::path Folder() const { return dir_ / "games"; }
    // The numbers of the games whose files are in the folder.
    std::set<int> InFolder() const {
        std::set<int> games;
        for (const auto& file : fs::directory_iterator(Folder())) {
            // Each file is parsed from its text and its name. A file that does not parse fails the
            // test but is skipped, so the remaining files are still checked.
            const std::string text = ReadBytes(file.path());
            const auto entry = ReadKeptGame(text, file.path().filename().string());
            EXPECT_TRUE(entry) << file.path() << " is a kept game's";
            if (!entry) continue;
            // Each file is the game it was, whole.
            const int n = static_cast<int>(entry->ticks) - 11;
            EXPECT_EQ(text, MakeFinishedGame(SmallGame(n), Scores[n], When(n), "").text);
            games.insert(n);
        }
        return games;
    }
};

TEST_F(KeptGamesTest, TheTwentyBestAndTheTwentyLatestOfFiftyGames) {
    KeptGamesFolder folder(Folder(), stderr);
    for (int n = 0; n < 50; ++n) {
        folder.Keep(MakeFinishedGame(SmallGame(n), Scores[n], When(n), ""));
        // At the first two checks, 10 and 21 games, all are kept. Game 7, the only one of the
        // first 21 outside the best 20 because its score is 0, is still among the latest.
        if (n == 9 || n == 20 || n == 35 || n == 49) {
            SCOPED_TRACE("after game " + std::to_string(n));
            EXPECT_EQ(InFolder(), Expected(n + 1));
        }
    }
    // Of the last 20 (games 30 to 49), games 30, 31, 32, 35, 39 and 44 are also among the best 20
    // of all 50, so 34 files remain.
    EXPECT_LT(InFolder().size(), 40u) << "some are both the best and the latest";
}

TEST_F(KeptGamesTest, AGameIsWrittenWholeAndTheListSaysWhatItIs) {
    KeptGamesFolder folder(Folder(), stderr);
    Replay game = SmallGame(3);
    folder.Keep(MakeFinishedGame(game, 4321, "2026-12-13 19:25:08", "2026-12-13"));
    // This game has the same moment as game 3, so its name takes a -2 suffix instead of replacing
    // the first file.
    folder.Keep(MakeFinishedGame(SmallGame(4), 7, "2026-12-13 19:25:08", ""));
    folder.Keep(MakeFinishedGame(SmallGame(5), 70, "2026-12-14 08:00:00", ""));
    std::vector<std::string> names;
    for (const auto& file : fs::directory_iterator(Folder()))
        names.push_back(file.path().filename().string());
    // '-' sorts before '.', so the suffixed name comes first.
    std::sort(names.begin(), names.end());
    // Named by the moment, so that they sort by date; no side file is left.
    EXPECT_EQ(names, (std::vector<std::string>{"2026-12-13_192508-2.qrp", "2026-12-13_192508.qrp",
                                               "2026-12-14_080000.qrp"}));
    const std::string text = ReadBytes(Folder() / "2026-12-13_192508.qrp");
    // The day line comes from the day given to MakeFinishedGame, and the 14 ticks are
    // SmallGame(3)'s 13 + 1.
    EXPECT_EQ(text,
              "# game 2026-12-13 19:25:08 UTC, score 4321, 14 ticks\n"
              "# day 2026-12-13\n"
              "seed 3\n13* -\nstButton1\n");
    // It is a replay that plays the game.
    const auto parsed = ParseReplay(text, "kept");
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(*parsed, game);

    const auto games = ListKeptGames(Folder());
    ASSERT_TRUE(games) << games.error();
    ASSERT_EQ(games->size(), 3u);
    EXPECT_EQ((*games)[0], (KeptGameEntry{"2026-12-13_192508.qrp", "2026-12-13 19:25:08", 4321, 14,
                                          "2026-12-13"}));
    // The two games of the same moment keep the order they were kept in.
    EXPECT_EQ((*games)[1].file, "2026-12-13_192508-2.qrp") << "oldest first";
    // The file as the system writes a path: games\... on Windows.
    const auto in = [](const char* name) {
        return (std::filesystem::path("games") / name).string();
    };
    // Games without a day show - in the day column, and the file column joins the given folder
    // name with each file name.
    EXPECT_EQ(KeptGamesListing(*games, "games"),
              "date (UTC)                score   ticks   time  day         file\n"
              "2026-12-13 19:25:08        4321      14   0:01  2026-12-13  " +
                  in("2026-12-13_192508.qrp") +
                  "\n"
                  "2026-12-13 19:25:08           7      15   0:01  -           " +
                  in("2026-12-13_192508-2.qrp") +
                  "\n"
                  "2026-12-14 08:00:00          70      16   0:02  -           " +
                  in("2026-12-14_080000.qrp") + "\n");
}

TEST_F(KeptGamesTest, OtherFilesAreLeftAloneAndNoFolderIsNoGames) {
    // Listing a folder that does not exist succeeds with no games.
    const auto none = ListKeptGames(Folder());
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
    EXPECT_EQ(KeptGamesListing(*none, "games"), "No games kept yet.\n");
    EXPECT_FALSE(fs::exists(Folder())) << "listing makes nothing";

    fs::create_directory(Folder());
    // These are three files that are not kept games: one has no game header, one is not named
    // .qrp, and one has a score that is not a number. Keeping 45 games must leave them in place
    // and listing must skip them, as the final count shows.
    WriteBytes(Folder() / "mine.qrp", "# my own game\nseed 1\n5* -\n");
    WriteBytes(Folder() / "notes.txt", "# game 2026-12-13 19:25:08 UTC, score 1, 1 ticks\n");
    WriteBytes(Folder() / "broken.qrp", "# game 2026-12-13 19:25:08 UTC, score x, 1 ticks\n");
    KeptGamesFolder folder(Folder(), stderr);
    for (int n = 0; n < 45; ++n)
        folder.Keep(MakeFinishedGame(SmallGame(n), Scores[n], When(n), ""));
    EXPECT_TRUE(fs::exists(Folder() / "mine.qrp"));
    EXPECT_TRUE(fs::exists(Folder() / "notes.txt"));
    EXPECT_TRUE(fs::exists(Folder() / "broken.qrp"));
    EXPECT_EQ(ListKeptGames(Folder())->size(), Expected(45).size());
}

TEST_F(KeptGamesTest, AFolderThatCannotBeMadeKeepsNothingAndSaysSo) {
    WriteBytes(Folder(), "a file where the folder would be");
    KeptGamesFolder folder(Folder(), stderr);
    // Capture starts after construction, so only what Keep says is checked, and the file in the
    // folder's place must be left untouched.
    testing::internal::CaptureStderr();
    folder.Keep(MakeFinishedGame(SmallGame(1), 1, When(1), ""));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("quarnel: "), std::string::npos) << said;
    EXPECT_NE(said.find("the game is not kept"), std::string::npos) << said;
    EXPECT_EQ(ReadBytes(Folder()), "a file where the folder would be");
}

}  // namespace
}  // namespace quarnel
