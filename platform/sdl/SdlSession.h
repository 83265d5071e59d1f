#pragma once

namespace quarnel {

// SDL's video for the length of the live game, with the game controllers if they can be had.
class SdlSession {
  public:
    // Throws SdlError "cannot open the display: ..." when there is no display to show the game.
    SdlSession();
    ~SdlSession();
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;

    // The game draws no pointer of its own and shows none over its window.
    void HideCursor();
};

}  // namespace quarnel
