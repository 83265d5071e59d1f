/*
 * Tests the writing side of replays. ReplayRecorder opens a file and writes its seed line, Add
 * records one tick, and Flush and Close bring the file up to date, each leaving a file that loads
 * as a whole replay. Each check reads the file back through LoadReplayFile and a ReplayCursor and
 * compares it with the ticks that were played. ReplayThenPlayer is checked to hand out a replay's
 * ticks first and the player's input after.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/DisplayPath.h"
#include "platform/devices/HeadlessDevices.h"
#include "replay/ReplayRecorder.h"
#include "replay/ReplayThenPlayer.h"
#include "tests/GameHarness.h"
#include "tests/ScratchDirectoryTest.h"

namespace quarnel {
namespace {

using test::Held;

class ReplayRecorderTest : public test::ScratchDirectoryTest {
  protected:
    std::string File() const { return (dir_ / "game.qrp").string(); }

    // The file as a replay, tick by tick.
    std::vector<InputStates> TicksInFile(std::optional<uint32_t>* seed = nullptr) const {
        // A failed load is recorded as a failed expectation and yields no ticks, so the comparison
        // that follows fails too instead of the helper stopping.
        const auto loaded = LoadReplayFile(File());
        EXPECT_TRUE(loaded) << loaded.error();
        const Replay replay = loaded.value_or(Replay{});
        if (seed) *seed = replay.seed;
        std::vector<InputStates> ticks;
        ReplayCursor cursor(replay);
        while (!cursor.AtEnd())
            ticks.push_back(cursor.Next());
        return ticks;
    }
};

TEST_F(ReplayRecorderTest, FoldsRepeatsAndEveryFlushLeavesAWholeReplay) {
    ReplayRecorder recorder;
    ASSERT_TRUE(recorder.Open(File(), 305419896));
    EXPECT_EQ(ReadBytes(File()), "seed 305419896\n");

    const InputStates right = Held({stRight, stDown});
    std::vector<InputStates> played;
    // Records each tick and keeps its own list, which is what the file must play back.
    auto play = [&](InputStates s, int ticks) {
        for (int i = 0; i < ticks; ++i) {
            recorder.Add(s);
            played.push_back(s);
        }
    };
    // The growing last line is rewritten in place as its count gains a digit.
    play({}, 9);
    ASSERT_TRUE(recorder.Flush());
    EXPECT_EQ(TicksInFile(), played);
    play({}, 1);
    ASSERT_TRUE(recorder.Flush());
    // Ten idle ticks over two flushes end as the single line "10* -", not as two lines.
    EXPECT_EQ(ReadBytes(File()), "seed 305419896\n10* -\n");
    play(right, 1);
    play(Held({stButton1}), 3);
    ASSERT_TRUE(recorder.Flush());
    EXPECT_EQ(TicksInFile(), played);
    play({}, 2);
    ASSERT_TRUE(recorder.Close());

    std::optional<uint32_t> seed;
    EXPECT_EQ(TicksInFile(&seed), played);
    EXPECT_EQ(seed, 305419896u);
    // stDown is written before stRight, in state order, though Held named stRight first.
    EXPECT_EQ(ReadBytes(File()), "seed 305419896\n10* -\nstDown stRight\n3* stButton1\n2* -\n");
}

TEST_F(ReplayRecorderTest, SplitsALineAtTheLongestRepeatAFileMayHold) {
    ReplayRecorder recorder;
    ASSERT_TRUE(recorder.Open(File(), 1));
    // MaxReplayRepeat + 2 ticks: one line full to the limit, then a line of 2.
    for (uint32_t i = 0; i < MaxReplayRepeat + 2; ++i)
        recorder.Add({});
    ASSERT_TRUE(recorder.Close());
    EXPECT_EQ(ReadBytes(File()), "seed 1\n" + std::to_string(MaxReplayRepeat) + "* -\n2* -\n");
}

TEST_F(ReplayRecorderTest, FilesThatCannotBeWrittenAreNamedWithTheReason) {
    ReplayRecorder recorder;
    const std::string missing = (dir_ / "no such dir" / "game.qrp").string();
    const auto opened = recorder.Open(missing, 1);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error(), DisplayPath(missing) + ": No such file or directory");
    // A failed Open leaves the recorder closed.
    EXPECT_FALSE(recorder.IsOpen());

    // A full disk: the seed line cannot be written.
    const auto full = recorder.Open("/dev/full", 1);
    ASSERT_FALSE(full);
    EXPECT_EQ(full.error(), "/dev/full: No space left on device");
    EXPECT_FALSE(recorder.IsOpen());
    recorder.Add({});  // harmless once stopped
    const auto closed = recorder.Close();
    ASSERT_FALSE(closed);
    EXPECT_EQ(closed.error(), full.error());  // the first failure is the one that counts
}

TEST(ReplayThenPlayerTest, TheRecordingPlaysFirstThenThePlayerHasTheGame) {
    Replay replay;
    replay.lines = {{2, Held({stLeft})}, {1, Held({stButton1})}};
    ScriptedInput player;
    player.Hold(Held({stRight}));
    ReplayThenPlayer input(player, &replay);
    std::vector<InputStates> seen;
    // Five ticks: the replay supplies three, from lines of 2 and 1, and after that the player's
    // held stRight shows.
    for (int tick = 0; tick < 5; ++tick) {
        input.Update();
        seen.push_back(input.States());
    }
    EXPECT_EQ(seen, (std::vector<InputStates>{Held({stLeft}), Held({stLeft}), Held({stButton1}),
                                              Held({stRight}), Held({stRight})}));

    // With a null replay the player's input shows from the first tick.
    ReplayThenPlayer playerOnly(player, nullptr);
    playerOnly.Update();
    EXPECT_EQ(playerOnly.States(), Held({stRight}));
}

}  // namespace
}  // namespace quarnel
