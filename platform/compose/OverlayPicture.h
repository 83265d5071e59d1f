#pragma once

#include <cstdint>

#include "platform/devices/Overlay.h"

namespace quarnel {

// Paints `overlay` over a frame: dimmed to half its brightness when paused, and its lines in
// white letters of square dots on a black shadow. `pixels` is RGB565, `pitch` bytes a row.
void PaintOverlay(void* pixels, int pitch, int width, int height, const Overlay& overlay);

}  // namespace quarnel
