#pragma once

#include <SDL.h>

namespace quarnel {

// Where a finished frame goes when the surface is flipped: a window, files, or nowhere. The
// frame is always the drawing surface, in its RGB565 format.
class FramePresenter {
  public:
    virtual ~FramePresenter() = default;
    // `changed` is false when the frame is known to hold the very pixels of the one presented
    // before it.
    virtual void Present(const SDL_Surface& frame, bool changed) = 0;
};

}  // namespace quarnel
