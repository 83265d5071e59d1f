#include "platform/sdl/SdlSide.h"

#include <emscripten.h>

#include <string>

#include "platform/sdl/PageHooks.h"
#include "platform/sdl/SdlVirtualKeys.h"
#include "platform/sdl/page/CanvasPicture.h"
#include "platform/sdl/page/PageTouch.h"
#include "platform/web/BrowserPage.h"

namespace quarnel {
namespace side {

Uint32 WindowFlags(bool) {
    // The canvas keeps the frame's own size; the page scales it and switches to full screen.
    return SDL_WINDOW_HIDDEN;
}

bool ToggleFullScreen(SDL_Window*) {
    browser::ToggleFullScreen();
    return false;
}

bool ShowMessage(SDL_Window*, std::string_view title, std::string_view text) {
    // SDL would call alert(), which stops the page; the page has a dialog of its own.
    return browser::ShowMessage(title, text);
}

std::thread StartAside(std::function<void()> work) {
    // A page has the one thread.
    work();
    return {};
}

std::launch AsideLaunch() {
    // The work runs when its result is first asked for.
    return std::launch::deferred;
}

}  // namespace side

namespace {

// What the page's watch view asked since the loop last looked.
WatchCommands pageWatchCommands;

// The page around the game (web/page.js), as the SDL layer meets it.
class BrowserPageHooks final : public PageHooks {
  public:
    void SetHints() override {
        // Keys go to the game only while its canvas has the focus; the rest of the page keeps
        // its own (Tab, the browser's shortcuts).
        SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    }
    std::unique_ptr<WindowPicture> Picture(int width, int height) override {
        return CanvasPictureOf(width, height);
    }
    bool Active() override { return browser::PageActive(); }
    void FocusLost() override { SDL_ResetKeyboard(); }
    InputStates TouchStates() override { return TakeTouchStates(); }
    void KeysOrPadUsed() override { browser::KeysOrPadUsed(); }
    void ShowLastGame(std::optional<int32_t> score) override { browser::ShowLastGame(score); }
    void ShowMuted(bool muted) override { browser::ShowMuted(muted); }
    bool MuteAsked() override { return browser::MuteAsked(); }
    void ShowPaused(bool paused) override { browser::ShowPaused(paused); }
    void ShowWatch(const WatchStatus& s) override {
        browser::ShowWatch(s.watching, s.tick, s.lastTick, s.score, s.paused, s.speed);
    }
    void TakeWatchCommands(WatchCommands& into) override {
        for (const WatchCommand command : pageWatchCommands.Take())
            into.Add(command);
    }
    void GameKept(std::string_view text, int32_t score, uint64_t ticks,
                  std::string_view day) override {
        browser::GameKept(text, score, ticks, day);
    }
};

}  // namespace

PageHooks* ThePage() {
    static BrowserPageHooks page;
    return &page;
}

}  // namespace quarnel

// Called by the page's watch view (web/page.js): `command` is a WatchAction's number, `arg` its
// speed or tick. The loop takes it at a turn, which this brings at once.
extern "C" EMSCRIPTEN_KEEPALIVE void quarnel_watch_command(int command, int arg) {
    using quarnel::WatchAction;
    if (command < static_cast<int>(WatchAction::PlayPause) ||
        command > static_cast<int>(WatchAction::PlayThesePieces))
        return;
    quarnel::pageWatchCommands.Add({static_cast<WatchAction>(command), arg});
    quarnel::browser::Wake();
}

// Key names checked for the page's settings dialog as the player types them, in the words the
// settings file's are said in: what is wrong with `name`, or nothing. The text lasts until the
// next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* quarnel_key_problem(const char* name) {
    static std::string said;
    said = quarnel::KeyNameProblem(name).value_or("");
    return said.c_str();
}
