#pragma once

#include <memory>

#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/WindowPicture.h"

namespace quarnel {

// Frames through SDL's renderer, with vsync where it has it: a GPU scales them.
class RendererPicture final : public WindowPicture {
  public:
    // Throws SdlError when the renderer or its texture cannot be made.
    RendererPicture(SDL_Window* window, int width, int height);

    void Show(const SDL_Surface& frame) override;
    void Redraw() override;
    std::string Description() const override;
    void SetIntegerScale(bool on) override;

  private:
    // SDL's integer scale cuts off a picture larger than the window; below one whole multiple
    // the picture is fitted instead.
    void FollowIntegerScale();

    int width_;
    int height_;
    RendererPtr renderer_;
    TexturePtr texture_;
    bool shown_ = false;  // a frame is in the texture
    bool integerScale_ = false;
};

}  // namespace quarnel
