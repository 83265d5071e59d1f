#include "platform/sdl/SdlErrorBox.h"

#include <string>

#ifdef __EMSCRIPTEN__
#include "platform/sdl/BrowserPage.h"
#endif

namespace quarnel {

void SdlErrorBox::ShowError(std::string_view title, std::string_view text) {
#ifdef __EMSCRIPTEN__
    // SDL would call alert(), which stops the page; the page has a dialog of its own.
    static_cast<void>(parent_);
    if (!browser::ShowMessage(title, text)) fallback_.ShowError(title, text);
#else
    const std::string t(title), m(text);
    // Over a window not yet shown the box would land wherever that window will be; on its own
    // it is centred on the screen.
    SDL_Window* over =
        parent_ && (SDL_GetWindowFlags(parent_) & SDL_WINDOW_SHOWN) ? parent_ : nullptr;
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, t.c_str(), m.c_str(), over) != 0)
        fallback_.ShowError(title, text);
#endif
}

}  // namespace quarnel
