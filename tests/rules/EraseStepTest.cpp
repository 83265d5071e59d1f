/*
 * Drives the erase, scoring and lock phases through GameHarness on hand-laid wells. It checks
 * points, pass counts, hit sounds and the cells left behind. It also checks that the score stops
 * at the signed 32-bit top, and how a lock writes a piece into the board. Row, Column and Join
 * build block lists, and Lay puts them on the board. ErasePasses then steps the harness from
 * psErase until the phase moves on and measures the score change. Each case builds a fresh
 * harness, so no board or score carries over between cases.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "game/WaveItems.h"
#include "tests/GameHarness.h"

namespace quarnel {
namespace {

using test::GameHarness;

// One cell to lay or to check afterwards. In an expectation list the colour may be EmptyCell,
// meaning the cell must end up empty.
struct Block {
    int x, y;
    uint8_t colour;
};

// Runs the erase passes of one locked piece on a prepared well, as after a lock.
struct EraseResult {
    // Score gained over all passes, taken as a Score difference, so pending points count only once
    // they are added to Score.
    int points;
    // Number of Step calls spent in psErase, including the final pass that erased nothing.
    int passes;
    // Count of wiHit waves the harness reports after the passes.
    int hits;
};

// Forces psErase with no pending points and steps until the phase changes. The cap of 20 ends the
// loop even if the phase never leaves psErase, and the EXPECTs then report it. Example: three
// blocks in row 12 are erased on pass 1, pass 2 finds nothing and moves to psTopCheck, and the
// result is 210 points over 2 passes.
EraseResult ErasePasses(GameHarness& h) {
    h.gs.Phase = psErase;
    h.gs.PendingPoints = 0;
    const int before = h.gs.Score;
    int passes = 0;
    while (h.gs.Phase == psErase && passes < 20) {
        h.Step();
        ++passes;
    }
    EXPECT_EQ(h.gs.Phase, psTopCheck);
    EXPECT_EQ(h.gs.EraseCount, 0);
    return {h.gs.Score - before, passes, h.CountWaves(wiHit)};
}

// Both ends are inclusive: Row(12, 0, 2, 0) gives (0,12), (1,12) and (2,12).
std::vector<Block> Row(int y, int from, int to, uint8_t colour) {
    std::vector<Block> blocks;
    for (int x = from; x <= to; ++x)
        blocks.push_back({x, y, colour});
    return blocks;
}

// Both ends are inclusive, and y grows downward: Column(4, 8, 12, 2) is five blocks ending on the
// floor row 12.
std::vector<Block> Column(int x, int from, int to, uint8_t colour) {
    std::vector<Block> blocks;
    for (int y = from; y <= to; ++y)
        blocks.push_back({x, y, colour});
    return blocks;
}

// Keeps the parts in order, so a later block at the same cell is put after, and over, an earlier
// one when laid.
std::vector<Block> Join(std::initializer_list<std::vector<Block>> parts) {
    std::vector<Block> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

void Lay(GameHarness& h, const std::vector<Block>& blocks) {
    for (const Block& b : blocks)
        h.Put(b.x, b.y, b.colour);
}

// The expected points follow the run values from RunPointsByLength, plus 200 per erasing pass. "a
// full row" is 306 + 200 = 506, and the same-pass drop case is two runs of three, 10 + 10 + 200 =
// 220. The next-pass case erases twice, 2 × 210 = 420. The last pass of each case erases nothing,
// which is why hits equals passes - 1.
TEST(EraseStepTest, ScoringExamples) {
    struct Case {
        const char* what;
        std::vector<Block> well;
        int points, passes;
        std::vector<Block> after;  // cells checked afterwards (EmptyCell for gone)
    };
    const Case cases[] = {
        {"nothing to erase",
         Join({Row(12, 0, 1, 0), Column(5, 10, 12, 1), Row(11, 5, 5, 2)}),
         0,
         1,
         {{0, 12, 0}, {5, 12, 1}}},
        {"three in row 12", Row(12, 0, 2, 0), 210, 2, {{0, 12, EmptyCell}}},
        {"three in a row under a stack",
         Join({Row(12, 0, 2, 0), {{0, 10, 1}, {0, 11, 2}}}),
         210,
         2,
         {{0, 11, 1}, {0, 12, 2}, {0, 10, EmptyCell}}},
        {"a full row", Row(12, 0, 7, 1), 506, 2, {{7, 12, EmptyCell}}},
        {"five in a column", Column(4, 8, 12, 2), 218, 2, {{4, 12, EmptyCell}}},
        {"twelve in a column", Column(4, 1, 12, 2), 5200, 2, {{4, 12, EmptyCell}}},
        {"a full column of thirteen keeps its bottom block",
         Column(4, 0, 12, 2),
         5200,
         2,
         {{4, 12, 2}, {4, 11, EmptyCell}, {4, 0, EmptyCell}}},
        {"the vertical run is met first and the row rest stays",
         Join({Column(0, 10, 12, 1), Row(12, 1, 2, 1)}),
         210,
         2,
         {{1, 12, 1}, {2, 12, 1}, {0, 12, EmptyCell}}},
        // At one cell the row goes first; the column then sees what dropped into the cell.
        {"a row and a column from one cell",
         Join({Row(10, 0, 3, 1), Column(0, 11, 12, 1)}),
         212,
         2,
         {{0, 11, 1}, {0, 12, 1}, {1, 10, EmptyCell}}},
        {"a drop completes a row still to be visited: same pass",
         Join({Column(0, 10, 12, 0), {{0, 9, 2}}, Row(12, 1, 2, 2)}),
         220,
         2,
         {{0, 12, EmptyCell}, {1, 12, EmptyCell}}},
        {"a drop completes a row already visited: next pass",
         Join({Column(1, 10, 12, 0), {{1, 9, 2}, {0, 12, 2}, {2, 12, 2}}}),
         420,
         3,
         {{0, 12, EmptyCell}, {1, 12, EmptyCell}, {2, 12, EmptyCell}}},
        {"a row erased under hanging blocks lets only them drop",
         Join({Row(5, 2, 4, 0), {{2, 3, 1}, {3, 4, 2}, {4, 2, 1}}}),
         210,
         2,
         {{2, 4, 1}, {3, 5, 2}, {4, 3, 1}, {2, 6, EmptyCell}, {3, 6, EmptyCell}}},
    };
    // A new harness per case keeps boards and scores from leaking between cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameHarness h;
        Lay(h, c.well);
        const EraseResult r = ErasePasses(h);
        EXPECT_EQ(r.points, c.points);
        EXPECT_EQ(r.passes, c.passes);
        EXPECT_EQ(r.hits, c.passes - 1);  // a Hit for every pass that erased
        for (const Block& b : c.after)
            EXPECT_EQ(h.gs.Board[b.x][b.y], b.colour) << "cell " << b.x << "," << b.y;
    }
}

// Runs are laid flush against the right wall or the floor, so every length fits the well. Entry
// length - 3 of each table is that run's worth. For example, a row of 8 covers columns 0..7 and
// expects 306 + 200.
TEST(EraseStepTest, RunPointsByLength) {
    // Worth 10 for three, then growing; a column can be 12 long, a row only 8.
    const int horizontal[] = {10, 12, 18, 36, 81, 306};
    // A column of length L covers rows 13 - L through 12: length 12 is rows 1..12 and expects 5000
    // + 200.
    const int vertical[] = {10, 12, 18, 36, 90, 270, 750, 1200, 1800, 5000};
    for (int length = 3; length <= 8; ++length) {
        SCOPED_TRACE(testing::Message() << "row of " << length);
        GameHarness h;
        Lay(h, Row(12, 8 - length, 7, 1));
        EXPECT_EQ(ErasePasses(h).points, horizontal[length - 3] + 200);
    }
    for (int length = 3; length <= 12; ++length) {
        SCOPED_TRACE(testing::Message() << "column of " << length);
        GameHarness h;
        Lay(h, Column(7, 13 - length, 12, 0));
        EXPECT_EQ(ErasePasses(h).points, vertical[length - 3] + 200);
    }
}

// Same well as the next-pass case. Step 1 erases the column run and holds 210 pending with
// EraseCount 1. The dropped block completes row 12, which has already been visited, so step 2 adds
// another 210. Step 3 erases nothing, adds 420 to 7 to give 427, and leaves psErase.
TEST(EraseStepTest, PointsWaitUntilThePassesAreOver) {
    GameHarness h;
    Lay(h, Join({Column(1, 10, 12, 0), {{1, 9, 2}, {0, 12, 2}, {2, 12, 2}}}));
    h.gs.Score = 7;
    h.gs.Phase = psErase;
    h.gs.PendingPoints = 0;
    h.Step();
    EXPECT_EQ(h.gs.Score, 7);
    EXPECT_EQ(h.gs.PendingPoints, 210);
    EXPECT_EQ(h.gs.EraseCount, 1);
    h.Step();
    EXPECT_EQ(h.gs.Score, 7);
    EXPECT_EQ(h.gs.PendingPoints, 420);
    h.Step();
    EXPECT_EQ(h.gs.Score, 427);
    EXPECT_EQ(h.gs.Phase, psTopCheck);
}

// Scores are signed 32-bit: a sum past the top stays there instead of wrapping negative.
TEST(ScoringTest, ScoreStopsAtTheSigned32BitTop) {
    // Each case clears three blocks, worth 210, on top of a score and pending total near or past
    // Top. Every case must end at exactly Top without pending turning negative. This includes
    // "both near the top", where pending plus 210 would not fit in 32 bits.
    constexpr int32_t Top = std::numeric_limits<int32_t>::max();
    struct Case {
        const char* what;
        int32_t score, pending;  // before the erase passes of a piece that clears three (210)
    };
    const Case cases[] = {
        {"points that reach the top exactly", Top - 210, 0},
        {"points that pass the top", Top - 5, 0},
        {"a score already at the top", Top, 0},
        {"pending points that pass the top", 0, Top - 100},
        {"both near the top", Top - 1, Top - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameHarness h;
        Lay(h, Row(12, 0, 2, 0));
        h.gs.Score = c.score;
        h.gs.PendingPoints = c.pending;
        h.gs.Phase = psErase;
        // Up to five steps are enough here: one pass erases and the next adds the points.
        for (int pass = 0; pass < 5 && h.gs.Phase == psErase; ++pass)
            h.Step();
        ASSERT_EQ(h.gs.Phase, psTopCheck);
        EXPECT_EQ(h.gs.Score, Top);
        EXPECT_GE(h.gs.PendingPoints, 0);
    }
    // A single soft-drop step must still move the piece one row. From Top - 1 or Top the score
    // must end at Top, so whatever the drop adds is held at the top.
    for (int32_t score : {Top - 1, Top}) {
        SCOPED_TRACE(testing::Message() << "a soft drop from " << score);
        GameHarness h;
        const PieceEntry& e = CatalogueEntry(1);
        h.Place(1, e.SpawnBX, e.SpawnBY);
        h.gs.Score = score;
        h.Step(test::Held({stDown}));
        EXPECT_EQ(h.gs.BY, e.SpawnBY + 1);  // the drop did happen
        EXPECT_EQ(h.gs.Score, Top);
    }
}

// BlockColor slot i goes to the cell of Cells slot i, in the order listed at the Place call. The
// block already at (4,11) does not stop slot 1 from being written. Lock also clears PendingPoints,
// writes the anchor "BX/BY" to the caption, and hands over to psErase.
TEST(LockStepTest, WritesThePieceSlotBySlotAndShowsItsPlace) {
    GameHarness h;
    h.Place(22, 2, 12);  // J lying flat: (2,11) (4,11) (3,11) (2,10)
    h.gs.BlockColor = {2, 1, 0, 1};
    h.Put(4, 11, 0);  // overwritten by slot 1
    h.gs.PendingPoints = 99;
    h.gs.Phase = psLock;
    h.Step();
    EXPECT_EQ(h.gs.Board[2][11], 2);
    EXPECT_EQ(h.gs.Board[4][11], 1);
    EXPECT_EQ(h.gs.Board[3][11], 0);
    EXPECT_EQ(h.gs.Board[2][10], 1);
    EXPECT_EQ(h.caption.Text(), "2/12");
    EXPECT_EQ(h.gs.Phase, psErase);
    EXPECT_EQ(h.gs.PendingPoints, 0);
    EXPECT_EQ(h.gs.BF, 22);  // the piece stays described until the next spawn
}

// A turn near the top can leave blocks above row 0; they have no cell and are left out.
TEST(LockStepTest, BlocksAboveTheWellAreLeftOut) {
    // Only two of the four blocks have cells, so exactly two board cells end up filled.
    GameHarness h;
    h.Place(4, 3, 1);  // upright I, anchor in row 0, two blocks above the well
    h.gs.BlockColor = {0, 1, 2, 1};
    // The snapshot taken before the lock shows that the lock step itself neither scores nor starts
    // an erase count.
    const GameState before = h.gs;
    h.gs.Phase = psLock;
    h.Step();
    EXPECT_EQ(h.gs.Board[3][0], 0);
    EXPECT_EQ(h.gs.Board[3][1], 1);
    int blocks = 0;
    for (const auto& column : h.gs.Board)
        for (uint8_t cell : column)
            blocks += cell != EmptyCell;
    EXPECT_EQ(blocks, 2);
    EXPECT_EQ(h.gs.Score, before.Score);
    EXPECT_EQ(h.gs.EraseCount, before.EraseCount);
}

}  // namespace
}  // namespace quarnel
