/*
 * Builds the status caption in a fixed buffer, copying each label and then appending its number
 * with to_chars.
 */
#include "game/StatusCaption.h"

#include <algorithm>
#include <charconv>

namespace quarnel {

StatusCaption::StatusCaption(const GameState& gs) {
    char* out = text_;
    const auto put = [&out](std::string_view word, auto value) {
        out = std::copy(word.begin(), word.end(), out);
        // Each number fits in 11 characters, the width of -2147483648, so this end bound always
        // holds the widest value.
        out = std::to_chars(out, out + 11, value).ptr;
    };
    // Kept: "The status caption runs its words together" (docs/fidelity.md)
    put("POINT:", gs.Score);
    put("HIGH:", gs.HighScore);
    put("BF:", unsigned{gs.BF});
    put("/BX:", int{gs.BX});
    put("/BY:", int{gs.BY});
    put("/BYC:", int{gs.BYC});
    size_ = static_cast<size_t>(out - text_);
}

}  // namespace quarnel
