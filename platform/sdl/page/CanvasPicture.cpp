#include <emscripten.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/compose/FrameChanges.h"
#include "platform/compose/Rgb565.h"
#include "platform/sdl/page/CanvasPicture.h"

namespace quarnel {
namespace {

static_assert(sizeof(FrameRect) == 4 * sizeof(int), "read by canvas_put as four ints");

// Puts the rectangles of `pixels` (width x height, a canvas's RGBA) onto the page's canvas.
// The ImageData is a view of the program's own memory, so nothing is copied but the
// rectangles, by the browser; it is made again when the memory has grown (which leaves every
// view of the old one empty). The canvas is opaque, as the frames are: the browser then
// composes the page without blending it. (No arrows and no === or !==, which clang-format
// would split.)
EM_JS(void, canvas_put,
      (const uint32_t* pixels, int width, int height, const FrameRect* rects, int count), {
          var canvas = Module.canvas || document.getElementById("canvas");
          var shown = Module.quarnelShown;
          if (!shown || shown.canvas != canvas || shown.buffer != HEAPU8.buffer ||
              shown.pixels != pixels) {
              var bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
              shown = Module.quarnelShown = {
                  canvas : canvas,
                  buffer : HEAPU8.buffer,
                  pixels : pixels,
                  context : canvas.getContext("2d", {alpha : false}),
                  image : new ImageData(bytes, width, height)
              };
          }
          for (var i = 0; i < count; i++) {
              var r = (rects >> 2) + 4 * i;
              shown.context.putImageData(shown.image, 0, 0, HEAP32[r], HEAP32[r + 1], HEAP32[r + 2],
                                         HEAP32[r + 3]);
          }
      });

// Frames straight onto the page's canvas, at their own size (the page scales the canvas): only
// the rectangles that changed are widened and put there. SDL's window surface would convert
// and put the whole frame each time, twice over.
class CanvasPicture final : public WindowPicture {
  public:
    CanvasPicture(int width, int height)
        : changes_(width, height), pixels_(static_cast<size_t>(width) * height) {}

    void Show(const SDL_Surface& frame) override {
        if (frame.w != changes_.Width() || frame.h != changes_.Height()) return;
        const std::vector<FrameRect>& rects = changes_.Take(frame.pixels, frame.pitch);
        const int width = changes_.Width();
        for (const FrameRect& r : rects) {
            const size_t at = static_cast<size_t>(r.y) * width + r.x;
            WidenRgb565ToAbgr(r.w, r.h, changes_.Shown() + at,
                              static_cast<int>(sizeof(uint16_t)) * width, &pixels_[at],
                              static_cast<int>(sizeof(uint32_t)) * width);
        }
        Put(rects);
        shown_ = true;
    }
    void Redraw() override {
        // The canvas keeps what it was given; only a frame of the whole is sent again.
        if (shown_) Put({{0, 0, changes_.Width(), changes_.Height()}});
    }
    std::string Description() const override { return "canvas, changed rectangles only"; }
    // The page scales the canvas.
    void SetIntegerScale(bool) override {}

  private:
    void Put(const std::vector<FrameRect>& rects) {
        if (rects.empty()) return;
        canvas_put(pixels_.data(), changes_.Width(), changes_.Height(), rects.data(),
                   static_cast<int>(rects.size()));
    }

    FrameChanges changes_;
    std::vector<uint32_t> pixels_;  // the frame as the canvas holds it
    bool shown_ = false;
};

}  // namespace

std::unique_ptr<WindowPicture> CanvasPictureOf(int width, int height) {
    return std::make_unique<CanvasPicture>(width, height);
}

}  // namespace quarnel
