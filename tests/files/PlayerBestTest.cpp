// The player's own best: kept in a file of its own beside score.atb, raised only by a better
// game, never written over when it cannot be read, and for the run alone without a file.

#include "score/PlayerBest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "tests/ScratchDirectoryTest.h"

namespace quarnel {
namespace {

namespace fs = std::filesystem;
using PlayerBestTest = test::ScratchDirectoryTest;

TEST_F(PlayerBestTest, ABetterGameRaisesTheBestAndWritesItAtOnce) {
    const fs::path file = dir_ / PlayerBestFileName;
    PlayerBest best(file);
    EXPECT_EQ(best.Best(), std::nullopt) << "no file yet";
    EXPECT_EQ(best.LoadError(), std::nullopt);
    const struct {
        int32_t score;
        int32_t best;
        bool newBest;
    } games[] = {
        {0, 0, false}, {636, 636, true}, {500, 636, false}, {671, 671, true}, {671, 671, false}};
    for (const auto& g : games) {
        SCOPED_TRACE(g.score);
        const PlayerBest::GameEnd end = best.GameEnded(g.score);
        EXPECT_EQ(end.best, g.best);
        EXPECT_EQ(end.newBest, g.newBest);
        EXPECT_EQ(end.saveError, std::nullopt);
    }
    EXPECT_EQ(ReadBytes(file), "671\r\n");
    EXPECT_FALSE(fs::exists(ReplaceSideFile(file))) << "replaced whole, through a side file";
    EXPECT_EQ(PlayerBest(file).Best(), 671) << "read again at the next start";
}

TEST_F(PlayerBestTest, AFileThatCannotBeReadIsLeftAloneAndTheBestIsThisRunsOnly) {
    const fs::path file = dir_ / PlayerBestFileName;
    WriteBytes(file, "not a number\n");
    PlayerBest best(file);
    ASSERT_TRUE(best.LoadError().has_value());
    EXPECT_NE(best.LoadError()->find("does not begin with a whole number"), std::string::npos)
        << *best.LoadError();
    EXPECT_TRUE(best.GameEnded(50).newBest);
    EXPECT_EQ(best.Best(), 50);
    EXPECT_EQ(ReadBytes(file), "not a number\n");

    // A best that cannot be written is said, and stands for the run all the same.
    PlayerBest unwritable(dir_ / "gone" / PlayerBestFileName);
    const PlayerBest::GameEnd end = unwritable.GameEnded(70);
    EXPECT_TRUE(end.newBest);
    ASSERT_TRUE(end.saveError.has_value());
    EXPECT_NE(end.saveError->find(PlayerBestFileName), std::string::npos) << *end.saveError;
    EXPECT_EQ(unwritable.Best(), 70);

    PlayerBest runOnly;
    EXPECT_TRUE(runOnly.GameEnded(10).newBest);
    EXPECT_FALSE(runOnly.GameEnded(5).newBest);
    EXPECT_EQ(runOnly.Best(), 10);
    EXPECT_FALSE(fs::exists(PlayerBestFileName));
}

}  // namespace
}  // namespace quarnel
