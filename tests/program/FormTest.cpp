#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "app/HeadlessProgram.h"
#include "tests/RecordingErrorBox.h"

namespace quarnel {
namespace {

using test::RecordingErrorBox;

// The whole program headless, drawing nowhere, with the high score in a file that does not
// exist.
struct Devices {
    NullSurface surface;
    NullImageList pictures;
    RecordingErrorBox errors;
};
struct Program : Devices, HeadlessProgram {  // the devices are built first, then handed on
    Program() : HeadlessProgram(surface, pictures, errors, "/nonexistent-quarnel-dir/score.atb") {}
};

TEST(FormTest, StartUpSetsTheTitleOnAnEmptyWell) {
    Program p;
    p.game.Board[8][12] = 0;  // whatever was there before
    p.game.Score = 5;
    p.form.FormCreate(1);
    EXPECT_EQ(p.game.Phase, psTitle);
    EXPECT_EQ(p.game.BF, 0);
    EXPECT_EQ(p.game.Score, 0);
    EXPECT_EQ(p.game.HighScore, 0);
    for (const auto& column : p.game.Board)
        for (uint8_t cell : column)
            EXPECT_EQ(cell, EmptyCell);
    ASSERT_EQ(p.errors.shown.size(), 1u);
    EXPECT_TRUE(p.errors.shown[0].starts_with("Quarnel  Ver.1.1: ファイルが見つかりません\n"));
}

// The caption shows the state before the tick's step; the lock step's text replaces it.
TEST(FormTest, CaptionShowsTheStateBeforeTheStep) {
    Program p;
    p.form.FormCreate(1);
    p.Tick({});
    EXPECT_EQ(p.caption.Text(), "POINT:0HIGH:0BF:0/BX:0/BY:0/BYC:0");

    p.game.Phase = psSpawn;
    p.game.BF = 22;
    p.game.BX = -1;
    p.game.BY = 12;
    p.game.BYC = -1;
    p.game.Score = 1234;
    p.Tick({});
    EXPECT_EQ(p.caption.Text(), "POINT:1234HIGH:0BF:22/BX:-1/BY:12/BYC:-1");
    EXPECT_EQ(p.game.Phase, psFall);

    p.game.Phase = psLock;
    p.game.BX = 5;
    p.game.BY = 7;
    p.Tick({});
    EXPECT_EQ(p.caption.Text(), "5/7");
}

TEST(FormTest, CaptionWritesEveryNumberWhole) {
    Program p;
    p.form.FormCreate(1);
    p.game.Phase = static_cast<GamePhase>(10);  // no step: the caption alone
    p.game.Score = INT32_MAX;
    p.game.HighScore = INT32_MIN;
    p.game.BF = 255;
    p.game.BX = -128;
    p.game.BY = 127;
    p.game.BYC = -128;
    p.Tick({});
    EXPECT_EQ(p.caption.Text(), "POINT:2147483647HIGH:-2147483648BF:255/BX:-128/BY:127/BYC:-128");
}

// Counts what reaches the devices; either may say that nobody sees it.
struct CountingDevices final : Surface, ImageList {
    void FillSurface(uint16_t) override { ++fills; }
    void FlipSurface() override { ++flips; }
    void DrawPattern(int, int, int, int) override { ++draws; }
    bool Unseen() const override { return unseen; }
    bool unseen = false;
    int fills = 0, flips = 0, draws = 0;
};

TEST(FormTest, AFrameIsLeftOutOnlyWhenNeitherSurfaceNorPicturesAreSeen) {
    for (auto [surfaceUnseen, picturesUnseen] :
         {std::pair{false, false}, {true, false}, {false, true}, {true, true}}) {
        SCOPED_TRACE(testing::Message() << "surface unseen " << surfaceUnseen
                                        << ", pictures unseen " << picturesUnseen);
        CountingDevices surface, pictures;
        surface.unseen = surfaceUnseen;
        pictures.unseen = picturesUnseen;
        RecordingErrorBox errors;
        HeadlessProgram p(surface, pictures, errors, "/nonexistent-quarnel-dir/score.atb");
        p.form.FormCreate(1);
        p.Tick({});
        const bool framed = !(surfaceUnseen && picturesUnseen);
        EXPECT_EQ(surface.fills, framed ? 1 : 0);
        EXPECT_EQ(surface.flips, framed ? 1 : 0);
        // The title: bg_game, the 104 cells of the empty well, bg_block, opening, pointer.
        EXPECT_EQ(pictures.draws, framed ? 108 : 0);
        EXPECT_EQ(p.game.Phase, psTitle);
    }
}

}  // namespace
}  // namespace quarnel
