#pragma once

#include "platform/compose/IconLayout.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/SdlImageList.h"

namespace quarnel {

// The icon drawn from the image list's patterns, 32-bit with alpha, its rounded corners
// smoothed; null when a surface cannot be made or a tile names no pattern.
SurfacePtr PaintIcon(const SdlImageList& pictures, const IconLayout& layout);

}  // namespace quarnel
