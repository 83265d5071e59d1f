/*
 * Chooses keys for the watch commands that collide neither with the player's bindings nor with the
 * codes the game keeps, and puts them into words for the note over a watch. The Choices table
 * gives each command its candidate names in order of preference. A command takes the first name
 * that parses and whose code is free, and that code then becomes taken, so no later command can
 * reuse it.
 */
#include "platform/sdl/SdlWatchKeys.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <set>

#include "platform/sdl/SdlVirtualKeys.h"

namespace quarnel {
namespace {

// Ten seconds of ticks.
constexpr int64_t SeekStep = 80;

// A watch command and its candidate key names, the most wanted first. The names go through
// KeyFromName, so they follow its rules.
struct Choice {
    WatchCommand command;
    std::initializer_list<const char*> names;
};

const Choice Choices[] = {
    {{WatchAction::Slower}, {"[", "-", "Keypad -"}},
    {{WatchAction::Faster}, {"]", "=", "Keypad +"}},
    {{WatchAction::StepBack}, {",", "Keypad 1"}},
    {{WatchAction::StepForward}, {".", "Keypad 3"}},
    {{WatchAction::Seek, 1}, {"Home", "Keypad 7"}},
    {{WatchAction::Seek, INT64_MAX}, {"End", "Keypad 9"}},
    {{WatchAction::SeekBy, -SeekStep}, {"PageUp"}},
    {{WatchAction::SeekBy, SeekStep}, {"PageDown"}},
    {{WatchAction::PlayFromHere}, {"T", "Insert"}},
    {{WatchAction::PlayThesePieces}, {"N", "Delete"}},
};

}  // namespace

std::vector<WatchKey> ChooseWatchKeys(const KeyBindings& bindings) {
    // Only the code is compared, not the Alt flag, so a key the player bound with Alt also blocks
    // the plain key.
    std::set<uint32_t> taken;
    for (const auto& keys : bindings.keys)
        for (const ActionKey& key : keys)
            taken.insert(key.code);
    for (const auto& codes : bindings.Assigns())
        taken.insert(codes.begin(), codes.end());
    std::vector<WatchKey> chosen;
    for (const Choice& choice : Choices)
        for (const char* name : choice.names) {
            const auto key = KeyFromName(name);
            if (!key || taken.contains(key->code)) continue;
            chosen.push_back({*key, choice.command});
            taken.insert(key->code);
            // One key per command: the later names are fallbacks only.
            break;
        }
    return chosen;
}

// The result is groups such as "P play, [ ] speed, , . step", one per kind of action, in a fixed
// order. A group with no keys is left out.
std::string WatchKeysInWords(const std::vector<WatchKey>& keys, const KeyBindings& bindings) {
    // The keys of the actions, one after the other.
    const auto named = [&](std::initializer_list<WatchAction> actions) {
        std::string names;
        for (const WatchAction action : actions)
            for (const WatchKey& key : keys)
                if (key.command.action == action)
                    names += (names.empty() ? "" : " ") + KeyLabel(key.key);
        return names;
    };
    std::string words;
    // Adds nothing for an empty group, so no stray commas appear.
    const auto add = [&](const std::string& names, const char* what) {
        if (names.empty()) return;
        words += (words.empty() ? "" : ", ") + names + " " + what;
    };
    // Play and pause go by the player's first pause key, not by a watch key.
    if (!bindings.keys[kaPause].empty()) add(KeyLabel(bindings.keys[kaPause].front()), "play");
    add(named({WatchAction::Slower, WatchAction::Faster}), "speed");
    add(named({WatchAction::StepBack, WatchAction::StepForward}), "step");
    add(named({WatchAction::Seek, WatchAction::SeekBy}), "seek");
    add(named({WatchAction::PlayFromHere}), "play from here");
    add(named({WatchAction::PlayThesePieces}), "play these pieces");
    return words;
}

}  // namespace quarnel
