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
EM_JS(void, page_started, (), {
    Module.quarnelStarted = true;
    if (Module.quarnelOnStart) Module.quarnelOnStart();
});
EM_JS(void, page_ticked, (), {
    if (Module.quarnelTicked) Module.quarnelTicked();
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

}  // namespace quarnel::browser
