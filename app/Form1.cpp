#include "app/Form1.h"

#include <chrono>

#include "app/Application.h"
#include "game/PhaseMachine.h"
#include "game/PieceCatalogue.h"
#include "game/StatusCaption.h"
#include "render/Frame.h"
#include "score/HighScoreFile.h"
#include "score/HighScoreMessages.h"

namespace quarnel {

TForm1::TForm1(GameState& game, Components components, Window window,
               std::filesystem::path highScoreFile)
    : DXDraw(components.DXDraw),
      List(components.List),
      Timer(components.Timer),
      DXInput(components.DXInput),
      Wave(components.Wave),
      Sound(components.Sound),
      game_(game),
      window_(window),
      highScoreFile_(std::move(highScoreFile)) {}

void TForm1::FormCreate(uint32_t seed) {
    random_.Seed(seed);
    const auto loaded = LoadHighScore(highScoreFile_);
    game_.HighScore = loaded.value_or(0);
    if (!loaded) {
        window_.errors.ShowError(ApplicationTitle, HighScoreMessage(loaded.error(), highScoreFile_,
                                                                    HighScoreMoment::Load));
        // Saving 0 over a file that holds a score the game could not read would lose it.
        keepHighScoreFile_ = loaded.error().error != HighScoreError::NotFound;
    }
    game_.Score = 0;
    game_.Phase = psTitle;
    ClearBoard(game_);
}

void TForm1::TimerTimer() {
    // A frame that nobody sees is left out; the frame changes nothing but the screen.
    const bool framed = !(DXDraw.Unseen() && List.Unseen());
    DXInput.Update();
    // Kept: "The caption shows the state before the tick" (docs/fidelity.md)
    window_.caption.SetCaption(StatusCaption(game_).Text());
    if (framed) BeginFrame(DXDraw, List);
    StepServices services{DXInput.States(), random_, Wave, window_.caption};
    RunPhaseStep(game_, services);
    if (framed) FinishFrame(game_, DXDraw, List);
}

TForm1::CloseResult TForm1::FormClose(CloseSource source) {
    ErrorBox& report = source == CloseSource::Player ? window_.errors : window_.console;
    if (keepHighScoreFile_) {
        report.ShowError(ApplicationTitle, HighScoreKeptMessage(highScoreFile_));
        return {true, true};
    }

    // Kept: "The best score never rises" (docs/fidelity.md)
    const auto saved = SaveHighScore(highScoreFile_, game_.HighScore);
    if (saved) return {true, true};
    // The player has been told once that the score cannot be saved; a second close means it.
    if (source == CloseSource::System || saveFailed_) {
        window_.console.ShowError(ApplicationTitle, HighScoreErrorText(saved.error()));
        return {true, false};
    }
    saveFailed_ = true;
    report.ShowError(ApplicationTitle,
                     HighScoreMessage(saved.error(), highScoreFile_, HighScoreMoment::Save));
    return {false, false};
}

bool TForm1::TouchCheck(uint8_t type) const {
    return quarnel::TouchCheck(game_, type);
}

uint32_t SeedFromTimeOfDay() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto sinceMidnight = now - floor<days>(now);
    return static_cast<uint32_t>(duration_cast<milliseconds>(sinceMidnight).count());
}

}  // namespace quarnel
