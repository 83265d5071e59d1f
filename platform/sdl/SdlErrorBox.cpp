/*
 * Shows an error over the parent window, or on stderr when no box appears.
 */
#include "platform/sdl/SdlErrorBox.h"

#include "platform/sdl/SdlSide.h"

namespace quarnel {

void SdlErrorBox::ShowError(std::string_view title, std::string_view text) {
    if (!side::ShowMessage(parent_, title, text)) fallback_.ShowError(title, text);
}

}  // namespace quarnel
