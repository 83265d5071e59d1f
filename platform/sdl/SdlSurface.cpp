/*
 * Keeps one 16-bit surface and composes the pending fill and draws into it lazily, either at a
 * flip or when anything reads the pixels. changed_ gathers whether any compose altered pixels
 * since the last flip, so the presenter can skip a frame that did not change. Handing out the
 * mutable pixels also counts as a change.
 */
#include "platform/sdl/SdlSurface.h"

#include <cstring>

namespace quarnel {

SdlSurface::SdlSurface(int width, int height)
    : surface_(
          Checked<SurfacePtr>(SDL_CreateRGBSurfaceWithFormat(0, width, height, 16, ScreenFormat),
                              "cannot make the surface")) {}

void SdlSurface::Compose() const {
    const PixelTarget target{surface_->pixels, surface_->pitch, surface_->w, surface_->h};
    if (composer_.ComposeOnto(target)) changed_ = true;
}

void SdlSurface::FlipSurface() {
    Compose();
    if (presenter_) presenter_->Present(*surface_, changed_);
    changed_ = false;
}

SDL_Surface& SdlSurface::Pixels() {
    Compose();
    // The caller may now write any pixel, so the composer is told to forget what it composed, and
    // the frame counts as changed.
    composer_.Forget();
    changed_ = true;
    return *surface_;
}

const SDL_Surface& SdlSurface::Pixels() const {
    Compose();
    return *surface_;
}

uint16_t SdlSurface::PixelAt(int x, int y) const {
    const SDL_Surface& pixels = Pixels();
    uint16_t pixel;
    // Two bytes a pixel: at x=3, y=2 with pitch 1280 the pixel starts at byte 2566. memcpy avoids
    // an unaligned 16-bit read.
    std::memcpy(&pixel, static_cast<const uint8_t*>(pixels.pixels) + y * pixels.pitch + 2 * x,
                sizeof pixel);
    return pixel;
}

}  // namespace quarnel
