#include "platform/sdl/SdlWindow.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/compose/OverlayPicture.h"
#include "platform/sdl/PageHooks.h"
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
    // A page puts frames on its canvas itself; elsewhere SDL's renderer or surface does.
    if (PageHooks* page = ThePage()) picture_ = page->Picture(width, height);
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
    ShowFrame();
}

void SdlWindow::ShowOverlay(const Overlay& overlay) {
    Overlay shown;
    // A page shows the pause in its own words, and the rest in its bar and on its buttons; a
    // window draws them over its own frame.
    PageHooks* page = ThePage();
    if (overlay.paused != pausedAsked_) {
        pausedAsked_ = overlay.paused;
        if (page) page->ShowPaused(overlay.paused);
    }
    shown.paused = overlay.paused && !page;
    if (!page) shown.lines = overlay.lines;
    if (shown == overlay_) return;
    overlay_ = std::move(shown);
    if (frame_) ShowFrame();
}

bool SdlWindow::DrawsOverlayWords() const {
    return ThePage() == nullptr;
}

void SdlWindow::ShowFrame() {
    const SDL_Surface& frame = *frame_;
    if (overlay_.Empty()) {
        picture_->Show(frame);
        return;
    }
    if (!overlaid_ || overlaid_->w != frame.w || overlaid_->h != frame.h)
        overlaid_.reset(
            SDL_CreateRGBSurfaceWithFormat(0, frame.w, frame.h, 16, SDL_PIXELFORMAT_RGB565));
    if (!overlaid_) {
        picture_->Show(frame);
        return;
    }
    for (int y = 0; y < frame.h; ++y)
        std::memcpy(
            static_cast<uint8_t*>(overlaid_->pixels) + static_cast<ptrdiff_t>(y) * overlaid_->pitch,
            static_cast<const uint8_t*>(frame.pixels) + static_cast<ptrdiff_t>(y) * frame.pitch,
            static_cast<size_t>(frame.w) * sizeof(uint16_t));
    PaintOverlay(overlaid_->pixels, overlaid_->pitch, overlaid_->w, overlaid_->h, overlay_);
    picture_->Show(*overlaid_);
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
    // A desktop window has no place for it beside the frame.
    if (PageHooks* page = ThePage()) page->ShowLastGame(score);
}

void SdlWindow::ShowWatch(const WatchStatus& status) {
    // A desktop window says it over the frame, through the notes.
    if (PageHooks* page = ThePage()) page->ShowWatch(status);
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
