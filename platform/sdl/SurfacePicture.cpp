/*
 * Shows frames by writing straight into the window's own surface, with no renderer. frame_ keeps a
 * copy of the last frame. Show copies only the band of rows that changed and has Paint show them.
 * When the window surface matches the frame in size and is 32-bit RGB, Paint widens just those
 * rows into it; otherwise it widens the whole frame into wide_ and lets SDL scale it into the
 * fitted rectangle. whole_ forces a full repaint after Redraw or after the window surface was
 * replaced.
 */
#include "platform/sdl/SurfacePicture.h"

#include <algorithm>
#include <cstring>

#include "platform/compose/Rgb565.h"

namespace quarnel {

SurfacePicture::SurfacePicture(SDL_Window* window, int width, int height)
    : window_(window),
      width_(width),
      height_(height),
      frame_(static_cast<size_t>(width) * height) {}

void SurfacePicture::Show(const SDL_Surface& frame) {
    // A frame of any other size is ignored.
    if (frame.w != width_ || frame.h != height_) return;
    // The rows that differ from the frame shown, found from both ends.
    const auto row = [&](int y) {
        return static_cast<const uint8_t*>(frame.pixels) + static_cast<ptrdiff_t>(y) * frame.pitch;
    };
    const size_t rowBytes = sizeof(uint16_t) * width_;
    const auto same = [&](int y) {
        // Before the first frame nothing counts as the same, so every row is copied.
        return framed_ &&
               std::memcmp(row(y), &frame_[static_cast<size_t>(y) * width_], rowBytes) == 0;
    };
    // The two scans give one band, not each changed row. With rows 100 and 300 changed out of 480,
    // top is 100 and bottom is 301, and the unchanged rows between are copied too.
    int top = 0, bottom = height_;
    while (top < bottom && same(top))
        ++top;
    while (bottom > top && same(bottom - 1))
        --bottom;
    for (int y = top; y < bottom; ++y)
        std::memcpy(&frame_[static_cast<size_t>(y) * width_], row(y), rowBytes);
    framed_ = true;
    // Paint runs only when a row changed or a full repaint is pending.
    if (top < bottom || whole_) Paint(top, bottom);
}

void SurfacePicture::Redraw() {
    whole_ = true;
    Paint(0, height_);
}

void SurfacePicture::Paint(int top, int bottom) {
    SDL_Surface* window = SDL_GetWindowSurface(window_);
    if (!window) return;
    // A window surface made anew, as after a resize, holds nothing yet.
    if (window != surface_ || window->w != surfaceW_ || window->h != surfaceH_) {
        surface_ = window;
        surfaceW_ = window->w;
        surfaceH_ = window->h;
        whole_ = true;
    }
    // Rows can be widened in place only when there is no scaling and the window is 32-bit with
    // red, green and blue in the usual byte order.
    const bool direct = window->w == width_ && window->h == height_ &&
                        window->format->BytesPerPixel == 4 && window->format->Rmask == 0xFF0000 &&
                        window->format->Gmask == 0xFF00 && window->format->Bmask == 0xFF;
    // Until a frame has been shown, the window is filled with black.
    if (!framed_) {
        SDL_FillRect(window, nullptr, SDL_MapRGB(window->format, 0, 0, 0));
        SDL_UpdateWindowSurface(window_);
        return;
    }
    if (direct) {
        if (whole_) top = 0, bottom = height_;
        WidenRgb565(
            width_, bottom - top, &frame_[static_cast<size_t>(top) * width_],
            static_cast<int>(sizeof(uint16_t)) * width_,
            static_cast<uint8_t*>(window->pixels) + static_cast<ptrdiff_t>(top) * window->pitch,
            window->pitch);
        const SDL_Rect rows{0, top, width_, bottom - top};
        SDL_UpdateWindowSurfaceRects(window_, &rows, 1);
        whole_ = false;
        return;
    }
    // Scaled, or in another pixel format: widened whole, then scaled by SDL, as a renderer
    // would, nearest pixel.
    if (!wide_) {
        wide_.reset(
            SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!wide_) return;
        SDL_SetSurfaceBlendMode(wide_.get(), SDL_BLENDMODE_NONE);
    }
    WidenRgb565(width_, height_, frame_.data(), static_cast<int>(sizeof(uint16_t)) * width_,
                wide_->pixels, wide_->pitch);
    // Black bars are filled only on a full repaint. Otherwise the fitted rectangle covers the same
    // area as before.
    if (whole_) SDL_FillRect(window, nullptr, SDL_MapRGB(window->format, 0, 0, 0));
    SDL_Rect to = FitInto(width_, height_, window->w, window->h, integerScale_);
    SDL_BlitScaled(wide_.get(), nullptr, window, &to);
    if (whole_)
        SDL_UpdateWindowSurface(window_);
    else
        SDL_UpdateWindowSurfaceRects(window_, &to, 1);
    whole_ = false;
}

}  // namespace quarnel
