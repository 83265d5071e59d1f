#include "platform/sdl/SdlErrorBox.h"

#include <string>

namespace quarnel {

void SdlErrorBox::ShowError(std::string_view title, std::string_view text) {
    const std::string t(title), m(text);
    // Over a window not yet shown the box would land wherever that window will be; on its own
    // it is centred on the screen.
    SDL_Window* over =
        parent_ && (SDL_GetWindowFlags(parent_) & SDL_WINDOW_SHOWN) ? parent_ : nullptr;
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, t.c_str(), m.c_str(), over) != 0)
        fallback_.ShowError(title, text);
}

}  // namespace quarnel
