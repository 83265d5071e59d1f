/*
 * Translates input states to and from the names replay files use, through one table built on first
 * use.
 */
#include "platform/devices/InputStates.h"

#include <array>
#include <string>

namespace quarnel {
namespace {

const std::array<std::string, InputStateCount>& Names() {
    // Built once on the first call: the four directions first, then button b at index b + 3, so
    // stButton1 is at 4.
    static const auto Spellings = [] {
        std::array<std::string, InputStateCount> n{"stUp", "stDown", "stLeft", "stRight"};
        for (int b = 1; b <= 32; ++b)
            n[ButtonState(b)] = "stButton" + std::to_string(b);
        return n;
    }();
    return Spellings;
}

}  // namespace

std::string_view InputStateName(InputState s) {
    // A state out of range gets an empty name.
    return s < InputStateCount ? std::string_view(Names()[s]) : std::string_view();
}

std::optional<InputState> InputStateFromName(std::string_view name) {
    const auto& names = Names();
    // A linear search; an unknown name gives nullopt.
    for (int i = 0; i < InputStateCount; ++i)
        if (names[i] == name) return static_cast<InputState>(i);
    return std::nullopt;
}

}  // namespace quarnel
