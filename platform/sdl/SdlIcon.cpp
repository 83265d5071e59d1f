/*
 * Paints an icon: a square of the layout's background colour whose rounded corners fade out
 * through alpha, with pattern tiles copied onto it at their places. Any failure gives no icon at
 * all.
 */
#include "platform/sdl/SdlIcon.h"

#include <algorithm>
#include <cstdint>

namespace quarnel {
namespace {

// How much of the pixel at (x, y) lies inside a square of `size` with corners rounded to
// `radius`, 0..255, from 4 x 4 samples.
uint8_t RoundedSquareCoverage(int x, int y, int size, int radius) {
    constexpr int Samples = 4;
    int inside = 0;
    for (int sy = 0; sy < Samples; ++sy) {
        for (int sx = 0; sx < Samples; ++sx) {
            const double px = x + (sx + 0.5) / Samples;
            const double py = y + (sy + 0.5) / Samples;
            // Distance past the straight edges into a corner's square, 0 elsewhere.
            const double dx = std::max({radius - px, px - (size - radius), 0.0});
            const double dy = std::max({radius - py, py - (size - radius), 0.0});
            // E.g. size 32, radius 4, pixel (0, 0): every sample lies over 3.1 from the corner's
            // centre in both x and y, beyond the radius, so the pixel gets alpha 0.
            inside += dx * dx + dy * dy <= double(radius) * radius;
        }
    }
    // 16 samples map onto 0..255: all inside gives 255, half gives 127.
    return static_cast<uint8_t>(inside * 255 / (Samples * Samples));
}

}  // namespace

SurfacePtr PaintIcon(const SdlImageList& pictures, const IconLayout& layout) {
    SurfacePtr icon(
        SDL_CreateRGBSurfaceWithFormat(0, layout.size, layout.size, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!icon || SDL_LockSurface(icon.get()) != 0) return nullptr;
    for (int y = 0; y < layout.size; ++y) {
        auto* row =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(icon->pixels) + y * icon->pitch);
        for (int x = 0; x < layout.size; ++x)
            row[x] = uint32_t{RoundedSquareCoverage(x, y, layout.size, layout.cornerRadius)} << 24 |
                     (layout.backgroundRgb & 0xFFFFFF);
    }
    SDL_UnlockSurface(icon.get());
    for (const IconTile& tile : layout.tiles) {
        const SurfacePtr pattern = pictures.CopyPattern(tile.item, tile.pattern);
        // Returning here drops the partly painted icon, which its SurfacePtr frees.
        if (!pattern) return nullptr;
        SDL_Rect at{tile.x, tile.y, pattern->w, pattern->h};
        if (SDL_BlitSurface(pattern.get(), nullptr, icon.get(), &at) != 0) return nullptr;
    }
    return icon;
}

}  // namespace quarnel
