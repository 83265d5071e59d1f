// A recorded game watched: every tick it shows, at any speed and after any seek, is the
// recorded game's tick as the headless replay plays it, and the player takes the game exactly
// where the watch stands.

#include "app/Watch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "app/HeadlessProgram.h"
#include "app/LiveLoop.h"
#include "replay/DrawTrace.h"
#include "replay/ReplayFile.h"
#include "replay/TraceLine.h"
#include "tests/RecordingErrorBox.h"
#include "tests/ScratchDirectoryTest.h"

namespace quarnel {
namespace {

const char* const NoScoreFile = "/nonexistent/quarnel/score.atb";

// A frame that is drawn, though nobody sees it.
class DrawnSurface final : public Surface {
  public:
    void FillSurface(uint16_t) override {}
    void FlipSurface() override {}
};

std::string TraceText(uint64_t tick, std::string_view caption, const GameState& game,
                      const std::vector<int>& waves) {
    std::string line(TraceLineBound(caption.size(), waves.size()), '\0');
    line.resize(WriteTraceLine(line.data(), tick, caption, game, waves) - line.data());
    return line;
}

// Held states at random: a game played by a restless hand, several of them in a row.
Replay RandomReplay(uint32_t seed, uint64_t ticks) {
    std::mt19937 random(seed);
    Replay replay;
    replay.seed = seed;
    for (uint64_t n = 0; n < ticks;) {
        InputStates held;
        for (const InputState s : {stLeft, stRight, stDown, stButton1, stButton2})
            if (random() % 4 == 0) held.Set(s);
        const uint32_t repeat = 1 + random() % 6;
        replay.lines.push_back({repeat, held});
        n += repeat;
    }
    return replay;
}

// Each tick of the replay played headless: its trace line and its frame's draws.
struct Played {
    std::vector<std::string> lines;
    std::vector<std::string> draws;
};

Played PlayHeadless(const Replay& replay) {
    DrawnSurface surface;
    NullImageList nothing;
    DrawTrace pictures(nothing);
    pictures.SetOn(true);
    test::RecordingErrorBox box;
    HeadlessProgram program(surface, pictures, box, NoScoreFile);
    program.form.FormCreate(*replay.seed);
    Played played;
    ReplayCursor cursor(replay);
    for (uint64_t n = 1; n <= replay.TickCount(); ++n) {
        pictures.Clear();
        program.Tick(cursor.Next());
        played.lines.push_back(
            TraceText(n, program.caption.Text(), program.game, program.waves.Played()));
        played.draws.push_back(pictures.Draws());
    }
    return played;
}

// The watch over headless devices, as the live game has it over its window.
class Watched {
  public:
    explicit Watched(const Replay& replay, int speed = 1) : replay_(replay) {
        pictures_.SetOn(true);
        form_.FormCreate(*replay.seed);
        watch.emplace(Watch::Parts{form_, game, input, gates_}, replay.TickCount(), speed, &tape);
    }

    // What each tick shown left, in order: trace line and, where it was drawn, its frame.
    std::vector<std::string> lines;
    std::vector<std::string> draws;  // empty for a tick not drawn
    Watch::Shown Shown() {
        return [this](uint64_t tick) {
            lines.push_back(TraceText(tick, watch->CaptionText(), game, waves_.Played()));
            draws.push_back(pictures_.Draws());
            waves_.Clear();
            pictures_.Clear();
        };
    }
    // The watch again, keeping `tape` (the live loop's) rather than its own.
    void KeepTape(GameTape& loopTape) {
        watch.emplace(Watch::Parts{form_, game, input, gates_}, replay_.TickCount(), 1, &loopTape);
    }
    void Forget() {
        lines.clear();
        draws.clear();
    }

    GameState game{};
    ScriptedInput player;
    GameTape tape;

  private:
    const Replay& replay_;
    DrawnSurface surface_;
    NullImageList nothing_;
    DrawTrace pictures_{nothing_};
    RecordingWaveList waves_;
    RecordingCaption caption_;
    test::RecordingErrorBox box_;
    TickTimer timer_;
    SilentSoundDevice sound_;

  public:
    ReplayThenPlayer input{player, &replay_};

  private:
    WatchGates gates_{surface_, pictures_, waves_, caption_};

  public:
    TForm1 form_{game,
                 {gates_.Screen(), gates_.Pictures(), timer_, input, gates_.Waves(), sound_},
                 {gates_.Captions(), box_, box_},
                 NoScoreFile};

  public:
    std::optional<Watch> watch;
};

class WatchTest : public testing::Test {
  protected:
    // Several games of a restless player, long enough for a seek to cross some of them.
    const Replay replay_ = RandomReplay(20261213, 5000);
    const Played headless_ = PlayHeadless(replay_);
};

TEST_F(WatchTest, EveryTickAtEverySpeedIsTheRecordedOne) {
    int gameOvers = 0;
    for (size_t i = 1; i < headless_.lines.size(); ++i)
        gameOvers += headless_.lines[i].find(" ph=7 ") != std::string::npos &&
                     headless_.lines[i - 1].find(" ph=7 ") == std::string::npos;
    ASSERT_GE(gameOvers, 2) << "a replay of several games";
    for (const int speed : WatchSpeeds) {
        SCOPED_TRACE("speed " + std::to_string(speed));
        Watched w(replay_, speed);
        uint64_t turns = 0;
        while (w.watch->Running()) {
            w.watch->Advance(w.Shown());
            ++turns;
        }
        EXPECT_EQ(w.lines, headless_.lines);
        EXPECT_EQ(turns, (replay_.TickCount() + speed - 1) / speed) << "ticks at a time";
        // The last tick of each turn is drawn, as the recorded game drew it.
        for (size_t i = 0; i < w.draws.size(); ++i) {
            const bool drawn = (i + 1) % speed == 0 || i + 1 == w.draws.size();
            EXPECT_EQ(w.draws[i], drawn ? headless_.draws[i] : "") << "tick " << i + 1;
        }
        EXPECT_EQ(w.watch->Tick(), replay_.TickCount());
        EXPECT_FALSE(w.watch->Running()) << "it stands on its last tick";
        w.watch->Advance(w.Shown());
        EXPECT_EQ(w.lines.size(), replay_.TickCount()) << "and no further";
    }
}

TEST_F(WatchTest, ASeekShowsTheTickAsPlayingToItDoesAndPlaysOnFromThere) {
    Watched w(replay_);
    std::mt19937 random(7);
    const uint64_t last = replay_.TickCount();
    std::vector<int64_t> seeks = {1, static_cast<int64_t>(last), 0, -5,
                                  static_cast<int64_t>(last) + 100};
    for (int i = 0; i < 12; ++i)
        seeks.push_back(static_cast<int64_t>(1 + random() % last));
    for (const int64_t to : seeks) {
        SCOPED_TRACE("seek to " + std::to_string(to));
        w.Forget();
        w.watch->Seek(to, w.Shown());
        const uint64_t at = std::clamp<int64_t>(to, 1, static_cast<int64_t>(last));
        ASSERT_EQ(w.watch->Tick(), at);
        ASSERT_EQ(w.lines.size(), 1u) << "one tick shown";
        // Shown without its sounds: the line as played, less its waves.
        const std::string& played = headless_.lines[at - 1];
        EXPECT_EQ(w.lines[0].substr(0, w.lines[0].find(" snd=")),
                  played.substr(0, played.find(" snd=")));
        EXPECT_EQ(w.draws[0], headless_.draws[at - 1]);
        // Then on, a step and a few ticks at speed 4, each as played.
        w.Forget();
        w.watch->StepForward(w.Shown());
        EXPECT_TRUE(w.watch->Paused());
        w.watch->SetPaused(false);
        w.watch->SetSpeed(4);
        w.watch->Advance(w.Shown());
        w.watch->SetSpeed(1);
        for (size_t i = 0; i < w.lines.size(); ++i)
            EXPECT_EQ(w.lines[i], headless_.lines[at + i]);
        EXPECT_EQ(w.lines.size(), std::min<uint64_t>(5, last - at));
    }
    // A step back is a seek to the tick before.
    w.watch->Seek(100, w.Shown());
    w.Forget();
    w.watch->StepBack(w.Shown());
    EXPECT_EQ(w.watch->Tick(), 99u);
    EXPECT_EQ(w.draws.back(), headless_.draws[98]);
}

TEST_F(WatchTest, ThePlayerTakesTheGameWhereItStandsOrFromItsStart) {
    const uint64_t at = 1234;
    Watched w(replay_);
    w.watch->Seek(at, w.Shown());
    w.watch->PlayFromHere();
    EXPECT_FALSE(w.watch->Watching());
    EXPECT_TRUE(w.input.PlayerHas());
    // The tape holds the recording as far as it was shown: the start of what the new
    // recording holds.
    ASSERT_EQ(w.tape.Ticks().size(), at);
    ReplayCursor cursor(replay_);
    for (uint64_t n = 0; n < at; ++n)
        ASSERT_EQ(w.tape.Ticks()[n], cursor.Next()) << "tick " << n + 1;

    Watched fresh(replay_);
    fresh.watch->Seek(600, fresh.Shown());
    fresh.watch->PlayThesePieces();
    EXPECT_TRUE(fresh.input.PlayerHas());
    EXPECT_TRUE(fresh.tape.Ticks().empty());
    GameState start{};
    start.Phase = psTitle;
    ClearBoard(start);
    EXPECT_EQ(fresh.game, start) << "a fresh start, at the title";
}

TEST_F(WatchTest, SpeedsAreTheFiveAndStopAtTheirEnds) {
    Watched w(replay_, 16);
    EXPECT_EQ(w.watch->Speed(), 16);
    w.watch->Faster();
    EXPECT_EQ(w.watch->Speed(), 16);
    w.watch->SetSpeed(3);
    EXPECT_EQ(w.watch->Speed(), 16) << "not a speed";
    for (const int expected : {8, 4, 2, 1, 1}) {
        w.watch->Slower();
        EXPECT_EQ(w.watch->Speed(), expected);
    }
    w.watch->Faster();
    EXPECT_EQ(w.watch->Status().speed, 2);
}

}  // namespace
}  // namespace quarnel

namespace quarnel {
namespace {

// Each game of a session, cut from the tape as it ends, played from a fresh start: the same
// pieces to the same score, and once its first piece has locked every tick as the session had
// it: before, the caption and trace show a fresh start's numbers where the session's show the
// last game's last piece (the reset leaves them).
TEST(GameTapeTest, EachGameOfASessionPlaysAloneToItsScore) {
    const Replay session = RandomReplay(99, 6000);
    test::RecordingErrorBox box;
    NullSurface surface;
    NullImageList pictures;
    HeadlessProgram program(surface, pictures, box, NoScoreFile);
    program.form.FormCreate(*session.seed);
    GameTape tape;
    tape.Start(program.form.RandomState());
    std::vector<std::string> lines;
    ReplayCursor cursor(session);
    int games = 0;
    for (uint64_t n = 1; n <= session.TickCount(); ++n) {
        const GamePhase before = program.game.Phase;
        const uint32_t random = program.form.RandomState();
        program.Tick(cursor.Next());
        tape.Add(program.input.States(), before == psTitle, random);
        lines.push_back(TraceText(n, program.caption.Text(), program.game, program.waves.Played()));
        if (program.game.Phase != psGameOver || before == psGameOver) continue;
        ++games;
        SCOPED_TRACE("game " + std::to_string(tape.GameNumber()));
        const Replay game = tape.Game();
        const Played alone = PlayHeadless(game);
        ASSERT_FALSE(alone.lines.empty());
        EXPECT_NE(alone.lines.back().find(" sc=" + std::to_string(program.game.Score) + " "),
                  std::string::npos)
            << alone.lines.back();
        // From the tick after its first piece locked, tick for tick the session's.
        const uint64_t from = n - game.TickCount();
        size_t first = 0;
        while (first < alone.lines.size() && alone.lines[first].find(" ph=5 ") == std::string::npos)
            ++first;
        ASSERT_LT(++first, alone.lines.size());
        for (size_t i = first; i < alone.lines.size(); ++i) {
            const std::string& mine = alone.lines[i];
            const std::string& theirs = lines[from + i];
            // The tick numbers differ; the rest is the same.
            EXPECT_EQ(mine.substr(mine.find(' ')), theirs.substr(theirs.find(' ')));
        }
    }
    EXPECT_GE(games, 2);
    EXPECT_EQ(tape.GameNumber(), games + (program.game.Phase == psGameOver ? 0 : 1));
}

}  // namespace
}  // namespace quarnel

namespace quarnel {
namespace {

class SilentWindow final : public GameWindow {
  public:
    void Redraw() override {}
    void ToggleFullScreen() override {}
    void ShowOverlay(const Overlay& o) override { overlay = o; }
    const std::string& CaptionText() const override { return caption; }
    void ShowLastGame(std::optional<int32_t>) override {}
    void ShowWatch(const WatchStatus& status) override { shown.push_back(status); }
    std::string caption;
    Overlay overlay;
    std::vector<WatchStatus> shown;
};

class WatchLoopTest : public test::ScratchDirectoryTest {};

// Taken at the tick shown, the game's recording holds the recording up to that tick, then
// what the player holds; the window hears of each change of the watch, and of its end.
TEST_F(WatchLoopTest, PlayFromHereRecordsTheCutRecordingThenThePlayer) {
    const Replay replay = RandomReplay(5, 3000);
    Watched w(replay);
    SilentWindow window;
    ReplayRecorder recorder;
    const std::string file = (dir_ / "taken.qrp").string();
    ASSERT_TRUE(recorder.Open(file, *replay.seed));
    TickLog log;
    StopSignals signals;
    LiveLoop loop(w.form_, w.game, window, w.input, recorder, log, signals);
    w.KeepTape(loop.Tape());
    WatchCommands commands;
    loop.SetWatch(&*w.watch, &commands, "the keys");
    EXPECT_TRUE(loop.Watching());

    commands.Add({WatchAction::PlayPause});
    commands.Add({WatchAction::Seek, 777});
    EXPECT_TRUE(loop.Turn({}));
    EXPECT_EQ(window.shown.back(), (WatchStatus{.watching = true,
                                                .tick = 777,
                                                .lastTick = replay.TickCount(),
                                                .score = window.shown.back().score,
                                                .paused = true,
                                                .speed = 1}));
    ASSERT_FALSE(window.overlay.lines.empty());
    EXPECT_EQ(window.overlay.lines.back().text, "the keys") << "said while it stands still";

    commands.Add({WatchAction::PlayFromHere});
    EXPECT_TRUE(loop.Turn({}));
    EXPECT_FALSE(loop.Watching());
    EXPECT_FALSE(window.shown.back().watching);
    EXPECT_TRUE(window.overlay.lines.empty());
    // The player's ticks run as the focus comes.
    InputStates held;
    held.Set(stLeft);
    w.player.Hold(held);
    const std::vector<WindowEvent> focus = {WindowEvent::FocusGained};
    EXPECT_TRUE(loop.Turn(focus));
    ASSERT_EQ(loop.Ticks(), 778u);
    ASSERT_TRUE(recorder.Close());

    const auto recorded = LoadReplayFile(file);
    ASSERT_TRUE(recorded) << recorded.error();
    EXPECT_EQ(recorded->seed, replay.seed);
    ASSERT_EQ(recorded->TickCount(), 778u);
    ReplayCursor theirs(replay), ours(*recorded);
    for (int n = 0; n < 777; ++n)
        ASSERT_EQ(ours.Next(), theirs.Next()) << "tick " << n + 1;
    EXPECT_EQ(ours.Next(), held);
}

}  // namespace
}  // namespace quarnel
