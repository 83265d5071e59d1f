#pragma once

#include <cstdint>
#include <vector>

#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/WindowPicture.h"

namespace quarnel {

// Frames written straight into the window's own pixels, for where no GPU draws: no renderer,
// no texture and no copy between them. At the picture's own size only the rows that changed
// are widened and sent to the X server; scaled, the whole picture is.
class SurfacePicture final : public WindowPicture {
  public:
    SurfacePicture(SDL_Window* window, int width, int height);

    void Show(const SDL_Surface& frame) override;
    void Redraw() override;
    std::string Description() const override { return "window surface, no renderer"; }
    void SetIntegerScale(bool on) override { integerScale_ = on; }

  private:
    // Puts the rows [top, bottom) of the last frame into the window's pixels and sends them.
    void Paint(int top, int bottom);

    SDL_Window* window_;
    int width_;
    int height_;
    std::vector<uint16_t> frame_;           // the last frame shown, row after row
    bool framed_ = false;                   // frame_ holds one
    bool whole_ = true;                     // the window's pixels need all of it, bars too
    SurfacePtr wide_;                       // the frame widened, for scaling
    const SDL_Surface* surface_ = nullptr;  // the window's pixels last painted, and their size
    int surfaceW_ = 0;
    int surfaceH_ = 0;
    bool integerScale_ = false;
};

}  // namespace quarnel
