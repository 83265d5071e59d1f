#include "platform/web/BrowserPage.h"

#include <emscripten.h>

#include <string>

namespace quarnel::browser {
namespace {

// Each asks web/page.js; a page without it (a bare Emscripten shell) plays on all the same.
EM_JS(int, page_active, (),
      { return Module.quarnelPageActive ? (Module.quarnelPageActive() ? 1 : 0) : 1; });
EM_JS(int, page_show_message, (const char* title, const char* text), {
    if (!Module.quarnelShowMessage) return 0;
    Module.quarnelShowMessage(UTF8ToString(title), UTF8ToString(text));
    return 1;
});
EM_JS(void, page_toggle_full_screen, (), {
    if (Module.quarnelToggleFullScreen) Module.quarnelToggleFullScreen();
});
EM_JS(void, page_store_score, (), {
    if (Module.quarnelStoreScore) Module.quarnelStoreScore();
});
// The loop sleeps until its next tick is due. What may start or stop the game (the focus
// anywhere in the page, the page shown or hidden, a key, a click) wakes it, once SDL's own
// handlers of the same events have run; Module.quarnelWake() does the same for the page's own
// controls. (The scripts here keep to forms clang-format leaves whole: no arrows, no ===.)
EM_JS(void, page_started, (), {
    var waking = false;
    Module.quarnelWake = function() {
        if (waking) return;
        waking = true;
        setTimeout(
            function() {
                waking = false;
                Module._quarnel_page_wake();
            },
            0);
    };
    window.addEventListener("focus", Module.quarnelWake, true);
    window.addEventListener("blur", Module.quarnelWake, true);
    // Keys and clicks too: the player's pause key and the page's mute button are seen at a
    // turn, also while the game is paused.
    window.addEventListener("keydown", Module.quarnelWake, true);
    window.addEventListener("click", Module.quarnelWake, true);
    document.addEventListener("visibilitychange", Module.quarnelWake);
    Module.quarnelStarted = true;
    if (Module.quarnelOnStart) Module.quarnelOnStart();
});
EM_JS(void, page_ticked, (), {
    if (Module.quarnelTicked) Module.quarnelTicked();
});
EM_JS(void, page_last_game, (int score), {
    if (Module.quarnelLastGame) Module.quarnelLastGame(score < 0 ? null : score);
});
// SDL's audio context is suspended while the game wants no sound, and resumed when it does;
// also when something else resumes it (SDL does at the first key) while no sound is wanted.
// The browser lets it run only after the player has done something on the page.
EM_JS(void, page_sound_output, (int on), {
    Module.quarnelSoundWanted = on != 0;
    var context = Module.SDL2 && Module.SDL2.audioContext;
    if (!context) return;
    var ignore = function(){};
    var follow = function() {
        var activation = navigator.userActivation;
        if (Module.quarnelSoundWanted) {
            if (context.state == "suspended" && (!activation || activation.hasBeenActive))
                context.resume().catch(ignore);
        } else if (context.state == "running") {
            context.suspend().catch(ignore);
        }
    };
    // Running at last, the loop (which may be asleep) follows the sound to its end.
    var changed = function() {
        follow();
        var running = context.state == "running";
        if (Module.quarnelSoundWanted && running && Module.quarnelWake) Module.quarnelWake();
    };
    if (!context.quarnelFollowed) {
        context.quarnelFollowed = true;
        context.addEventListener("statechange", changed);
    }
    follow();
});
EM_JS(int, page_sound_running, (), {
    var context = Module.SDL2 && Module.SDL2.audioContext;
    return context && context.state == "running" ? 1 : 0;
});
EM_JS(void, page_keys_or_pad_used, (), {
    if (Module.quarnelKeysOrPadUsed) Module.quarnelKeysOrPadUsed();
});

EM_JS(void, page_show_muted, (int muted), {
    if (Module.quarnelShowMuted) Module.quarnelShowMuted(muted != 0);
});
EM_JS(int, page_mute_asked, (), {
    if (!Module.quarnelMuteAsked) return 0;
    Module.quarnelMuteAsked = false;
    return 1;
});
EM_JS(void, page_show_paused, (int paused), {
    if (Module.quarnelShowPaused) Module.quarnelShowPaused(paused != 0);
});

// Ticks go as doubles: JavaScript's numbers hold them exactly far beyond any game.
EM_JS(void, page_show_watch,
      (int watching, double tick, double lastTick, int score, int paused, int speed), {
          if (Module.quarnelWatch)
              Module.quarnelWatch(watching, tick, lastTick, score, paused, speed);
      });
EM_JS(void, page_game_kept, (const char* text, int score, double ticks, const char* day), {
    if (Module.quarnelGameKept)
        Module.quarnelGameKept(UTF8ToString(text), score, ticks, UTF8ToString(day));
});
EM_JS(void, page_wake, (), {
    if (Module.quarnelWake) Module.quarnelWake();
});

}  // namespace

bool PageActive() {
    return page_active() != 0;
}

bool ShowMessage(std::string_view title, std::string_view text) {
    const std::string t(title), m(text);
    return page_show_message(t.c_str(), m.c_str()) != 0;
}

void ToggleFullScreen() {
    page_toggle_full_screen();
}
void StoreScore() {
    page_store_score();
}
void Started() {
    page_started();
}
void Ticked() {
    page_ticked();
}
void SoundOutput(bool on) {
    page_sound_output(on ? 1 : 0);
}
bool SoundRunning() {
    return page_sound_running() != 0;
}
void ShowLastGame(std::optional<int32_t> score) {
    page_last_game(score ? *score : -1);
}
void KeysOrPadUsed() {
    page_keys_or_pad_used();
}
void ShowMuted(bool muted) {
    page_show_muted(muted ? 1 : 0);
}
void ShowPaused(bool paused) {
    page_show_paused(paused ? 1 : 0);
}
bool MuteAsked() {
    return page_mute_asked() != 0;
}
void ShowWatch(bool watching, uint64_t tick, uint64_t lastTick, int32_t score, bool paused,
               int speed) {
    page_show_watch(watching ? 1 : 0, static_cast<double>(tick), static_cast<double>(lastTick),
                    score, paused ? 1 : 0, speed);
}
void GameKept(std::string_view text, int32_t score, uint64_t ticks, std::string_view day) {
    const std::string t(text), d(day);
    page_game_kept(t.c_str(), score, static_cast<double>(ticks), d.c_str());
}
void Wake() {
    page_wake();
}

}  // namespace quarnel::browser
