#pragma once

#include <future>
#include <span>
#include <string>
#include <vector>

#include "platform/compose/KeyedPicture.h"
#include "platform/compose/PictureSource.h"
#include "platform/devices/Surface.h"
#include "platform/sdl/SdlSurface.h"

namespace quarnel {

// The pictures, each decoded and converted to the surface's pixel format once, when the list
// is made, with their keyed runs found then too; a draw is then a few plain copies per row.
class SdlImageList final : public ImageList {
  public:
    // Throws SdlError naming the picture when one cannot be decoded or converted.
    SdlImageList(SdlSurface& target, std::span<const PictureSource> pictures);
    // The pictures as LoadPictures made them, for the surface's format.
    SdlImageList(SdlSurface& target, std::vector<KeyedPicture> pictures);

    void DrawPattern(int item, int x, int y, int pattern) override;
    // Other pictures from now on (the blocks with or without their marks), made by
    // LoadPictures in the same order.
    void Replace(std::vector<KeyedPicture> pictures);

    int Count() const { return static_cast<int>(items_.size()); }
    int PatternCount(int item) const { return items_.at(item).Patterns().count; }
    // One pattern on a surface of its own, as for a window icon; null for a bad pattern.
    SurfacePtr CopyPattern(int item, int pattern) const;

  private:
    SdlSurface& target_;
    std::vector<KeyedPicture> items_;
};

// Decodes the pictures and converts them to the surface's format. Needs no more of SDL than
// its surfaces, so it may run on a thread of its own while SDL's video starts. Throws
// SdlError naming the picture when one cannot be decoded or converted.
std::vector<KeyedPicture> LoadPictures(std::span<const PictureSource> pictures);
// LoadPictures on a thread of its own where there are threads; the future gives the pictures
// or the exception.
std::future<std::vector<KeyedPicture>> LoadPicturesAside(std::span<const PictureSource> pictures);

}  // namespace quarnel
