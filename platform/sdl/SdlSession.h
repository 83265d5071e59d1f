#pragma once

#include <string>

namespace quarnel {

// SDL's video for the length of the live game, with the game controllers if they can be had.
class SdlSession {
  public:
    SdlSession();
    ~SdlSession();
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;

    bool Ok() const { return ok_; }
    // Why there is no video, when there is none.
    std::string Failure() const;
    // The game draws no pointer of its own and shows none over its window.
    void HideCursor();

  private:
    bool ok_ = false;
};

}  // namespace quarnel
