// A whole game's worth of input from a pad alone: SDL's virtual game controller drives the
// main form, from the title to the close command.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <initializer_list>
#include <optional>

#include "app/Form1.h"
#include "game/GameState.h"
#include "platform/devices/HeadlessDevices.h"
#include "platform/input/KeyBindings.h"
#include "platform/sdl/SdlInput.h"
#include "tests/ScratchDirectoryTest.h"

namespace quarnel {
namespace {

// SDL's own layout of a virtual game controller's buttons.
constexpr int A = 0, B = 1, Back = 4, Start = 6, DpadDown = 12, DpadRight = 14;

class ControllerPlayTest : public test::ScratchDirectoryTest {
  protected:
    // The pad is attached and opened before input_ is built, and the score file is written before
    // the form is, so the form starts on a best score of 250, the value the close must write back.
    void SetUp() override {
        ScratchDirectoryTest::SetUp();
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        // The virtual controller gets 6 axes, 21 buttons and no hats, enough for every button
        // index named above.
        index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 21, 0);
        ASSERT_GE(index_, 0) << SDL_GetError();
        pad_ = SDL_JoystickOpen(index_);
        ASSERT_NE(pad_, nullptr) << SDL_GetError();
        WriteBytes(dir_ / "score.atb", "250\r\n");
        input_.emplace(KeyboardAssigns, nullptr);
        form_.emplace(game_,
                      TForm1::Components{surface_, pictures_, timer_, *input_, waves_, sound_},
                      TForm1::Window{caption_, errors_, errors_}, dir_ / "score.atb");
        form_->FormCreate(1);
    }
    // Teardown runs in the reverse order of SetUp: the form goes before input_, which it was
    // handed by reference, and the pad is closed before it is detached.
    void TearDown() override {
        form_.reset();
        input_.reset();
        if (pad_) SDL_JoystickClose(pad_);
        if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
        unsetenv("SDL_VIDEODRIVER");
        ScratchDirectoryTest::TearDown();
    }

    // Every button is set on each call, pressed only if listed, so each Hold replaces the whole
    // previous state rather than adding to it; axis 0 is the left stick's X, where -32768 is fully
    // left.
    void Hold(std::initializer_list<int> buttons, Sint16 leftX = 0) {
        for (int b = 0; b < SDL_JoystickNumButtons(pad_); ++b)
            SDL_JoystickSetVirtualButton(
                pad_, b, std::find(buttons.begin(), buttons.end(), b) != buttons.end());
        SDL_JoystickSetVirtualAxis(pad_, 0, leftX);
    }
    void Tick() { form_->TimerTimer(); }

    int index_ = -1;
    SDL_Joystick* pad_ = nullptr;
    GameState game_{};
    NullSurface surface_;
    NullImageList pictures_;
    TickTimer timer_;
    RecordingWaveList waves_;
    SilentSoundDevice sound_;
    RecordingCaption caption_;
    StderrErrorBox errors_;
    std::optional<SdlInput> input_;
    std::optional<TForm1> form_;
};

TEST_F(ControllerPlayTest, APadStartsPlaysAndClosesTheGame) {
    ASSERT_TRUE(input_->HasController());
    Tick();
    ASSERT_EQ(game_.Phase, psTitle);
    Hold({A});
    Tick();
    EXPECT_EQ(game_.Phase, psStart);
    Hold({});
    // The start phase hands over a falling piece within 200 ticks, or the assert below stops the
    // test.
    for (int tick = 0; tick < 200 && game_.Phase != psFall; ++tick)
        Tick();
    ASSERT_EQ(game_.Phase, psFall);

    const int column = game_.BX;
    Hold({DpadRight});
    Tick();
    EXPECT_EQ(game_.BX, column + 1) << "D-pad right";
    // Releasing the D-pad here means the return to the old column comes from the stick alone.
    Hold({}, -32768);
    Tick();
    EXPECT_EQ(game_.BX, column) << "left stick pushed left";
    const uint8_t type = game_.BF;
    Hold({B});
    Tick();
    EXPECT_NE(game_.BF, type) << "B turns the piece";
    const int row = game_.BY;
    Hold({DpadDown});
    Tick();
    EXPECT_GT(game_.BY, row) << "D-pad down drops the piece";

    // Back and Start held for a second close the game, which saves the best score.
    WriteBytes(dir_ / "score.atb", "");
    Hold({Back, Start});
    // Times are passed in rather than waited for: the chord counts only once held a full second,
    // so 0 and 500 ms after the press both answer false.
    const auto now = HeldChord::Clock::now();
    EXPECT_FALSE(input_->CloseRequested(now));
    EXPECT_FALSE(input_->CloseRequested(now + std::chrono::milliseconds(500)));
    ASSERT_TRUE(input_->CloseRequested(now + std::chrono::seconds(1)));
    EXPECT_TRUE(form_->FormClose().saved);
    // The file was emptied above, so its 250 can only come from the close's save.
    EXPECT_EQ(ReadBytes(dir_ / "score.atb"), "250\r\n");
}

}  // namespace
}  // namespace quarnel
