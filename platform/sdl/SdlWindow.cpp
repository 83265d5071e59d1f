#include "platform/sdl/SdlWindow.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/compose/PausedPicture.h"
#include "platform/sdl/RendererPicture.h"
#include "platform/sdl/SdlSide.h"
#include "platform/sdl/SurfacePicture.h"

namespace quarnel {
namespace {

// Whether the kernel offers a GPU to draw with. Without one, OpenGL is drawn by the CPU and
// costs more time, memory and start-up than copying the finished frame straight to the
// window, which the game's one picture a tick needs no more than.
bool HasGpu() {
    std::error_code failed;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", failed))
        if (entry.path().filename().string().starts_with("renderD")) return true;
    return false;
}

// How SDL shows the frames: through its renderer, or straight into the window's pixels.
std::unique_ptr<WindowPicture> SdlPicture(SDL_Window* window, int width, int height) {
    // SDL's software renderer would draw into the window's pixels too, only by way of a
    // texture and a copy; the frames go there at once instead.
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (driver && std::string_view(driver) == "software")
        return std::make_unique<SurfacePicture>(window, width, height);
    return std::make_unique<RendererPicture>(window, width, height);
}

}  // namespace

SdlWindow::SdlWindow(int width, int height, std::string_view title, bool fullScreen)
    : caption_(title) {
    // Defaults only: SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION still choose.
    if (!HasGpu()) {
        SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    }
    const Uint32 flags = side::WindowFlags(fullScreen);
    window_ = Checked<WindowPtr>(SDL_CreateWindow(caption_.c_str(), SDL_WINDOWPOS_CENTERED,
                                                  SDL_WINDOWPOS_CENTERED, width, height, flags),
                                 "cannot open the window");
    SDL_SetWindowMinimumSize(window_.get(), width / 4, height / 4);
    picture_ = side::OwnPicture(window_.get(), width, height);
    if (!picture_) picture_ = SdlPicture(window_.get(), width, height);
}

void SdlWindow::Show() {
    SDL_ShowWindow(window_.get());
    SDL_RaiseWindow(window_.get());
}

void SdlWindow::Present(const SDL_Surface& frame, bool changed) {
    if (presented_ && !changed) return;
    presented_ = true;
    frame_ = &frame;
    picture_->Show(frame);
}

void SdlWindow::ShowPaused(bool paused) {
    if (!side::ShowPaused(paused) || !frame_) return;
    if (!paused) {
        picture_->Show(*frame_);
        return;
    }
    const SDL_Surface& frame = *frame_;
    if (!paused_ || paused_->w != frame.w || paused_->h != frame.h)
        paused_.reset(
            SDL_CreateRGBSurfaceWithFormat(0, frame.w, frame.h, 16, SDL_PIXELFORMAT_RGB565));
    if (!paused_) return;
    for (int y = 0; y < frame.h; ++y)
        std::memcpy(
            static_cast<uint8_t*>(paused_->pixels) + static_cast<ptrdiff_t>(y) * paused_->pitch,
            static_cast<const uint8_t*>(frame.pixels) + static_cast<ptrdiff_t>(y) * frame.pitch,
            static_cast<size_t>(frame.w) * sizeof(uint16_t));
    PaintPaused(paused_->pixels, paused_->pitch, paused_->w, paused_->h);
    picture_->Show(*paused_);
}

void SdlWindow::Redraw() {
    picture_->Redraw();
}

void SdlWindow::SetCaption(std::string_view text) {
    if (text == caption_) return;
    caption_.assign(text);
    SDL_SetWindowTitle(window_.get(), caption_.c_str());
}

void SdlWindow::ShowLastGame(std::optional<int32_t> score) {
    side::ShowLastGame(score);
}

bool SdlWindow::FullScreen() const {
    return (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlWindow::ToggleFullScreen() {
    if (side::ToggleFullScreen(window_.get())) Redraw();
}

void SdlWindow::SetIntegerScale(bool on) {
    picture_->SetIntegerScale(on);
}

}  // namespace quarnel
