#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quarnel {

// What the live game asks of its window besides the frames and the caption it is given.
class GameWindow {
  public:
    virtual ~GameWindow() = default;
    // Shows the last frame again.
    virtual void Redraw() = 0;
    virtual void ToggleFullScreen() = 0;
    // Shows that the player has paused the game, over the last frame, or the frame alone again.
    virtual void ShowPaused(bool paused) = 0;
    // The caption now shown.
    virtual const std::string& CaptionText() const = 0;
    // The score of the game that ended last, shown beside the frame where there is room for
    // it (a page's bar); none once the next game starts. The frame and caption stay as they are.
    virtual void ShowLastGame(std::optional<int32_t> score) = 0;
};

}  // namespace quarnel
