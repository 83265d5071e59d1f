#include "platform/sdl/RendererPicture.h"

#include "platform/compose/Rgb565.h"

namespace quarnel {

RendererPicture::RendererPicture(SDL_Window* window, int width, int height)
    : width_(width), height_(height) {
    // Square pixels, unblurred, whatever the scale.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, 0);
    renderer_ = Checked<RendererPtr>(renderer, "cannot draw in the window");
    Checked(SDL_RenderSetLogicalSize(renderer_.get(), width, height), "cannot scale");
    // Frames are widened to 32 bits here, as a saved frame is, so what the screen shows does
    // not depend on how a renderer treats 16-bit textures.
    texture_ = Checked<TexturePtr>(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                                     SDL_TEXTUREACCESS_STREAMING, width, height),
                                   "cannot make the frame texture");
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
}

void RendererPicture::Show(const SDL_Surface& frame) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_.get(), nullptr, &pixels, &pitch) != 0) return;
    WidenRgb565(frame.w, frame.h, frame.pixels, frame.pitch, pixels, pitch);
    SDL_UnlockTexture(texture_.get());
    shown_ = true;
    Redraw();
}

void RendererPicture::Redraw() {
    FollowIntegerScale();
    // Only bars need clearing; where the picture fills the window there are none.
    int w = 0, h = 0;
    if (!shown_ || SDL_GetRendererOutputSize(renderer_.get(), &w, &h) != 0 ||
        FitInto(width_, height_, w, h, integerScale_).w != w ||
        FitInto(width_, height_, w, h, integerScale_).h != h)
        SDL_RenderClear(renderer_.get());
    if (shown_) SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, nullptr);
    SDL_RenderPresent(renderer_.get());
}

void RendererPicture::SetIntegerScale(bool on) {
    integerScale_ = on;
    FollowIntegerScale();
}

void RendererPicture::FollowIntegerScale() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
    const bool on = integerScale_ && w >= width_ && h >= height_;
    if (on != static_cast<bool>(SDL_RenderGetIntegerScale(renderer_.get())))
        SDL_RenderSetIntegerScale(renderer_.get(), on ? SDL_TRUE : SDL_FALSE);
}

std::string RendererPicture::Description() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_.get(), &info) != 0) return "unknown";
    std::string text = info.name;
    text += (info.flags & SDL_RENDERER_PRESENTVSYNC) ? ", vsync" : ", no vsync";
    if (text.starts_with("opengl")) {
        // The renderer's context is current, so GL can say who draws: a GPU or the CPU.
        using GetString = const unsigned char* (*)(unsigned);
        constexpr unsigned GlRenderer = 0x1F01;
        if (auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")))
            if (const unsigned char* name = get(GlRenderer))
                text += ", on " + std::string(reinterpret_cast<const char*>(name));
    }
    return text;
}

}  // namespace quarnel
