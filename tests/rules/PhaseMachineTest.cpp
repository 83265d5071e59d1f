/*
 * Checks the phase machine and the random source through GameHarness. It covers seeded spawns, the
 * fixed random sequence, the phase runs of one untouched piece, the top check, the shutter
 * sequences between game over, title and start, and a long random-play soak. Most tests set
 * gs.Phase and the fields that phase reads directly, then call Step, so each exercises one phase's
 * handling on its own. The soak instead drives every phase with random input and asserts the state
 * invariants after every tick.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <system_error>
#include <utility>

#include "game/WaveItems.h"
#include "tests/GameHarness.h"

namespace quarnel {
namespace {

using test::GameHarness;
using test::Held;

TEST(PhaseMachineTest, SameSeedSamePieces) {
    // Forcing psSpawn before each step makes every step spawn one new piece from the seeded
    // generator.
    auto pieces = [](uint32_t seed) {
        GameHarness h;
        h.random.Seed(seed);
        std::vector<int> seen;
        for (int i = 0; i < 20; ++i) {
            h.gs.Phase = psSpawn;
            h.Step();
            // Packs BF with colours 0, 1 and 3 as decimal digits. Colours are at most 2, so each
            // takes one digit: BF 22 with colours 2, 1, 1 gives 22211.
            seen.push_back(h.gs.BF * 1000 + h.gs.BlockColor[0] * 100 + h.gs.BlockColor[1] * 10 +
                           h.gs.BlockColor[3]);
        }
        return seen;
    };
    EXPECT_EQ(pieces(86399999), pieces(86399999));
    EXPECT_NE(pieces(1), pieces(2));
}
// Stored seeds and replays depend on this exact sequence.
TEST(RandomTest, KeepsItsSequenceAndStaysBelowItsBound) {
    // A fixed seed with its exact six draws below 24. Any change to RandomGenerator's stepping
    // shows here.
    RandomGenerator r(305419896);
    std::vector<uint32_t> pieces;
    pieces.reserve(6);
    for (int i = 0; i < 6; ++i)
        pieces.push_back(r.RandomBelow(24));
    EXPECT_EQ(pieces, (std::vector<uint32_t>{19, 11, 20, 22, 21, 21}));
    RandomGenerator top(0xFFFFFFFFu);  // the seed wraps at 32 bits
    EXPECT_EQ(top.RandomBelow(24), 23u);
    EXPECT_EQ(top.CurrentSeed(), 4160191484u);
    // Even a zero seed advances: after one draw it reads 1.
    RandomGenerator zero(0);
    EXPECT_EQ(zero.RandomBelow(3), 0u);
    EXPECT_EQ(zero.CurrentSeed(), 1u);
    // 24000 draws spread over 24 values should land near 1000 each. A tolerance of 150 allows for
    // chance while catching a skewed or stuck generator.
    std::vector<int> hits(24);
    RandomGenerator g(42);
    for (int i = 0; i < 24000; ++i) {
        const uint32_t v = g.RandomBelow(24);
        ASSERT_LT(v, 24u);
        ++hits[v];
    }
    for (int h : hits)
        EXPECT_NEAR(h, 1000, 150);
}

// Phases of each tick, from the spawn to the next spawn, for a piece left alone.
TEST(PhaseMachineTest, APiecesLifeTickByTick) {
    // The spawn step runs first for its side effects, then Place swaps in each type at its own
    // spawn anchor. The falling phase lasts 7 ticks per row: a fall of 10 rows gives a run of 70
    // psFall ticks.
    for (int type = 1; type <= PieceTypeCount; ++type) {
        SCOPED_TRACE(type);
        GameHarness h;
        h.gs.Phase = psSpawn;
        h.Step();
        const PieceEntry& e = CatalogueEntry(type);
        h.Place(type, e.SpawnBX, e.SpawnBY);  // this type instead of the random one

        // Each tick is credited to the phase it began in, so a run length is the number of steps
        // taken while in that phase.
        std::vector<std::pair<uint8_t, int>> runs;  // phase and its length in ticks
        while (h.gs.Phase != psSpawn) {
            const uint8_t phase = h.gs.Phase;
            h.Step();
            if (runs.empty() || runs.back().first != phase) runs.push_back({phase, 0});
            ++runs.back().second;
        }
        const std::vector<std::pair<uint8_t, int>> expected = {
            {psFall, 7 * (e.RowLimit - e.SpawnBY)},
            {psLanded, 1},
            {psSlide, 8},
            {psLock, 1},
            {psErase, 1},
            {psTopCheck, 1}};
        EXPECT_EQ(runs, expected);
        EXPECT_EQ(h.gs.BY, e.RowLimit);
        // After the lock every cell of the piece holds a block. No wave plays, since nothing is
        // erased.
        for (auto [x, y] : h.PieceCells())
            EXPECT_NE(h.gs.Board[x][y], EmptyCell);
        EXPECT_TRUE(h.waves.Played().empty());
    }
}

// Any block in rows 0 or 1, in any column, ends the game, and rows 2 to 12 do not. BYC is reset to
// 0 either way.
TEST(PhaseMachineTest, TopCheckEndsTheGameOnlyForRowsZeroAndOne) {
    struct Case {
        int x, y;
        uint8_t next;
    };
    const Case cases[] = {{0, 0, psGameOver}, {7, 0, psGameOver}, {3, 1, psGameOver},
                          {7, 1, psGameOver}, {0, 2, psSpawn},    {7, 12, psSpawn}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        GameHarness h;
        h.Put(c.x, c.y, 2);
        h.gs.Phase = psTopCheck;
        h.gs.BYC = 9;
        h.Step();
        EXPECT_EQ(h.gs.Phase, c.next);
        EXPECT_EQ(h.gs.BYC, 0);
    }
}

// Phases outside the machine's range must leave the whole GameState unchanged, even with buttons
// held.
TEST(PhaseMachineTest, APhaseOutOfRangeRunsNoStep) {
    for (int phase : {10, 128, 255}) {
        SCOPED_TRACE(phase);
        GameHarness h;
        h.gs.Phase = static_cast<GamePhase>(phase);
        const GameState before = h.gs;
        h.Step(Held({stButton1, stDown}));
        EXPECT_TRUE(h.gs == before);
    }
}

// Game over, back to the title, and a new game: both shutter sequences, tick by tick.
TEST(PhaseMachineTest, GameOverAndNewGameThroughTheShutter) {
    // In game over, BYC counts ticks 1 to 50 with the shutter wave only on tick 1. The board,
    // score and piece are cleared from tick 23, and tick 51 enters psTitle with BYC 0. HighScore
    // is not touched. On the title, directions and button 3 are ignored and button 2 starts a
    // 51-tick start sequence.
    GameHarness h;
    h.Place(2, 3, 2);
    h.Put(0, 1, 1);
    h.gs.Phase = psTopCheck;
    h.gs.Score = 4321;
    h.gs.HighScore = 777;
    h.Step();
    ASSERT_EQ(h.gs.Phase, psGameOver);

    for (int tick = 1; tick <= 51; ++tick) {
        SCOPED_TRACE(tick);
        h.waves.Clear();
        h.Step(Held({stButton1}));  // buttons do nothing behind the shutter
        EXPECT_EQ(h.waves.Played(), tick == 1 ? std::vector<int>{wiShutter} : std::vector<int>{});
        if (tick < 23) {
            EXPECT_EQ(h.gs.Score, 4321);
            EXPECT_EQ(h.gs.BF, 2);
            EXPECT_EQ(h.gs.Board[0][1], 1);
        } else {
            EXPECT_EQ(h.gs.Score, 0);
            EXPECT_EQ(h.gs.BF, 0);
            EXPECT_EQ(h.gs.Board[0][1], EmptyCell);
        }
        EXPECT_EQ(h.gs.Phase, tick < 51 ? psGameOver : psTitle);
        EXPECT_EQ(h.gs.BYC, tick < 51 ? tick : 0);
    }
    EXPECT_EQ(h.gs.HighScore, 777);

    for (InputState s : {stUp, stDown, stLeft, stRight, stButton3}) {
        h.Step(Held({s}));
        EXPECT_EQ(h.gs.Phase, psTitle);
    }
    h.Step(Held({stButton2}));
    ASSERT_EQ(h.gs.Phase, psStart);
    for (int tick = 1; tick <= 51; ++tick) {
        h.waves.Clear();
        h.Step(Held({stButton1}));
        EXPECT_EQ(h.waves.Played().size(), tick == 1 ? 1u : 0u) << tick;
    }
    EXPECT_EQ(h.gs.Phase, psSpawn);
    EXPECT_EQ(h.gs.BYC, 0);
    h.Step();
    EXPECT_EQ(h.gs.Phase, psFall);
    EXPECT_TRUE(IsPieceType(h.gs.BF));
}

// With BYC at 50, one step finishes the game-over count. Button 1, still held on the first title
// tick, starts at once.
TEST(PhaseMachineTest, AButtonHeldAsTheTitleBeginsStartsAtOnce) {
    GameHarness h;
    h.gs.Phase = psGameOver;
    h.gs.BYC = 50;
    h.Step(Held({stButton1}));
    ASSERT_EQ(h.gs.Phase, psTitle);
    h.Step(Held({stButton1}));
    EXPECT_EQ(h.gs.Phase, psStart);
}

// Uses ASSERTs so the caller can stop at the first broken tick through ASSERT_NO_FATAL_FAILURE.
// Column 8 must stay empty in every row. Cells hold colours 0 to 2 or EmptyCell, any piece stays
// inside its BX range, and EraseCount is nonzero only during psErase. The high score must never
// move.
void ExpectInvariants(const GameState& gs, int32_t highScore) {
    for (int y = 0; y < BoardRows; ++y)
        ASSERT_EQ(gs.Board[8][y], EmptyCell);
    for (int x = 0; x < WellColumns; ++x)
        for (int y = 0; y < BoardRows; ++y) {
            const uint8_t c = gs.Board[x][y];
            ASSERT_TRUE(c <= 2 || c == EmptyCell) << x << "," << y << " holds " << int{c};
        }
    ASSERT_LE(gs.BF, 24);
    if (gs.BF != 0) {
        const PieceEntry& e = CatalogueEntry(gs.BF);
        ASSERT_GE(gs.BX, e.MinBX);
        ASSERT_LE(gs.BX, e.MaxBX);
    }
    ASSERT_LE(gs.Phase, 9);
    ASSERT_GE(gs.BYC, -1);
    ASSERT_LE(gs.BYC, 51);
    ASSERT_GE(gs.Score, 0);
    ASSERT_GE(gs.PendingPoints, 0);
    if (gs.Phase != psErase) {
        ASSERT_EQ(gs.EraseCount, 0);
    }
    ASSERT_EQ(gs.HighScore, highScore);
}

// 100000 ticks, or QUARNEL_SOAK_TICKS for a longer soak (tools/soak.sh); 0 for what is no number.
int64_t RandomPlayTicks() {
    const char* text = std::getenv("QUARNEL_SOAK_TICKS");
    if (!text) return 100000;
    int64_t ticks = 0;
    const auto [end, status] = std::from_chars(text, text + std::strlen(text), ticks);
    // Trailing text such as "100k", or a value that does not fit, gives 0, which the soak's ASSERT
    // rejects.
    return status == std::errc() && *end == '\0' ? ticks : 0;
}

// Random play for a long while: the record must stay what every rule relies on.
TEST(PhaseMachineTest, LongRandomPlayKeepsTheInvariants) {
    // Both the game seed and the input generator are fixed, so any failing tick can be reproduced.
    // Each input is held on a given tick with chance 1 in 5.
    const int64_t ticks = RandomPlayTicks();
    ASSERT_GE(ticks, 100000) << "QUARNEL_SOAK_TICKS must be a number of ticks, 100000 or more";
    GameHarness h;
    h.random.Seed(20261211);
    h.gs.HighScore = 31337;
    std::mt19937 rng(7);
    int64_t games = 0, erasingPasses = 0, sounds = 0;
    uint8_t lastPhase = h.gs.Phase;
    for (int64_t tick = 0; tick < ticks; ++tick) {
        InputStates in;
        for (InputState s : {stUp, stDown, stLeft, stRight, stButton1, stButton2})
            in.Set(s, rng() % 5 == 0);
        h.waves.Clear();
        h.Step(in);
        ASSERT_NO_FATAL_FAILURE(ExpectInvariants(h.gs, 31337)) << "tick " << tick;
        // A game is counted only on the tick the phase first becomes psGameOver, not on every
        // shutter tick.
        games += lastPhase != psGameOver && h.gs.Phase == psGameOver;
        erasingPasses += h.gs.Phase == psErase && h.gs.EraseCount > 0;
        sounds += static_cast<int>(h.waves.Played().size());
        lastPhase = h.gs.Phase;
    }
    // These lower bounds show that the random play really reached game overs, erases and sounds.
    // At 100000 ticks that means more than 20 games, 50 erasing passes and 1000 waves.
    EXPECT_GT(games, ticks / 5000);
    EXPECT_GT(erasingPasses, ticks / 2000);
    EXPECT_GT(sounds, ticks / 100);
}

}  // namespace
}  // namespace quarnel
