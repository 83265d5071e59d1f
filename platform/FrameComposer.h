#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/KeyedPicture.h"

namespace quarnel {

// Where a frame is composed: 16-bit pixels, rows `pitch` bytes apart.
struct PixelTarget {
    void* pixels;
    int pitch;
    int width;
    int height;
};

// Keeps the fill and the draws of a frame until its pixels are wanted, then copies only what
// shows: a row that a later draw covers from edge to edge with opaque pixels is left to that
// draw. A frame asked for exactly as the last one is not composed again at all.
class FrameComposer {
  public:
    // The whole target becomes `colour`; draws before it are dropped, as it covers them.
    void Fill(uint16_t colour);
    // One pattern, which must exist, with its top-left corner at (x, y), clipped to the target.
    void Draw(const KeyedPicture& picture, int pattern, int x, int y);

    // Brings `target` up to date with what was asked since the last call; false when there was
    // nothing to do, because nothing was asked or because the asking began with a fill and
    // repeated the last such frame exactly, which the target, untouched since, still holds.
    bool ComposeOnto(const PixelTarget& target);
    // The target's pixels were changed from outside: the next frame is composed in full.
    void Forget() { lastValid_ = false; }

  private:
    struct Op {
        const KeyedPicture* picture;  // null for the fill
        int pattern;
        int x;
        int y;
        uint16_t colour;  // of the fill
        bool operator==(const Op&) const = default;
    };

    void Compose(const PixelTarget& target);
    // Whether the row `row` of the target is covered edge to edge by `op` with opaque pixels.
    static bool Covers(const Op& op, int row, int width);
    static std::pair<int, int> RowsOnTarget(const Op& op, int height);

    std::vector<Op> pending_;
    std::vector<Op> last_;             // the last frame composed that began with a fill
    bool lastValid_ = false;           // and the target still holds it
    std::vector<uint32_t> lastCover_;  // per row, the last op that covers it; reused
};

}  // namespace quarnel
