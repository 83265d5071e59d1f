/*
 * Builds the image list's sources by pairing each catalogue entry, in index order, with its
 * built-in bytes, pattern size and key colour. With colour marks, only the block item's bitmap
 * changes; its name and patterns stay the same.
 */
#include "render/PictureCatalogue.h"

#include "render/EmbeddedAssets.h"

namespace quarnel {

std::array<PictureSource, PictureItemCount> PictureSources(bool colourMarks) {
    std::array<PictureSource, PictureItemCount> sources;
    for (int i = 0; i < PictureItemCount; ++i) {
        const PictureEntry& e = PictureCatalogue[i];
        sources[i] = {e.name, EmbeddedAsset(e.file), e.patternWidth, e.patternHeight,
                      e.transparentRgb};
    }
    if (colourMarks) sources[piBlock].bmp = EmbeddedAsset(MarkedBlockFile);
    return sources;
}

}  // namespace quarnel
