#pragma once

#include <cstdint>
#include <span>

namespace quarnel {

// One pattern of a picture of the image list, placed on an icon by its top-left corner.
struct IconTile {
    int item;
    int pattern;
    int x;
    int y;
};

// A square icon: patterns of the game's own pictures on a square of one colour with rounded
// corners, one picture pixel to one icon pixel; outside the rounded corners it is clear.
struct IconLayout {
    int size;
    int cornerRadius;
    uint32_t backgroundRgb;  // 0xRRGGBB
    std::span<const IconTile> tiles;
};

}  // namespace quarnel
