#pragma once

#include <cstdint>
#include <vector>

namespace quarnel {

// A rectangle of a frame, in pixels.
struct FrameRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool operator==(const FrameRect&) const = default;
};

// The frames shown one after another, and where each differs from the one before: so that a
// screen is sent only the pixels that changed, in a few rectangles.
class FrameChanges {
  public:
    // At most this many rectangles; more would each cost more to send than the pixels they
    // leave out.
    static constexpr int MaxRects = 8;

    FrameChanges(int width, int height);

    // Takes the next frame (RGB565, `pitch` bytes a row, of the size given above) and returns
    // rectangles, apart and top to bottom, covering every pixel that differs from the frame
    // taken before: none when it is the same, the whole frame for the first.
    const std::vector<FrameRect>& Take(const void* pixels, int pitch);
    // The frame taken last, row after row.
    const uint16_t* Shown() const { return shown_.data(); }
    int Width() const { return width_; }
    int Height() const { return height_; }

  private:
    int width_;
    int height_;
    std::vector<uint16_t> shown_;
    bool taken_ = false;
    std::vector<FrameRect> rects_;
};

}  // namespace quarnel
