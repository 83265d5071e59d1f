#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/devices/InputStates.h"
#include "platform/devices/Watching.h"
#include "platform/sdl/WindowPicture.h"

namespace quarnel {

// What a browser's page around the game adds to its window: when the game may run, its touch
// buttons, its bar and its mute button. The page's side (page/) provides it; a desktop has no
// page, and there the SDL layer goes without: the game runs while its window has the focus,
// closes on Alt+F4, and shows a pause over its own frame.
class PageHooks {
  public:
    // Hints for SDL, given before its video starts.
    virtual void SetHints() = 0;
    // How the window shows its frames: straight onto the page's canvas, only what changed.
    virtual std::unique_ptr<WindowPicture> Picture(int width, int height) = 0;
    // Whether the page is seen and its canvas has the keyboard: the game runs and reads keys
    // only then, even while its window has the focus.
    virtual bool Active() = 0;
    // The game has stopped being active: keys let go meanwhile would never be seen.
    virtual void FocusLost() = 0;
    // What the on-screen touch buttons hold for this tick; read once a tick.
    virtual InputStates TouchStates() = 0;
    // A key or a pad has held something: the page puts its touch buttons away.
    virtual void KeysOrPadUsed() = 0;
    // The score of the game that ended last, shown in the page's bar; none once the next
    // starts.
    virtual void ShowLastGame(std::optional<int32_t> score) = 0;
    // The player has muted the sound or let it be heard again: the page's button shows it.
    virtual void ShowMuted(bool muted) = 0;
    // Whether the page's mute button was pressed since the last call.
    virtual bool MuteAsked() = 0;
    // The player has paused the game or gone on; the page says so in its own words, over the
    // frame.
    virtual void ShowPaused(bool paused) = 0;
    // Where a watched game stands: the page's watch view follows it.
    virtual void ShowWatch(const WatchStatus& status) = 0;
    // The commands of the page's watch view since the last call, added to `into`.
    virtual void TakeWatchCommands(WatchCommands& into) = 0;
    // A game the player played to its end, for the page to keep: the replay text that plays it
    // from a fresh start, its score, its ticks, and its day ("YYYY-MM-DD", or empty).
    virtual void GameKept(std::string_view text, int32_t score, uint64_t ticks,
                          std::string_view day) = 0;

  protected:
    ~PageHooks() = default;
};

// The page around the game, or none on a desktop. Each side of the SDL layer says which; CMake
// builds the one it is for.
PageHooks* ThePage();

}  // namespace quarnel
