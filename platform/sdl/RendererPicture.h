#pragma once

#include <memory>

#include "platform/sdl/WindowPicture.h"

namespace quarnel {

struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};

// Frames through SDL's renderer, with vsync where it has it: a GPU scales them.
class RendererPicture final : public WindowPicture {
  public:
    // Throws std::runtime_error when the renderer or its texture cannot be made.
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
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer_;
    std::unique_ptr<SDL_Texture, TextureDeleter> texture_;
    bool shown_ = false;  // a frame is in the texture
    bool integerScale_ = false;
};

}  // namespace quarnel
