#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/devices/Caption.h"
#include "platform/devices/GameWindow.h"
#include "platform/sdl/FramePresenter.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/WindowPicture.h"

namespace quarnel {

// The game's window: shows each flipped frame scaled to fit with its aspect kept (black bars
// around it), or at a whole multiple of its size, full screen on the desktop's own mode or in a
// resizable window. The caption is the window title. The window starts hidden, so nothing shows
// until Show.
class SdlWindow final : public FramePresenter, public Caption, public GameWindow {
  public:
    // Throws SdlError when the window or its renderer cannot be made.
    SdlWindow(int width, int height, std::string_view title, bool fullScreen);

    void Show();
    // Shows the frame, unless it is the one already shown.
    void Present(const SDL_Surface& frame, bool changed) override;
    // Draws the last frame again, as after the window was uncovered or resized.
    void Redraw() override;
    void SetCaption(std::string_view text) override;
    const std::string& CaptionText() const override { return caption_; }
    void ShowLastGame(std::optional<int32_t> score) override;
    void ShowWatch(const WatchStatus& status) override;
    void ToggleFullScreen() override;
    // Over the frames from now on, the overlay (the pause, the game's end, ...); a copy of each
    // frame is drawn on, the frame is left as it is.
    void ShowOverlay(const Overlay& overlay) override;
    bool DrawsOverlayWords() const override;
    // Shows the picture at the largest whole multiple of its size that fits, centred, for
    // even pixels; off, it is as large as fits.
    void SetIntegerScale(bool on);
    void SetIcon(SDL_Surface& icon) { SDL_SetWindowIcon(window_.get(), &icon); }

    SDL_Window* Handle() const { return window_.get(); }
    bool FullScreen() const;
    // The SDL renderer in use, with "vsync" or "no vsync", and for OpenGL the GL renderer; or
    // that frames go straight into the window.
    std::string RendererDescription() const { return picture_->Description(); }

  private:
    WindowPtr window_;
    std::unique_ptr<WindowPicture> picture_;  // ended before the window
    std::string caption_;
    bool presented_ = false;              // a frame has been shown
    const SDL_Surface* frame_ = nullptr;  // the frame last presented, kept by its surface
    Overlay overlay_;                     // as drawn on this side (a page says some itself)
    bool pausedAsked_ = false;
    SurfacePtr overlaid_;  // the frame last presented, with the overlay

    // Shows the frame last presented, with the overlay if there is one.
    void ShowFrame();
};

}  // namespace quarnel
