#pragma once

#include <SDL.h>

#include <functional>
#include <future>
#include <string_view>
#include <thread>

// What the SDL layer does differently on a desktop and in a browser's page, where both have
// it to do. Each side is a folder of its own (desktop/, page/), and the build compiles the one
// it is for. What only a page does is the page's own (PageHooks.h).
namespace quarnel::side {

// The flags the game's window is made with.
Uint32 WindowFlags(bool fullScreen);
// Between full screen and a window; true when the window is to be drawn again now (a page
// switches later, in its own time).
bool ToggleFullScreen(SDL_Window* window);
// The message box over `parent`; false where none could be shown.
bool ShowMessage(SDL_Window* parent, std::string_view title, std::string_view text);
// Runs `work` on a thread of its own where the program has threads, else at once; the thread
// returned is joinable only in the first case.
std::thread StartAside(std::function<void()> work);
// How std::async is to launch work meant to run beside the main thread.
std::launch AsideLaunch();
// Shows the rules' caption as the window's title.
void ShowCaption(SDL_Window* window, const char* caption);
// The sound output's buffer, in frames at 44100 Hz: the output wakes the program once for
// each, silent or not, and a sound may start later by as much.
int SoundBufferFrames();

}  // namespace quarnel::side
