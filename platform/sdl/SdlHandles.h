#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quarnel {

// Every SDL object the game keeps is held by one of these, freed by SDL's own call for it.
template <auto Free>
struct SdlFree {
    template <typename T>
    void operator()(T* handle) const {
        Free(handle);
    }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SdlFree<SDL_FreeSurface>>;
using WindowPtr = std::unique_ptr<SDL_Window, SdlFree<SDL_DestroyWindow>>;
using RendererPtr = std::unique_ptr<SDL_Renderer, SdlFree<SDL_DestroyRenderer>>;
using TexturePtr = std::unique_ptr<SDL_Texture, SdlFree<SDL_DestroyTexture>>;
using PixelFormatPtr = std::unique_ptr<SDL_PixelFormat, SdlFree<SDL_FreeFormat>>;
using JoystickPtr = std::unique_ptr<SDL_Joystick, SdlFree<SDL_JoystickClose>>;
using ControllerPtr = std::unique_ptr<SDL_GameController, SdlFree<SDL_GameControllerClose>>;
using ChunkPtr = std::unique_ptr<Mix_Chunk, SdlFree<Mix_FreeChunk>>;
using RWopsPtr = std::unique_ptr<SDL_RWops, SdlFree<SDL_RWclose>>;

// SDL could not make something the game cannot do without. The message reads "WHAT: SDL's
// reason".
class SdlError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Throws SdlError for `what`, with SDL's reason for the last failure.
[[noreturn]] void ThrowSdlError(std::string_view what);

// Takes what an SDL call made into its handle; throws SdlError for `what` when it made nothing.
template <typename Handle>
Handle Checked(typename Handle::pointer made, std::string_view what) {
    if (!made) ThrowSdlError(what);
    return Handle(made);
}

// For SDL calls that return 0 on success.
inline void Checked(int status, std::string_view what) {
    if (status != 0) ThrowSdlError(what);
}

}  // namespace quarnel
