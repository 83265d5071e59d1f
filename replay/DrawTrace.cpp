/*
 * Passes every draw on to the real pictures and, while tracing is on, records the ones that hit a
 * known item and pattern. It writes them as a comma-joined list of name:x:y:pattern, and Bound
 * gives the room Write needs. Draws sizes a string to Bound, writes into it, then trims it.
 */
#include "replay/DrawTrace.h"

#include "render/PictureCatalogue.h"
#include "replay/TraceLine.h"

namespace quarnel {

void DrawTrace::DrawPattern(int item, int x, int y, int pattern) {
    // Forwarded first, whether or not tracing is on or the draw is recorded.
    pictures_.DrawPattern(item, x, y, pattern);
    if (!on_ || item < 0 || item >= PictureItemCount) return;
    if (!PictureGrids[item].Has(pattern)) return;
    draws_.push_back({item, x, y, pattern});
}

char* DrawTrace::Write(char* out) const {
    for (size_t i = 0; i < draws_.size(); ++i) {
        const Draw& d = draws_[i];
        if (i) *out++ = ',';
        out = WriteText(out, PictureCatalogue[d.item].name);
        for (int value : {d.x, d.y, d.pattern}) {
            *out++ = ':';
            out = WriteDecimal(out, value);
        }
    }
    return out;
}

std::string DrawTrace::Draws() const {
    std::string text(Bound(), '\0');
    // Trims the string from Bound() bytes down to what Write actually wrote.
    text.resize(static_cast<size_t>(Write(text.data()) - text.data()));
    return text;
}

}  // namespace quarnel
