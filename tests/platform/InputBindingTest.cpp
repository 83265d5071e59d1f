#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "platform/input/HeldChord.h"
#include "platform/input/JoystickBinding.h"
#include "platform/input/KeyBindings.h"
#include "platform/input/TouchButtons.h"
#include "tests/GameHarness.h"

namespace quarnel {
namespace {

using test::Held;

InputStates KeysHeld(std::initializer_list<uint32_t> keys) {
    return StatesFromKeys(KeyboardAssigns, [&](uint32_t key) {
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    });
}

TEST(KeyBindingsTest, TheShippedTableAsStored) {
    // 36 entries of three 32-bit codes, little-endian: 432 bytes in state order.
    std::vector<uint32_t> codes;
    for (const auto& entry : KeyboardAssigns)
        codes.insert(codes.end(), entry.begin(), entry.end());
    ASSERT_EQ(codes.size() * sizeof(uint32_t), 432u);
    std::vector<uint32_t> expected(108, 0);
    const uint32_t bound[][4] = {
        // state, key 1, key 2, key 3
        {0, 0x4B, 0x26, 0x68}, {1, 0x4A, 0x28, 0x62}, {2, 0x48, 0x25, 0x64}, {3, 0x4C, 0x27, 0x66},
        {4, 0x5A, 0x20, 0},    {5, 0x58, 0x0D, 0},    {6, 0x58, 0, 0},       {12, 0x71, 0, 0},
    };
    for (const auto& b : bound)
        std::memcpy(&expected[b[0] * 3], &b[1], 3 * sizeof(uint32_t));
    EXPECT_EQ(codes, expected);
}

TEST(KeyBindingsTest, HeldKeysGiveTheirStates) {
    const struct {
        std::initializer_list<uint32_t> keys;
        InputStates states;
    } cases[] = {
        {{}, {}},
        {{LetterKey('Z')}, Held({stButton1})},
        {{vkSpace}, Held({stButton1})},
        {{vkReturn}, Held({stButton2})},
        // X is bound to two states.
        {{LetterKey('X')}, Held({stButton2, stButton3})},
        // Two keys of one state hold it once; keys of opposite states hold both.
        {{LetterKey('H'), vkLeft}, Held({stLeft})},
        {{vkLeft, LetterKey('L')}, Held({stLeft, stRight})},
        {{NumpadKey(2), NumpadKey(6)}, Held({stDown, stRight})},
        {{LetterKey('K'), vkUp, NumpadKey(8), FunctionKey(2)}, Held({stUp, stButton9})},
        // Keys that no state names hold nothing.
        {{LetterKey('A'), NumpadKey(5), FunctionKey(1), vkNone}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::vector<uint32_t>(c.keys)));
        EXPECT_EQ(KeysHeld(c.keys), c.states);
    }
}

TEST(KeyBindingsTest, TheShippedBindingsGiveTheShippedTable) {
    EXPECT_EQ(ShippedKeyBindings().Assigns(), ListsOf(KeyboardAssigns));
    for (int a = 0; a < KeyActionCount; ++a)
        EXPECT_EQ(KeyActionFromName(KeyActionName(static_cast<KeyAction>(a))), a);
    EXPECT_EQ(KeyActionFromName("jump"), std::nullopt);
}

TEST(KeyBindingsTest, OwnKeysReplaceAMovesKeysAndLeaveTheRest) {
    KeyBindings own = ShippedKeyBindings();
    own.keys[kaLeft] = {{LetterKey('A')}, {vkPlatformKey + ';'}, {LetterKey('Q'), true}};
    own.keys[kaClockwise] = {};
    const KeyLists lists = own.Assigns();
    const struct {
        std::initializer_list<uint32_t> keys;
        InputStates states;
    } cases[] = {
        {{LetterKey('A')}, Held({stLeft})},
        {{vkPlatformKey + ';'}, Held({stLeft})},
        {{LetterKey('H'), vkLeft, LetterKey('Q')}, {}},  // no longer left; Alt+Q is no move
        {{vkReturn}, {}},
        // X holds button 3 still, which no one rebinds; Up and button 9 keep theirs too.
        {{LetterKey('X'), LetterKey('K'), FunctionKey(2)}, Held({stButton3, stUp, stButton9})},
        {{LetterKey('L'), LetterKey('Z')}, Held({stRight, stButton1})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::vector<uint32_t>(c.keys)));
        EXPECT_EQ(StatesFromKeys(lists,
                                 [&](uint32_t key) {
                                     return std::find(c.keys.begin(), c.keys.end(), key) !=
                                            c.keys.end();
                                 }),
                  c.states);
    }
}

TEST(JoystickBindingTest, AxesCountOnlyBeyondHalfTheirTravel) {
    const struct {
        int16_t raw;
        int position;
    } cases[] = {
        {0, 0},
        {-16384, 0},
        {16400, 0},  // exactly half the travel is still inside the
                     // dead zone
        {16417, 501},
        {-16417, -501},
        {32767, 1000},
        {-32768, -1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(AxisPosition(c.raw), c.position);
    }
}

TEST(JoystickBindingTest, StickAndButtonsGiveTheirStates) {
    const struct {
        JoystickReading stick;
        InputStates states;
    } cases[] = {
        {{0, 0, 0}, {}},
        {{-600, 0, 0}, Held({stLeft})},
        {{1000, 0, 0}, Held({stRight})},
        {{0, -700, 0}, Held({stUp})},
        {{0, 800, 0}, Held({stDown})},
        {{900, 900, 0b11}, Held({stRight, stDown, stButton1, stButton2})},
        {{0, 0, 1u << 8}, Held({stButton9})},
        {{0, 0, 1u << 31}, Held({stButton32})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stick.x << "," << c.stick.y << " " << c.stick.buttons);
        EXPECT_EQ(StatesFromJoystick(c.stick), c.states);
    }
}

TEST(JoystickBindingTest, HatsPushTheDirectionsAsTheStickDoes) {
    const struct {
        JoystickReading stick;
        InputStates states;
    } cases[] = {
        {{.hat = {.up = true}}, Held({stUp})},
        {{.hat = {.down = true, .left = true}}, Held({stDown, stLeft})},
        {{.buttons = 0b10, .hat = {.right = true}}, Held({stRight, stButton2})},
        // Stick and hat pushed opposite ways hold both, as two keys would.
        {{.x = -800, .hat = {.right = true}}, Held({stLeft, stRight})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.states.Bits()));
        EXPECT_EQ(StatesFromJoystick(c.stick), c.states);
    }
}

TEST(JoystickBindingTest, ControllerPadStickAndFaceButtons) {
    const struct {
        ControllerReading pad;
        InputStates states;
    } cases[] = {
        {{}, {}},
        {{.south = true}, Held({stButton1})},
        {{.east = true}, Held({stButton2})},
        {{.leftX = 600, .leftY = 700}, Held({stRight, stDown})},
        {{.leftY = -1000}, Held({stUp})},
        {{.dpad = {.left = true}, .south = true, .east = true},
         Held({stLeft, stButton1, stButton2})},
        {{.leftX = -1000, .dpad = {.down = true}}, Held({stLeft, stDown})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.states.Bits()));
        EXPECT_EQ(StatesFromController(c.pad), c.states);
    }
}

TEST(HeldChordTest, FiresOnceAfterTheHoldTimeUntilLetGo) {
    using namespace std::chrono_literals;
    HeldChord chord(1s);
    const HeldChord::Clock::time_point t0{};
    const struct {
        bool held;
        std::chrono::milliseconds at;
        bool fires;
    } steps[] = {
        {false, 0ms, false},    {true, 100ms, false},  // held from here
        {true, 1099ms, false},                         // not yet a second
        {false, 1100ms, false},                        // let go: the second starts again
        {true, 1200ms, false},  {true, 2199ms, false},
        {true, 2200ms, true},   {true, 2300ms, false},  // once per hold
        {true, 9000ms, false},  {false, 9100ms, false},
        {true, 9200ms, false},  {true, 10200ms, true},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.at.count());
        EXPECT_EQ(chord.Fires(s.held, t0 + s.at), s.fires);
    }
}

TEST(TouchButtonsTest, HeldAndBriefPressesReachTheNextTick) {
    const auto bit = [](TouchButton b) { return uint32_t{1} << b; };
    TouchButtons touch;
    // Each step: the masks the page reports between two ticks, then what the tick reads.
    const struct {
        std::vector<uint32_t> masks;
        InputStates states;
    } steps[] = {
        {{}, {}},
        {{bit(tbTurnAnticlockwise)}, Held({stButton1})},
        {{0}, {}},
        // A tap within one tick is held for that tick only.
        {{bit(tbMoveLeft), 0}, Held({stLeft})},
        {{}, {}},
        // Held across ticks, and a second finger on top of it.
        {{bit(tbMoveRight)}, Held({stRight})},
        {{}, Held({stRight})},
        {{bit(tbMoveRight) | bit(tbSoftDrop)}, Held({stRight, stDown})},
        // Let go of one and tap another: the one let go is not held, the tap is.
        {{bit(tbSoftDrop), bit(tbSoftDrop) | bit(tbTurnClockwise), bit(tbSoftDrop)},
         Held({stDown, stButton2})},
        {{}, Held({stDown})},
        // Held at one tick and let go before the next: that one tick only.
        {{bit(tbSoftDrop) | bit(tbMoveLeft)}, Held({stDown, stLeft})},
        {{bit(tbSoftDrop)}, Held({stDown})},
        // Bits beyond the buttons hold nothing.
        {{0xffffffe0u, 0}, {}},
    };
    int tick = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(++tick);
        for (uint32_t m : s.masks)
            touch.Hold(m);
        EXPECT_EQ(touch.Take(), s.states);
    }
}

}  // namespace
}  // namespace quarnel
