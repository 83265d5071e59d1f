#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/compose/KeyedPicture.h"

namespace quarnel {

// Where a frame is composed: 16-bit pixels, rows `pitch` bytes apart.
struct PixelTarget {
    void* pixels;
    int pitch;
    int width;
    int height;
};

// Keeps the fill and the draws of a frame until its pixels are wanted, then copies only what
// shows: where a later draw covers a stretch of a row with opaque pixels, the draws before it
// leave that stretch alone. A frame asked for exactly as the last one is not composed again.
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

    // Where each op lies on the target, in rows, columns and bands of columns.
    struct Placed {
        int top = 0, bottom = 0;  // target rows [top, bottom)
        int left = 0, right = 0;  // target columns [left, right)
        uint32_t touched = 0;     // bands the op reaches
        uint32_t whole = 0;       // bands it spans from side to side
        size_t visible = 0;       // where its rows' visible bands begin in visible_
        bool shows = false;       // some band of some row is visible
        bool clear = false;       // every band of every row is
    };
    // Rows are cut into bands of 32 pixels (wider on targets over 1024 pixels wide), so that
    // the part of a draw that later ones cover, such as the background behind the well's
    // blocks, need not be drawn.
    static constexpr int Bands = 32;
    static constexpr int BandPixels = 32;

    static constexpr size_t BlockRowBytes = 64;

    void Compose(const PixelTarget& target);
    void Place(const PixelTarget& target);
    void FindVisible(int height);
    // Calls part(left, right) for each stretch of target columns of the op in bands `bands`.
    template <typename Part>
    void ForStretches(const Placed& p, uint32_t bands, Part&& part) const;
    void DrawFill(const Op& op, const Placed& p, const PixelTarget& target) const;
    void DrawOpaque(const Op& op, const Placed& p, const PixelTarget& target) const;
    void DrawKeyed(const Op& op, const Placed& p, const PixelTarget& target) const;

    std::vector<Op> pending_;
    std::vector<Op> last_;    // the last frame composed that began with a fill
    bool lastValid_ = false;  // and the target still holds it
    // Reused from frame to frame:
    std::vector<Placed> placed_;     // per op
    std::vector<uint32_t> covered_;  // per row, bands covered by the ops after the one at hand
    std::vector<uint32_t> visible_;  // per op and row, the bands that show
    int bandWidth_ = BandPixels;
};

}  // namespace quarnel
