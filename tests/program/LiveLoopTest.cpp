// The live game's loop, one turn at a time, driven by hand with the window's events.

#include "app/LiveLoop.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/HeadlessProgram.h"
#include "replay/KeptGames.h"
#include "score/HighScoreFile.h"
#include "score/PlayerBest.h"
#include "tests/RecordingErrorBox.h"
#include "tests/ScratchDirectoryTest.h"

namespace quarnel {
namespace {

namespace fs = std::filesystem;
using E = WindowEvent;

class CountingWindow final : public GameWindow {
  public:
    void Redraw() override { ++redraws; }
    void ToggleFullScreen() override { ++switches; }
    void ShowOverlay(const Overlay& o) override {
        overlay = o;
        shownPaused = o.paused;
        ++overlays;
    }
    const std::string& CaptionText() const override { return caption; }
    void ShowLastGame(std::optional<int32_t> score) override { lastGames.push_back(score); }
    int redraws = 0;
    int switches = 0;
    bool shownPaused = false;
    Overlay overlay;
    int overlays = 0;
    std::string caption;
    std::vector<std::optional<int32_t>> lastGames;
};

class LiveLoopTest : public test::ScratchDirectoryTest {
  protected:
    void SetUp() override {
        ScratchDirectoryTest::SetUp();
        if (!HasFatalFailure()) Start();
    }
    // The game at its title, with the score file as it is now.
    void Start() {
        loop_.reset();
        program_.emplace(surface_, pictures_, box_, dir_ / HighScoreFileName, &console_);
        program_->form.FormCreate(1);
        loop_.emplace(program_->form, program_->game, window_, program_->input, recorder_, log_,
                      signals_);
    }

    bool Turn(std::vector<E> events = {}) { return loop_->Turn(events); }
    // Long enough for a tick that was due at its end to be due for sure.
    static void WaitATick() { std::this_thread::sleep_for(TickTimer::Interval * 1.2); }
    bool ScoreSaved() const { return fs::exists(dir_ / HighScoreFileName); }

    NullSurface surface_;
    NullImageList pictures_;
    test::RecordingErrorBox box_;
    test::RecordingErrorBox console_;
    std::optional<HeadlessProgram> program_;
    CountingWindow window_;
    ReplayRecorder recorder_;
    TickLog log_;
    StopSignals signals_;
    std::optional<LiveLoop> loop_;
};

TEST_F(LiveLoopTest, TicksOnlyWhileTheGameIsActive) {
    WaitATick();
    EXPECT_TRUE(Turn());
    EXPECT_EQ(loop_->Ticks(), 0u) << "no tick before the window has the focus";

    EXPECT_TRUE(Turn({E::FocusGained}));
    EXPECT_EQ(loop_->Ticks(), 1u) << "the first tick is due as the focus comes";

    EXPECT_TRUE(Turn({E::FocusLost}));
    WaitATick();
    EXPECT_TRUE(Turn());
    EXPECT_EQ(loop_->Ticks(), 1u) << "no tick without the focus, however long";
    EXPECT_EQ(loop_->TimeToNext(TickTimer::Clock::now()), TickTimer::Clock::duration::max());

    EXPECT_TRUE(Turn({E::FocusGained}));
    EXPECT_EQ(loop_->Ticks(), 2u) << "the game goes on where it stood";
}

TEST_F(LiveLoopTest, TheWindowShowsAGameEndedUntilTheNextStarts) {
    using Shown = std::vector<std::optional<int32_t>>;
    GameState& game = program_->game;
    // A game of 1234 points whose pile has reached the top rows, at its last check.
    game.Phase = psTopCheck;
    game.Score = 1234;
    game.Board[3][1] = 0;
    EXPECT_TRUE(Turn({E::FocusGained}));
    ASSERT_EQ(game.Phase, psGameOver);
    EXPECT_EQ(window_.lastGames, Shown{1234}) << "the score as the game reached it";

    // Back on the title, as the shutter leaves it: still shown.
    game.Phase = psTitle;
    game.BYC = 0;
    WaitATick();
    EXPECT_TRUE(Turn());
    EXPECT_EQ(window_.lastGames, Shown{1234});

    // A button starts the next game.
    InputStates button;
    button.Set(stButton1);
    program_->input.Hold(button);
    WaitATick();
    EXPECT_TRUE(Turn());
    ASSERT_EQ(game.Phase, psStart);
    EXPECT_EQ(window_.lastGames, (Shown{1234, std::nullopt}));
    WaitATick();
    EXPECT_TRUE(Turn());
    EXPECT_EQ(loop_->Ticks(), 4u);
    EXPECT_EQ(window_.lastGames.size(), 2u) << "once for each change";
}

// The lines of `place` the window was last given, in order.
std::vector<std::string> LinesAt(const Overlay& overlay, OverlayLine::Place place) {
    std::vector<std::string> lines;
    for (const OverlayLine& line : overlay.lines)
        if (line.place == place) lines.push_back(line.text);
    return lines;
}

TEST_F(LiveLoopTest, AGameEndSaysTheScoreAndTheOwnBestKeptApartUntilAKeyOrTheTitle) {
    using Lines = std::vector<std::string>;
    const fs::path bestFile = dir_ / PlayerBestFileName;
    WriteBytes(bestFile, "1000\r\n");
    loop_->KeepBest(PlayerBest(bestFile), nullptr);
    GameState& game = program_->game;
    const auto endGame = [&](int32_t score) {
        game.Phase = psTopCheck;
        game.Score = score;
        game.Board[3][1] = 0;
        WaitATick();
        EXPECT_TRUE(Turn({E::FocusGained}));
        ASSERT_EQ(game.Phase, psGameOver);
    };
    endGame(1234);
    EXPECT_EQ(LinesAt(window_.overlay, OverlayLine::Place::Middle),
              (Lines{"Game over: 1234", "Your best: 1234, a new best!"}));
    EXPECT_EQ(ReadBytes(bestFile), "1234\r\n");
    EXPECT_FALSE(fs::exists(dir_ / HighScoreFileName)) << "score.atb is not touched";
    EXPECT_EQ(game.HighScore, 0) << "nor the rules' best";
    // A key at once, still held from the game, leaves it; one after a while takes it away.
    EXPECT_TRUE(Turn({E::KeyPressed}));
    EXPECT_FALSE(window_.overlay.Empty());
    std::this_thread::sleep_for(PlayerNotes::GameOverGrace);
    EXPECT_TRUE(Turn({E::KeyPressed}));
    EXPECT_TRUE(window_.overlay.Empty());

    // A lower score: the best stands, and goes with the title.
    Start();
    loop_->KeepBest(PlayerBest(bestFile), nullptr);
    endGame(900);
    EXPECT_EQ(LinesAt(window_.overlay, OverlayLine::Place::Middle),
              (Lines{"Game over: 900", "Your best: 1234"}));
    EXPECT_EQ(ReadBytes(bestFile), "1234\r\n");
    game.Phase = psGameOver;
    game.BYC = 50;
    WaitATick();
    EXPECT_TRUE(Turn());
    ASSERT_EQ(game.Phase, psTitle);
    EXPECT_TRUE(window_.overlay.Empty());
}

TEST_F(LiveLoopTest, PauseAndMuteSayWhatTheyDidAndTheSoundNoteGoesOfItself) {
    loop_->Notes() = PlayerNotes("P or Esc");
    EXPECT_TRUE(Turn({E::FocusGained, E::PauseSwitch}));
    EXPECT_TRUE(window_.overlay.paused);
    EXPECT_EQ(LinesAt(window_.overlay, OverlayLine::Place::Middle),
              (std::vector<std::string>{"PAUSED", "P or Esc to play on"}));
    EXPECT_TRUE(Turn({E::MuteSwitch}));
    EXPECT_EQ(LinesAt(window_.overlay, OverlayLine::Place::Top),
              std::vector<std::string>{"Sound off"});
    // Paused, the loop still wakes to take the note away.
    const auto now = TickTimer::Clock::now();
    EXPECT_LE(loop_->TimeToNext(now), PlayerNotes::SoundTime);
    std::this_thread::sleep_for(PlayerNotes::SoundTime);
    EXPECT_TRUE(Turn());
    EXPECT_EQ(LinesAt(window_.overlay, OverlayLine::Place::Top), std::vector<std::string>{});
    EXPECT_EQ(loop_->TimeToNext(TickTimer::Clock::now()), TickTimer::Clock::duration::max())
        << "nothing left to wake for";
    EXPECT_TRUE(Turn({E::MuteSwitch, E::PauseSwitch}));
    EXPECT_FALSE(window_.overlay.paused);
    EXPECT_EQ(LinesAt(window_.overlay, OverlayLine::Place::Top),
              std::vector<std::string>{"Sound on"});
}

TEST_F(LiveLoopTest, ThePlayersPauseStopsTheTicksWhateverTheFocusAndTheSameKeyGoesOn) {
    EXPECT_TRUE(Turn({E::FocusGained}));
    EXPECT_EQ(loop_->Ticks(), 1u);

    EXPECT_TRUE(Turn({E::PauseSwitch}));
    EXPECT_TRUE(window_.shownPaused);
    EXPECT_EQ(loop_->TimeToNext(TickTimer::Clock::now()), TickTimer::Clock::duration::max());
    // Leaving the window and coming back does not end the player's pause.
    EXPECT_TRUE(Turn({E::FocusLost}));
    EXPECT_TRUE(Turn({E::FocusGained}));
    WaitATick();
    EXPECT_TRUE(Turn());
    EXPECT_EQ(loop_->Ticks(), 1u) << "no tick while paused, however long";
    EXPECT_TRUE(loop_->Paused());

    EXPECT_TRUE(Turn({E::PauseSwitch}));
    EXPECT_FALSE(window_.shownPaused);
    EXPECT_EQ(loop_->Ticks(), 2u) << "the game goes on where it stood";
    // Without the focus, going on waits for it to come back.
    EXPECT_TRUE(Turn({E::PauseSwitch, E::FocusLost, E::PauseSwitch}));
    WaitATick();
    EXPECT_TRUE(Turn());
    EXPECT_EQ(loop_->Ticks(), 2u);
    EXPECT_TRUE(Turn({E::FocusGained}));
    EXPECT_EQ(loop_->Ticks(), 3u);
}

TEST_F(LiveLoopTest, TheCloseWorksWhilePaused) {
    EXPECT_TRUE(Turn({E::FocusGained, E::PauseSwitch}));
    EXPECT_FALSE(Turn({E::Close}));
    EXPECT_TRUE(ScoreSaved());
}

TEST_F(LiveLoopTest, TheMuteKeySwitchesTheSoundAndNotTheTicks) {
    EXPECT_TRUE(Turn({E::FocusGained, E::MuteSwitch}));
    EXPECT_TRUE(loop_->Muted());
    WaitATick();
    EXPECT_TRUE(Turn({E::MuteSwitch}));
    EXPECT_FALSE(loop_->Muted());
    EXPECT_EQ(loop_->Ticks(), 2u);
}

TEST_F(LiveLoopTest, WindowEventsReachTheWindowAndTheGameGoesOn) {
    EXPECT_TRUE(Turn({E::Redraw, E::FullScreenSwitch, E::Redraw}));
    EXPECT_EQ(window_.redraws, 2);
    EXPECT_EQ(window_.switches, 1);
    EXPECT_FALSE(ScoreSaved());
}

TEST_F(LiveLoopTest, CloseSavesTheBestScoreAndEnds) {
    EXPECT_FALSE(Turn({E::FocusGained, E::Close, E::Redraw}));
    EXPECT_EQ(loop_->ExitStatus(), 0);
    EXPECT_TRUE(ScoreSaved());
    EXPECT_EQ(window_.redraws, 0) << "nothing after the close is handled";
}

TEST_F(LiveLoopTest, SuspendSavesTheBestScoreAndTheGameGoesOn) {
    EXPECT_TRUE(Turn({E::FocusGained}));
    EXPECT_TRUE(Turn({E::FocusLost, E::Suspend}));
    EXPECT_TRUE(ScoreSaved());
    EXPECT_EQ(box_.shown.size(), 1u) << "only the missing file, at the start";
    EXPECT_TRUE(console_.shown.empty());

    WaitATick();
    EXPECT_TRUE(Turn({E::FocusGained}));
    EXPECT_EQ(loop_->Ticks(), 2u);
}

TEST_F(LiveLoopTest, AFailedSaveAtTheCloseIsShownOnceThenTheCloseGoesOn) {
#ifdef _WIN32
    // No symbolic links without privileges here: a read-only file, read but never replaced.
    const fs::path score = dir_ / HighScoreFileName;
    WriteBytes(score, "5\r\n");
    fs::permissions(score, fs::perms::owner_read);
#else
    // A link to a directory that is not there: no file to read, none can be made.
    fs::create_symlink("gone/score.atb", dir_ / HighScoreFileName);
#endif
    Start();
    EXPECT_TRUE(Turn({E::Close})) << "the player is told, and the game goes on";
    EXPECT_FALSE(Turn({E::Close}));
    EXPECT_EQ(loop_->ExitStatus(), 1);
#ifdef _WIN32
    fs::permissions(score, fs::perms::owner_all);
#endif
}

class KeptList final : public GameKeeper {
  public:
    void Keep(const FinishedGame& game) override { games.push_back(game); }
    std::vector<FinishedGame> games;
};

// A game the player ends is kept, as the replay of the ticks that played it, with its score;
// one a replay ends is not, nor any without a keeper.
TEST_F(LiveLoopTest, AGameThePlayerEndsIsKept) {
    for (const bool playerHas : {true, false}) {
        SCOPED_TRACE(playerHas ? "the player's" : "a replay's");
        Start();
        KeptList kept;
        loop_->KeepGames(
            &kept, [playerHas] { return playerHas; }, "2026-12-13");
        GameState& game = program_->game;
        InputStates button;
        button.Set(stButton1);
        program_->input.Hold(button);
        EXPECT_TRUE(Turn({E::FocusGained}));
        ASSERT_EQ(game.Phase, psStart) << "a button on the title starts a game";
        program_->input.Hold({});
        // Its pile at the top rows, at its last check.
        game.Phase = psTopCheck;
        game.Score = 4321;
        game.Board[3][1] = 0;
        WaitATick();
        EXPECT_TRUE(Turn());
        ASSERT_EQ(game.Phase, psGameOver);
        if (!playerHas) {
            EXPECT_TRUE(kept.games.empty());
            continue;
        }
        ASSERT_EQ(kept.games.size(), 1u);
        const FinishedGame& end = kept.games[0];
        EXPECT_EQ(end.score, 4321);
        EXPECT_EQ(end.ticks, 2u);
        EXPECT_EQ(end.day, "2026-12-13");
        EXPECT_TRUE(end.text.starts_with("# game ")) << end.text;
        EXPECT_NE(end.text.find(" UTC, score 4321, 2 ticks\n# day 2026-12-13\nseed 1\n"
                                "stButton1\n-\n"),
                  std::string::npos)
            << end.text;
    }
}

}  // namespace
}  // namespace quarnel
