/*
 * Turns BMP picture sources into keyed 16-bit pictures and keeps them for drawing onto one target
 * surface. LoadPictures converts every source to one shared pixel format and stops at the first
 * picture it cannot take; LoadPicturesAside runs the same work through std::async. SdlImageList
 * holds the pictures by index: DrawPattern hands one pattern to the target, and CopyPattern copies
 * one onto a new surface.
 */
#include "platform/sdl/SdlImageList.h"

#include <cstring>
#include <string>
#include <utility>

#include "platform/sdl/SdlSide.h"

namespace quarnel {
namespace {

KeyedPicture LoadPicture(const PictureSource& source, const SDL_PixelFormat& format) {
    const std::string name = "picture '" + std::string(source.name) + "': ";
    const SurfacePtr decoded = Checked<SurfacePtr>(
        SDL_LoadBMP_RW(SDL_RWFromConstMem(source.bmp.data(), static_cast<int>(source.bmp.size())),
                       /*freesrc=*/1),
        name + "cannot decode");
    const SurfacePtr converted =
        Checked<SurfacePtr>(SDL_ConvertSurface(decoded.get(), &format, 0), name + "cannot convert");
    // The pixels are read below as uint16_t and the byte pitch is halved into a stride in pixels,
    // which holds only at two bytes per pixel.
    if (converted->format->BytesPerPixel != 2)
        throw SdlError(name + "cannot convert: not 16 bits per pixel");
    // The key is compared in the surface's format, so it is mapped through that format too.
    const auto key = static_cast<uint16_t>(
        SDL_MapRGB(converted->format, (source.transparentRgb >> 16) & 0xff,
                   (source.transparentRgb >> 8) & 0xff, source.transparentRgb & 0xff));
    // transparentRgb packs red, green and blue as 0xRRGGBB, so 0x336699 gives SDL_MapRGB 0x33,
    // 0x66 and 0x99.
    return KeyedPicture(
        static_cast<const uint16_t*>(converted->pixels), converted->pitch / 2, converted->w,
        converted->h,
        CutIntoPatterns(converted->w, converted->h, source.patternWidth, source.patternHeight),
        key);
}

}  // namespace

// Pictures keep the order of their sources. The first one that fails throws, and those already
// loaded are dropped.
std::vector<KeyedPicture> LoadPictures(std::span<const PictureSource> pictures) {
    const PixelFormatPtr format =
        Checked<PixelFormatPtr>(SDL_AllocFormat(ScreenFormat), "pictures");
    std::vector<KeyedPicture> loaded;
    loaded.reserve(pictures.size());
    for (const PictureSource& source : pictures)
        loaded.push_back(LoadPicture(source, *format));
    return loaded;
}

// The sources are copied into the task, because the caller's span need not outlive the call while
// the work may run later on another thread.
std::future<std::vector<KeyedPicture>> LoadPicturesAside(std::span<const PictureSource> pictures) {
    return std::async(side::AsideLaunch(),
                      [sources = std::vector<PictureSource>(pictures.begin(), pictures.end())] {
                          // SDL frees its data for a thread only on threads of its own making.
                          const struct Cleanup {
                              ~Cleanup() {
                                  // Under any other launch the work may run on the thread that
                                  // waits on the future, and that thread's SDL data is not this
                                  // task's to free.
                                  if (side::AsideLaunch() == std::launch::async) SDL_TLSCleanup();
                              }
                          } cleanup;
                          return LoadPictures(sources);
                      });
}

SdlImageList::SdlImageList(SdlSurface& target, std::span<const PictureSource> pictures)
    : SdlImageList(target, LoadPictures(pictures)) {}

SdlImageList::SdlImageList(SdlSurface& target, std::vector<KeyedPicture> pictures)
    : target_(target), items_(std::move(pictures)) {}

void SdlImageList::Replace(std::vector<KeyedPicture> pictures) {
    items_ = std::move(pictures);
}

void SdlImageList::DrawPattern(int item, int x, int y, int pattern) {
    // An item or pattern out of range draws nothing and reports no error.
    if (item < 0 || item >= Count() || !items_[item].Patterns().Has(pattern)) return;
    target_.Draw(items_[item], pattern, x, y);
}

SurfacePtr SdlImageList::CopyPattern(int item, int pattern) const {
    if (item < 0 || item >= Count() || !items_[item].Patterns().Has(pattern)) return nullptr;
    const KeyedPicture& picture = items_[item];
    const PatternGrid& grid = picture.Patterns();
    // The copy is 16-bit in the target's format, the format the pictures were converted to, so
    // each run copies byte for byte.
    SurfacePtr copy(SDL_CreateRGBSurfaceWithFormat(0, grid.width, grid.height, 16,
                                                   std::as_const(target_).Pixels().format->format));
    if (!copy) return nullptr;
    // Drawn with its key, as on screen: keyed pixels stay black.
    for (int row = 0; row < grid.height; ++row) {
        // to steps in bytes by the copy's pitch, while from steps in 16-bit pixels: a run with
        // left 3 and length 4 copies 8 bytes into the row, starting at byte 6.
        auto* to = static_cast<uint8_t*>(copy->pixels) + row * copy->pitch;
        const uint16_t* from = picture.Row(pattern, row);
        for (const PixelRun run : picture.Runs(pattern, row))
            std::memcpy(to + 2 * run.left, from + run.left, 2 * run.length);
    }
    return copy;
}

}  // namespace quarnel
