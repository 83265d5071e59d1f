/*
 * Translates between the game's virtual key codes, SDL scancodes and keycodes, and the key names a
 * player writes. ScancodesOfKey turns a code into the physical keys to poll, KeyFromName parses a
 * name into an ActionKey, and KeyLabel turns one back into text for the screen. When parsing
 * fails, ClosestKeyName and KeyNameProblem offer a near name. Codes at or above vkPlatformKey
 * carry a raw SDL keycode offset by vkPlatformKey, which lets keys outside the table survive the
 * round trip.
 */
#include "platform/sdl/SdlVirtualKeys.h"

#include <algorithm>
#include <tuple>

#include <string>

#include "base/DisplayPath.h"
#include "platform/input/VirtualKeys.h"

namespace quarnel {
namespace {

// Maps the symbol to the key that bears it in the current layout. A symbol no key bears gives an
// empty list, so that code matches no key.
std::vector<SDL_Scancode> ByLayout(SDL_Keycode key) {
    const SDL_Scancode code = SDL_GetScancodeFromKey(key);
    if (code == SDL_SCANCODE_UNKNOWN) return {};
    return {code};
}

}  // namespace

std::vector<SDL_Scancode> ScancodesOfKey(uint32_t vk) {
    if (vk >= vkPlatformKey) return ByLayout(static_cast<SDL_Keycode>(vk - vkPlatformKey));
    // Letters and digits are contiguous in both numberings: vkA+7 becomes SDLK_a+7, which is 'h'.
    if (vk >= vkA && vk <= vkA + 25) return ByLayout(SDLK_a + static_cast<SDL_Keycode>(vk - vkA));
    if (vk >= vk0 && vk <= vk0 + 9) return ByLayout(SDLK_0 + static_cast<SDL_Keycode>(vk - vk0));
    // SDL numbers the keypad scancodes KP_1 through KP_9 and then KP_0, so 0 is mapped alone. For
    // the others, vkNumpad0+4 becomes KP_1+3, which is KP_4.
    if (vk == vkNumpad0) return {SDL_SCANCODE_KP_0};
    if (vk > vkNumpad0 && vk <= vkNumpad0 + 9)
        return {static_cast<SDL_Scancode>(SDL_SCANCODE_KP_1 + (vk - vkNumpad0 - 1))};
    if (vk >= vkF1 && vk < vkF1 + 12)
        return {static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + (vk - vkF1))};
    // SDL's F13 to F24 scancodes do not follow F12, so the second dozen is based on F13: vkF1+12
    // becomes F13.
    if (vk >= vkF1 + 12 && vk < vkF1 + 24)
        return {static_cast<SDL_Scancode>(SDL_SCANCODE_F13 + (vk - vkF1 - 12))};
    switch (vk) {
        case vkReturn:
            // Enter means the main key, the keypad Enter and SDL's second Return alike.
            return {SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER, SDL_SCANCODE_RETURN2};
        case vkSpace:
            return {SDL_SCANCODE_SPACE};
        case vkPause:
            return {SDL_SCANCODE_PAUSE};
        case vkEscape:
            return {SDL_SCANCODE_ESCAPE};
        case vkLeft:
            return {SDL_SCANCODE_LEFT};
        case vkUp:
            return {SDL_SCANCODE_UP};
        case vkRight:
            return {SDL_SCANCODE_RIGHT};
        case vkDown:
            return {SDL_SCANCODE_DOWN};
        default:
            return {};
    }
}

// The "alt+" prefix is matched in any case, but only when something follows it. A bare "alt+" is
// therefore looked up whole.
std::optional<ActionKey> KeyFromName(std::string_view name) {
    ActionKey key;
    constexpr std::string_view Alt = "alt+";
    if (name.size() > Alt.size()) {
        std::string start(name.substr(0, Alt.size()));
        for (char& c : start)
            c = static_cast<char>(SDL_tolower(c));
        if (start == Alt) {
            key.alt = true;
            name.remove_prefix(Alt.size());
        }
    }
    // Copied so that SDL receives a null-terminated string.
    const std::string text(name);
    const SDL_Keycode k = SDL_GetKeyFromName(text.c_str());
    if (k == SDLK_UNKNOWN) return std::nullopt;
    const auto from = [](SDL_Keycode code, SDL_Keycode first) {
        return static_cast<uint32_t>(code - first);
    };
    // Keys the table has codes for get those codes; any other known key falls through to default
    // and is stored as vkPlatformKey plus its keycode.
    if (k >= SDLK_a && k <= SDLK_z)
        key.code = vkA + from(k, SDLK_a);
    else if (k >= SDLK_0 && k <= SDLK_9)
        key.code = vk0 + from(k, SDLK_0);
    else if (k >= SDLK_KP_1 && k <= SDLK_KP_9)
        key.code = NumpadKey(1) + from(k, SDLK_KP_1);
    else if (k >= SDLK_F1 && k <= SDLK_F12)
        key.code = vkF1 + from(k, SDLK_F1);
    else if (k >= SDLK_F13 && k <= SDLK_F24)
        key.code = vkF1 + 12 + from(k, SDLK_F13);
    else
        switch (k) {
            case SDLK_KP_0:
                key.code = NumpadKey(0);
                break;
            case SDLK_RETURN:
                key.code = vkReturn;
                break;
            case SDLK_SPACE:
                key.code = vkSpace;
                break;
            case SDLK_PAUSE:
                key.code = vkPause;
                break;
            case SDLK_ESCAPE:
                key.code = vkEscape;
                break;
            case SDLK_LEFT:
                key.code = vkLeft;
                break;
            case SDLK_UP:
                key.code = vkUp;
                break;
            case SDLK_RIGHT:
                key.code = vkRight;
                break;
            case SDLK_DOWN:
                key.code = vkDown;
                break;
            default:
                // KeyLabel and ScancodesOfKey recover the keycode by subtracting vkPlatformKey.
                key.code = vkPlatformKey + static_cast<uint32_t>(k);
                break;
        }
    return key;
}

namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(SDL_tolower(c));
    return lower;
}

// Letters to add, drop or change to make one word the other.
std::size_t EditDistance(std::string_view a, std::string_view b) {
    // Single-row Levenshtein distance: diagonal holds the previous row's value at j-1 before it is
    // overwritten. "esc" against "escape" gives 3, the three letters added.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

// The "Alt+" prefix is stripped and later put back in the spelling the caller gave. A name that is
// empty once stripped gets no suggestion.
std::optional<std::string> ClosestKeyName(std::string_view name) {
    std::string alt;
    if (name.size() > 4 && Lower(name.substr(0, 4)) == "alt+") {
        alt = std::string(name.substr(0, 4));
        name.remove_prefix(4);
    }
    const std::string wanted = Lower(name);
    if (wanted.empty()) return std::nullopt;
    // Ranked by: begun by the name, then fewest edits, then its first letter, then shortest.
    std::optional<std::tuple<bool, std::size_t, bool, std::size_t, std::string>> best;
    // Tries every scancode's name, and keeps only names that KeyFromName itself accepts, so any
    // suggestion parses.
    for (int code = SDL_SCANCODE_UNKNOWN + 1; code < SDL_NUM_SCANCODES; ++code) {
        // The names of the physical keys, as a US keyboard has them: known before the video
        // is up, and taken by KeyFromName.
        const std::string known = SDL_GetScancodeName(static_cast<SDL_Scancode>(code));
        if (known.empty() || !KeyFromName(known)) continue;
        const std::string lower = Lower(known);
        const bool begun = lower.starts_with(wanted);
        const std::size_t edits = EditDistance(wanted, lower);
        // A candidate the name does not begin must lie within 2 edits and within half the name's
        // length. "retrun" against "return" is 2 edits with a limit of 3, so it passes; for a
        // two-letter name only 1 edit is allowed.
        if (!begun && (edits > 2 || edits > wanted.size() / 2)) continue;
        // The tuple compares in order, and false sorts before true, so prefix matches win first.
        // The name itself comes last to break ties alphabetically and is also the value returned.
        const auto rank = std::tuple{!begun, edits, lower[0] != wanted[0], known.size(), known};
        if (!best || rank < *best) best = rank;
    }
    if (!best) return std::nullopt;
    return alt + std::get<4>(*best);
}

std::optional<std::string> KeyNameProblem(std::string_view name) {
    // Only names KeyFromName rejects get a message, and the suggestion is added only when one is
    // near.
    if (KeyFromName(name)) return std::nullopt;
    // A slip of the pen is said with the name most likely meant.
    const auto closest = ClosestKeyName(name);
    return "no key is called " + QuotedToken(name) +
           (closest ? " (perhaps " + QuotedToken(*closest) + "?)" : "");
}

}  // namespace quarnel

namespace quarnel {

// For table codes this is the reverse of KeyFromName, with the game's own wording ("Esc", "Enter",
// "Keypad 4", "F13"). Platform keys take SDL's name for their keycode.
std::string KeyLabel(const ActionKey& key) {
    const uint32_t vk = key.code;
    std::string name;
    if (vk >= vkPlatformKey)
        name = SDL_GetKeyName(static_cast<SDL_Keycode>(vk - vkPlatformKey));
    else if (vk >= vkA && vk <= vkA + 25)
        name = std::string(1, static_cast<char>('A' + (vk - vkA)));
    else if (vk >= vk0 && vk <= vk0 + 9)
        name = std::string(1, static_cast<char>('0' + (vk - vk0)));
    else if (vk >= vkNumpad0 && vk <= vkNumpad0 + 9)
        name = "Keypad " + std::to_string(vk - vkNumpad0);
    else if (vk >= vkF1 && vk < vkF1 + 24)
        name = "F" + std::to_string(vk - vkF1 + 1);
    else
        switch (vk) {
            case vkReturn:
                name = "Enter";
                break;
            case vkSpace:
                name = "Space";
                break;
            case vkPause:
                name = "Pause";
                break;
            case vkEscape:
                name = "Esc";
                break;
            case vkLeft:
                name = "Left";
                break;
            case vkUp:
                name = "Up";
                break;
            case vkRight:
                name = "Right";
                break;
            case vkDown:
                name = "Down";
                break;
            default:
                break;
        }
    // A code SDL cannot name, or a code outside every range, shows as "?".
    if (name.empty()) name = "?";
    return key.alt ? "Alt+" + name : name;
}

}  // namespace quarnel
