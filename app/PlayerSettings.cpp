/*
 * Turns the settings file into the live game's options and keys, gathering every entry it drops
 * along the way. LoadSettings supplies the options and, for each action, the key names the file
 * gives. Each name is then resolved, and the ones that fail are added to the same problem list. At
 * the end the list is sorted by line, kept for the on-screen note, and reported on `err`.
 */
#include "app/PlayerSettings.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/DisplayPath.h"
#include "base/Report.h"
#include "platform/sdl/SdlVirtualKeys.h"
#include "settings/Settings.h"

namespace quarnel {

PlayerSettings ReadPlayerSettings(const std::optional<std::filesystem::path>& file,
                                  std::FILE* err) {
    PlayerSettings player;
    // With no file, the shipped key bindings and default options stand and nothing is reported.
    if (!file) return player;
    std::vector<SettingsProblem> skipped;
    const Settings settings = LoadSettings(*file, skipped);
    player.options = settings.options;

    for (int a = 0; a < KeyActionCount; ++a) {
        const auto action = static_cast<KeyAction>(a);
        const auto& names = settings.keys[a];
        // An action the file does not mention keeps its shipped keys.
        if (!names) continue;
        std::vector<ActionKey> keys;
        for (const KeyName& name : *names) {
            const auto key = KeyFromName(name.name);
            if (!key) {
                skipped.push_back({name.line, *KeyNameProblem(name.name) + "; skipped"});
            } else if (key->alt && IsHeldAction(action)) {
                skipped.push_back(
                    {name.line, QuotedToken(name.name) + ": " + std::string(KeyActionName(action)) +
                                    " is held, and takes a key without Alt; skipped"});
            } else {
                keys.push_back(*key);
            }
        }
        // Keys that all failed leave the action its own rather than none.
        if (!keys.empty() || names->empty()) player.keys.keys[a] = std::move(keys);
    }
    // Stable, so problems on one line keep their order. PlayerNotes shows skipped.front() as the
    // first problem, so the order matters there.
    std::stable_sort(skipped.begin(), skipped.end(),
                     [](const auto& a, const auto& b) { return a.line < b.line; });
    player.skipped = skipped;
    player.fileName = file->filename().string();
    // The copy in player.skipped is taken before the list is moved away here.
    for (const std::string& line : DescribeProblems(file->string(), std::move(skipped)))
        Report(err, line);
    return player;
}

}  // namespace quarnel
