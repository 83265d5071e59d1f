#pragma once

#include <memory>

#include "platform/sdl/WindowPicture.h"

namespace quarnel {

// Frames put straight onto the page's canvas, only the rectangles that changed, without SDL's
// conversions of the whole frame.
std::unique_ptr<WindowPicture> CanvasPictureOf(int width, int height);

}  // namespace quarnel
