#pragma once

#include "platform/compose/FrameComposer.h"
#include "platform/devices/Surface.h"
#include "platform/sdl/FramePresenter.h"
#include "platform/sdl/SdlHandles.h"

namespace quarnel {

inline constexpr int ScreenWidth = 640;
inline constexpr int ScreenHeight = 480;
inline constexpr Uint32 ScreenFormat = SDL_PIXELFORMAT_RGB565;

// The drawing surface: 16-bit RGB565 pixels in memory. The fill and the draws are composed
// when the pixels are wanted: at the flip, which hands the frame to the presenter if there is
// one (without one the frame is composed and shown nowhere), or when they are read.
class SdlSurface final : public Surface {
  public:
    // Throws SdlError when SDL cannot make the surface.
    explicit SdlSurface(int width = ScreenWidth, int height = ScreenHeight);

    void FillSurface(uint16_t color) override { composer_.Fill(color); }
    void FlipSurface() override;
    // One pattern of a picture, which must exist, with its top-left corner at (x, y).
    void Draw(const KeyedPicture& picture, int pattern, int x, int y) {
        composer_.Draw(picture, pattern, x, y);
    }

    void SetPresenter(FramePresenter* presenter) { presenter_ = presenter; }
    // The pixels with everything drawn so far. Through the mutable one they may be changed.
    SDL_Surface& Pixels();
    const SDL_Surface& Pixels() const;
    // The pixel at (x, y), which must lie on the surface.
    uint16_t PixelAt(int x, int y) const;

  private:
    void Compose() const;

    SurfacePtr surface_;
    FramePresenter* presenter_ = nullptr;
    // Composing on a read changes no pixel that is seen, so a const read may do it.
    mutable FrameComposer composer_;
    mutable bool changed_ = true;  // since the last flip
};

}  // namespace quarnel
