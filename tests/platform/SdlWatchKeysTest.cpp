// A watch's keys: never one the player or the game has for anything else.

#include "platform/sdl/SdlWatchKeys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/SdlVirtualKeys.h"

namespace quarnel {
namespace {

// The keys chosen, as "label=action:arg".
std::vector<std::string> Named(const std::vector<WatchKey>& keys) {
    std::vector<std::string> names;
    names.reserve(keys.size());
    for (const WatchKey& key : keys)
        names.push_back(KeyLabel(key.key) + "=" +
                        std::to_string(static_cast<int>(key.command.action)) + ":" +
                        std::to_string(key.command.arg));
    return names;
}

ActionKey Key(const char* name) {
    const auto key = KeyFromName(name);
    EXPECT_TRUE(key) << name;
    return key.value_or(ActionKey{});
}

TEST(SdlWatchKeysTest, TheFirstFreeKeyOfEachCommand) {
    const KeyBindings shipped = ShippedKeyBindings();
    EXPECT_EQ(Named(ChooseWatchKeys(shipped)),
              (std::vector<std::string>{"[=102:0", "]=101:0", ",=5:0", ".=4:0", "Home=3:1",
                                        "End=3:9223372036854775807", "PageUp=103:-80",
                                        "PageDown=103:80", "T=6:0", "N=7:0"}));
    EXPECT_EQ(WatchKeysInWords(ChooseWatchKeys(shipped), shipped),
              "P play, [ ] speed, , . step, Home End PageUp PageDown seek, T play from here, N "
              "play these pieces");

    // A player who has taken some of them, with Alt or without, for moves or switches.
    KeyBindings own = shipped;
    own.keys[kaLeft] = {Key("["), Key("T")};
    own.keys[kaMute] = {Key("Alt+]"), Key(".")};
    own.keys[kaPause] = {Key("-"), Key("Home")};
    own.keys[kaFullScreen] = {Key("N"), Key("Delete"), Key("Keypad 3")};
    // A key every candidate of which is taken has none: a step on, and these pieces.
    EXPECT_EQ(Named(ChooseWatchKeys(own)),
              (std::vector<std::string>{"Keypad -=102:0", "==101:0", ",=5:0", "Keypad 7=3:1",
                                        "End=3:9223372036854775807", "PageUp=103:-80",
                                        "PageDown=103:80", "Insert=6:0"}));
}

}  // namespace
}  // namespace quarnel
