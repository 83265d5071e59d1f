#pragma once

#include "platform/compose/IconLayout.h"
#include "render/PictureItems.h"

namespace quarnel {

// The program's icon in the game's own blocks: the picture that
// data/io.github.quarnel.quarnel.svg draws for the menu, so the window shows the same.
inline constexpr IconTile AppIconTiles[] = {
    {piBlock, 0, 0, 16},
    {piBlock, 1, 32, 16},
    {piBlock, 2, 32, 48},
    {piBlock, 0, 64, 48},
};
inline constexpr IconLayout AppIcon{96, 10, 0xFFFFFF, AppIconTiles};

}  // namespace quarnel
