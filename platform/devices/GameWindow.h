#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/devices/Overlay.h"
#include "platform/devices/Watching.h"

namespace quarnel {

// What the live game asks of its window besides the frames and the caption it is given.
class GameWindow {
  public:
    virtual ~GameWindow() = default;
    // Shows the last frame again.
    virtual void Redraw() = 0;
    virtual void ToggleFullScreen() = 0;
    // Shows `overlay` over the last frame and those that follow it; an empty one for none.
    virtual void ShowOverlay(const Overlay& overlay) = 0;
    // Whether the overlay's words are drawn here: where they are not (a page says what it
    // needs in its own bar), nothing need wake to take them away again.
    virtual bool DrawsOverlayWords() const { return true; }
    // The caption now shown.
    virtual const std::string& CaptionText() const = 0;
    // The score of the game that ended last, shown beside the frame where there is room for
    // it (a page's bar); none once the next game starts. The frame and caption stay as they are.
    virtual void ShowLastGame(std::optional<int32_t> score) = 0;
    // Where a watched game stands, where there is a view of it beside the frame (a page's).
    virtual void ShowWatch(const WatchStatus&) {}
};

}  // namespace quarnel
