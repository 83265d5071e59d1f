#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/input/KeyBindings.h"
#include "platform/sdl/SdlInput.h"
#include "tests/GameHarness.h"

namespace quarnel {
namespace {

using test::Held;

// A joystick that SDL makes up, plugged in and out while the input device runs.
class SdlInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // As the game starts it: the joystick with SDL's game-controller mappings.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    }
    void TearDown() override {
        if (stick_) SDL_JoystickClose(stick_);
        if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
        unsetenv("SDL_VIDEODRIVER");
    }

    // A device of `type`; SDL maps a virtual game controller's buttons in SDL's own order
    // (A, B, X, Y, Back, Guide, Start, ..., D-pad up, down, left, right as 11..14) and its
    // first two axes as the left stick.
    void PlugIn(SDL_JoystickType type = SDL_JOYSTICK_TYPE_GAMECONTROLLER, int axes = 2,
                int buttons = 32, int hats = 0) {
        index_ = SDL_JoystickAttachVirtual(type, axes, buttons, hats);
        ASSERT_GE(index_, 0) << SDL_GetError();
        stick_ = SDL_JoystickOpen(index_);
        ASSERT_NE(stick_, nullptr) << SDL_GetError();
    }
    void Unplug() {
        SDL_JoystickClose(stick_);
        stick_ = nullptr;
        ASSERT_EQ(SDL_JoystickDetachVirtual(index_), 0) << SDL_GetError();
        index_ = -1;
    }
    // The event loop's part: hands the device what has happened.
    static void DeliverEvents(SdlInput& input) {
        SDL_JoystickUpdate();
        SDL_Event event;
        while (SDL_PollEvent(&event))
            input.HandleEvent(event);
    }

    void Hold(std::initializer_list<int> buttons) {
        for (int b = 0; b < SDL_JoystickNumButtons(stick_); ++b)
            SDL_JoystickSetVirtualButton(
                stick_, b, std::find(buttons.begin(), buttons.end(), b) != buttons.end());
    }

    int index_ = -1;
    SDL_Joystick* stick_ = nullptr;
};

TEST_F(SdlInputTest, AJoystickPluggedInWhileRunningIsReadAndLetGo) {
    SdlInput input(KeyboardAssigns, nullptr);
    input.Update();
    EXPECT_FALSE(input.HasJoystick());
    EXPECT_EQ(input.States(), InputStates{});

    PlugIn();
    DeliverEvents(input);
    ASSERT_TRUE(input.HasJoystick());
    const struct {
        Sint16 x, y;
        int button;  // 0-based, -1 for none
        InputStates states;
    } cases[] = {
        {0, 0, -1, {}},
        {-20000, 10000, 0, Held({stLeft, stButton1})},  // y within half its travel
        {32767, 32767, 1, Held({stRight, stDown, stButton2})},
        {0, -32768, 31, Held({stUp, stButton32})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " button " << c.button);
        SDL_JoystickSetVirtualAxis(stick_, 0, c.x);
        SDL_JoystickSetVirtualAxis(stick_, 1, c.y);
        for (int b = 0; b < 32; ++b)
            SDL_JoystickSetVirtualButton(stick_, b, b == c.button);
        input.Update();
        EXPECT_EQ(input.States(), c.states);
    }

    Unplug();
    DeliverEvents(input);
    EXPECT_FALSE(input.HasJoystick());
    input.Update();
    EXPECT_EQ(input.States(), InputStates{});
}

TEST_F(SdlInputTest, AGameControllersPadAndButtonsAreReadAsMapped) {
    PlugIn(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 21, 0);
    SdlInput input(KeyboardAssigns, nullptr);
    ASSERT_TRUE(input.HasController());
    constexpr int A = 0, B = 1, X = 2, Back = 4, Start = 6, Up = 11, Down = 12, Left = 13,
                  Right = 14;
    const struct {
        std::initializer_list<int> buttons;
        Sint16 leftX, leftY;
        InputStates states;  // the raw button states included
    } cases[] = {
        {{Up}, 0, 0, Held({stUp, ButtonState(Up + 1)})},
        {{Down, Left}, 0, 0, Held({stDown, stLeft, ButtonState(Down + 1), ButtonState(Left + 1)})},
        {{Right, A}, 0, 0, Held({stRight, stButton1, ButtonState(Right + 1)})},
        {{B}, 0, 0, Held({stButton2})},
        {{X, Back, Start},
         0,
         0,
         Held({ButtonState(X + 1), ButtonState(Back + 1), ButtonState(Start + 1)})},
        {{}, 20000, -20000, Held({stRight, stUp})},
        {{}, 15000, 15000, {}},  // within half the stick's travel
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::vector<int>(c.buttons)));
        Hold(c.buttons);
        SDL_JoystickSetVirtualAxis(stick_, 0, c.leftX);
        SDL_JoystickSetVirtualAxis(stick_, 1, c.leftY);
        input.Update();
        EXPECT_EQ(input.States(), c.states);
    }
}

TEST_F(SdlInputTest, AMappingFromTheEnvironmentIsFollowed) {
    // A stick SDL knows nothing of, with its face buttons wired the other way round.
    PlugIn(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 12, 0);
    EXPECT_FALSE(SdlInput(KeyboardAssigns, nullptr).HasController());

    // The mapping a player would give it in SDL_GAMECONTROLLERCONFIG, which SDL reads when
    // its joystick support starts.
    char guid[33];
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(stick_), guid, sizeof guid);
    std::fill(guid + 4, guid + 8, '0');  // mappings leave out the check sum of the name
    const std::string mapping = std::string(guid) +
                                ",Crossed Pad,a:b3,b:b2,back:b8,start:b9,dpup:b4,dpdown:b5,"
                                "dpleft:b6,dpright:b7,leftx:a0,lefty:a1,platform:Linux";
    Unplug();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    setenv("SDL_GAMECONTROLLERCONFIG", mapping.c_str(), 1);
    const int started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    unsetenv("SDL_GAMECONTROLLERCONFIG");
    ASSERT_EQ(started, 0) << SDL_GetError();
    PlugIn(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 12, 0);

    SdlInput input(KeyboardAssigns, nullptr);
    ASSERT_TRUE(input.HasController());
    Hold({3});
    input.Update();
    EXPECT_EQ(input.States(), Held({stButton1, ButtonState(4)}));
    Hold({6, 2});
    input.Update();
    EXPECT_EQ(input.States(), Held({stLeft, stButton2, ButtonState(3), ButtonState(7)}));
}

TEST_F(SdlInputTest, AHatPushesTheDirectionsOfAnyJoystick) {
    PlugIn(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 2);
    SdlInput input(KeyboardAssigns, nullptr);
    ASSERT_FALSE(input.HasController());
    const struct {
        Uint8 hat0, hat1;
        InputStates states;
    } cases[] = {
        {SDL_HAT_CENTERED, SDL_HAT_CENTERED, {}},
        {SDL_HAT_LEFT, SDL_HAT_CENTERED, Held({stLeft})},
        {SDL_HAT_RIGHTDOWN, SDL_HAT_CENTERED, Held({stRight, stDown})},
        {SDL_HAT_CENTERED, SDL_HAT_UP, Held({stUp})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.hat0} << " " << int{c.hat1});
        SDL_JoystickSetVirtualHat(stick_, 0, c.hat0);
        SDL_JoystickSetVirtualHat(stick_, 1, c.hat1);
        input.Update();
        EXPECT_EQ(input.States(), c.states);
    }
}

// A key's press as the event loop hands it over.
SDL_Event KeyDown(SDL_Scancode key, bool repeat = false) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = key;
    event.key.keysym.sym = SDL_GetKeyFromScancode(key);
    event.key.repeat = repeat ? 1 : 0;
    return event;
}

TEST_F(SdlInputTest, AKeyTappedBetweenTwoTicksCountsOnceInTheNext) {
    SdlInput input(ShippedKeyBindings(), nullptr);
    // Pressed and let go again before the tick: the key state no longer holds it.
    input.HandleEvent(KeyDown(SDL_SCANCODE_LEFT));
    input.Update();
    EXPECT_EQ(input.States(), Held({stLeft}));
    input.Update();
    EXPECT_EQ(input.States(), InputStates{}) << "once only";

    // Several between two ticks count together, as if held together.
    input.HandleEvent(KeyDown(SDL_SCANCODE_X));
    input.HandleEvent(KeyDown(SDL_SCANCODE_J));
    input.Update();
    EXPECT_EQ(input.States(), Held({stDown, stButton2, stButton3}));

    // A key's repeat is no press; a key bound to nothing holds nothing.
    input.HandleEvent(KeyDown(SDL_SCANCODE_H, true));
    input.HandleEvent(KeyDown(SDL_SCANCODE_Q));
    input.Update();
    EXPECT_EQ(input.States(), InputStates{});

    // Pressed while the ticks stood still, it is forgotten as they go on.
    input.HandleEvent(KeyDown(SDL_SCANCODE_L));
    input.ForgetPresses();
    input.Update();
    EXPECT_EQ(input.States(), InputStates{});

    // As the game has always read keys: only what is held at the tick.
    input.SetShortTaps(false);
    input.HandleEvent(KeyDown(SDL_SCANCODE_LEFT));
    input.Update();
    EXPECT_EQ(input.States(), InputStates{});
}

TEST_F(SdlInputTest, APadsButtonTappedBetweenTwoTicksCountsOnceInTheNext) {
    PlugIn(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 21, 0);
    SdlInput input(KeyboardAssigns, nullptr);
    ASSERT_TRUE(input.HasController());
    constexpr int A = 0, Left = 13;
    const auto now = HeldChord::Clock::now();
    // The pad is read between ticks too (for Back and Start); what it saw is kept.
    Hold({A});
    EXPECT_FALSE(input.CloseRequested(now));
    Hold({});
    input.Update();
    EXPECT_EQ(input.States(), Held({stButton1, ButtonState(A + 1)}));
    input.Update();
    EXPECT_EQ(input.States(), InputStates{});

    // Through the event loop, as a joystick's events come when SDL reads it.
    Hold({Left});
    DeliverEvents(input);
    Hold({});
    DeliverEvents(input);
    input.Update();
    EXPECT_EQ(input.States(), Held({stLeft, ButtonState(Left + 1)}));
    SDL_Event left;
    EXPECT_EQ(SDL_PeepEvents(&left, 1, SDL_PEEKEVENT, SDL_JOYAXISMOTION, SDL_CONTROLLERBUTTONUP), 0)
        << "no pad event is left to wake the event loop";

    input.SetShortTaps(false);
    Hold({A});
    EXPECT_FALSE(input.CloseRequested(now));
    Hold({});
    input.Update();
    EXPECT_EQ(input.States(), InputStates{});
}

TEST_F(SdlInputTest, BackAndStartHeldForASecondAskToClose) {
    using namespace std::chrono_literals;
    PlugIn(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 21, 0);
    SdlInput input(KeyboardAssigns, nullptr);
    ASSERT_TRUE(input.HasController());
    const auto t0 = HeldChord::Clock::now();
    constexpr int Back = 4, Start = 6;

    Hold({Back});
    EXPECT_FALSE(input.CloseRequested(t0));
    EXPECT_FALSE(input.CloseRequested(t0 + 2s));  // Back alone is no close
    Hold({Back, Start});
    EXPECT_FALSE(input.CloseRequested(t0 + 3s));
    EXPECT_FALSE(input.CloseRequested(t0 + 3999ms));
    EXPECT_TRUE(input.CloseRequested(t0 + 4s));
    EXPECT_FALSE(input.CloseRequested(t0 + 5s));
    Hold({});
    EXPECT_FALSE(input.CloseRequested(t0 + 6s));
    Hold({Back, Start});
    EXPECT_FALSE(input.CloseRequested(t0 + 7s));
    EXPECT_TRUE(input.CloseRequested(t0 + 8s));
}

}  // namespace
}  // namespace quarnel
