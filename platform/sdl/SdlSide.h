#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>

#include "platform/devices/InputStates.h"
#include "platform/sdl/WindowPicture.h"

// What the SDL layer does differently on a desktop and in a browser's page. Each side is a
// folder of its own (desktop/, page/), and the build compiles the one it is for.
namespace quarnel::side {

// Hints for SDL, given before its video starts.
void SetHints();
// The flags the game's window is made with.
Uint32 WindowFlags(bool fullScreen);
// How the window shows frames where the side has a way of its own (a page: straight onto its
// canvas); none where SDL's are used.
std::unique_ptr<WindowPicture> OwnPicture(SDL_Window* window, int width, int height);
// Whether the game may run and read keys when its window has the keyboard: always on a
// desktop; in a page, only while the page is seen and its canvas has the keyboard.
bool PageActive();
// The game has stopped being active: keys let go meanwhile would never be seen.
void FocusLost();
// What on-screen touch buttons hold for this tick (none on a desktop); read once a tick.
InputStates TouchStates();
// A key or a pad has held something: the page puts its touch buttons away.
void KeysOrPadUsed();
// Whether Alt+Enter and Alt+F4 are the window's to handle (a page leaves them to the browser
// and switches full screen in its own key handler), and whether a pad's Back+Start may close
// the game (a page cannot close).
bool HandlesWindowKeys();
bool CanClose();
// Between full screen and a window; true when the window is to be drawn again now (a page
// switches later, in its own time).
bool ToggleFullScreen(SDL_Window* window);
// The score of the game that ended last, or none: a page shows it in its bar, a desktop
// window has no place for it beside the frame.
void ShowLastGame(std::optional<int32_t> score);
// The player has muted the sound or let it be heard again: a page shows it on its button.
void ShowMuted(bool muted);
// Whether the player has asked to switch the sound since the last call, other than by a key
// (a page's button).
bool MuteAsked();
// The player has paused the game or gone on; true where the window is to show it itself (a page
// shows it in its own words instead).
bool ShowPaused(bool paused);
// The message box over `parent`; false where none could be shown.
bool ShowMessage(SDL_Window* parent, std::string_view title, std::string_view text);
// Runs `work` on a thread of its own where the program has threads, else at once; the thread
// returned is joinable only in the first case.
std::thread StartAside(std::function<void()> work);
// How std::async is to launch work meant to run beside the main thread.
std::launch AsideLaunch();

}  // namespace quarnel::side
