#pragma once

#include <cstdint>

namespace quarnel {

// The frame as it shows while the player has paused the game: dimmed to half its brightness,
// with PAUSED across its middle in large square pixels. `pixels` is RGB565, `pitch` bytes a row.
void PaintPaused(void* pixels, int pitch, int width, int height);

}  // namespace quarnel
