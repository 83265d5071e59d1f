/*
 * Builds the message from what failed and SDL's last error, then throws.
 */
#include "platform/sdl/SdlHandles.h"

namespace quarnel {

void ThrowSdlError(std::string_view what) {
    std::string message(what);
    message += ": ";
    message += SDL_GetError();
    throw SdlError(message);
}

}  // namespace quarnel
