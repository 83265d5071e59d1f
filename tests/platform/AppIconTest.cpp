/*
 * Checks the 96-by-96 application icon that PaintIcon draws from the game's pictures. The fixture
 * builds an image list over a screen surface, and PixelOf reads a 32-bit pixel and splits it
 * through the surface's own format. The first test checks the transparent corners, the white
 * background, and that each tile copies its 16-bit pattern. The second renders the menu's SVG with
 * outside tools and compares it with the icon pixel by pixel, within tolerances.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/sdl/SdlIcon.h"
#include "platform/sdl/SdlImageList.h"
#include "platform/sdl/SdlSurface.h"
#include "render/AppIcon.h"
#include "render/PictureCatalogue.h"
#include "tests/ScratchDirectoryTest.h"

namespace quarnel {
namespace {

struct Rgba {
    int r, g, b, a;
};

Rgba PixelOf(const SDL_Surface& s, int x, int y) {
    uint32_t pixel = 0;
    // Assumes 4 bytes a pixel; a row starts at y * pitch because pitch may exceed the width times
    // 4.
    std::memcpy(&pixel, static_cast<const uint8_t*>(s.pixels) + y * s.pitch + x * 4, 4);
    uint8_t r, g, b, a;
    SDL_GetRGBA(pixel, s.format, &r, &g, &b, &a);
    return {r, g, b, a};
}

class AppIconTest : public test::ScratchDirectoryTest {
  protected:
    SdlSurface screen_;
    // Declared after screen_, so screen_ is built first and can be passed in.
    SdlImageList pictures_{screen_, PictureSources()};
};

TEST_F(AppIconTest, BlocksOnAWhiteRoundedSquare) {
    const SurfacePtr icon = PaintIcon(pictures_, AppIcon);
    ASSERT_NE(icon, nullptr) << SDL_GetError();
    ASSERT_EQ(icon->w, 96);
    ASSERT_EQ(icon->h, 96);
    EXPECT_EQ(PixelOf(*icon, 0, 0).a, 0);    // outside the rounded corner
    EXPECT_EQ(PixelOf(*icon, 95, 95).a, 0);  // outside the rounded corner
    const Rgba white = PixelOf(*icon, 48, 4);
    // Only all four channels at 255 sum to 1020; any lower channel fails.
    EXPECT_EQ(white.r + white.g + white.b + white.a, 4 * 255);
    // Each tile is its pattern, opaque, pixel for pixel.
    for (const IconTile& tile : AppIconTiles) {
        const SurfacePtr pattern = pictures_.CopyPattern(tile.item, tile.pattern);
        ASSERT_NE(pattern, nullptr);
        for (int y = 0; y < pattern->h; ++y)
            for (int x = 0; x < pattern->w; ++x) {
                // Pattern pixels are 16 bits, read 2 bytes each and split by the pattern's own
                // format.
                uint16_t source = 0;
                std::memcpy(
                    &source,
                    static_cast<const uint8_t*>(pattern->pixels) + y * pattern->pitch + x * 2, 2);
                uint8_t r, g, b;
                SDL_GetRGB(source, pattern->format, &r, &g, &b);
                const Rgba got = PixelOf(*icon, tile.x + x, tile.y + y);
                ASSERT_EQ(got.a, 255);
                // Widening 16-bit colours may round either way.
                ASSERT_LE(std::max({std::abs(got.r - r), std::abs(got.g - g), std::abs(got.b - b)}),
                          4)
                    << "tile at " << tile.x << "," << tile.y << ", pixel " << x << "," << y;
            }
    }
}

// The window's icon must be the menu's: the SVG, drawn at one unit a pixel, matches the icon
// painted from the game's pictures, but for edges that the SVG smooths.
TEST_F(AppIconTest, IsThePictureOfTheMenuIcon) {
    const std::string svg = QUARNEL_SOURCE_DIR "/data/io.github.quarnel.quarnel.svg";
    const std::string png = (dir_ / "icon.png").string();
    const std::string raw = (dir_ / "icon.rgba").string();
    // Skips rather than fails when either tool is not installed.
    if (std::system("command -v rsvg-convert >/dev/null && command -v convert >/dev/null") != 0)
        GTEST_SKIP() << "needs rsvg-convert (librsvg2-bin) and convert (imagemagick)";
    ASSERT_EQ(std::system(("rsvg-convert -w 96 -h 96 -o '" + png + "' '" + svg + "'").c_str()), 0);
    // Raw output is 8-bit RGBA, 4 bytes a pixel, rows from the top, which matches the indexing
    // below.
    ASSERT_EQ(std::system(("convert '" + png + "' -depth 8 'RGBA:" + raw + "'").c_str()), 0);
    const std::string menu = ReadBytes(raw);
    ASSERT_EQ(menu.size(), 96u * 96u * 4u);

    const SurfacePtr icon = PaintIcon(pictures_, AppIcon);
    ASSERT_NE(icon, nullptr);
    int close = 0;
    long totalDifference = 0;
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x) {
            const auto* m = reinterpret_cast<const uint8_t*>(menu.data()) + (y * 96 + x) * 4;
            const Rgba ours = PixelOf(*icon, x, y);
            // Colours count only where they can be seen.
            const int scale = std::min<int>(m[3], ours.a);
            // For example, menu alpha 255, ours 128 and red off by 100: scale is 128, red counts
            // 100 * 128 / 255 = 50, alpha counts 127, so the difference is 127.
            const int difference = std::max(
                {std::abs(m[3] - ours.a), std::abs(m[0] - ours.r) * scale / 255,
                 std::abs(m[1] - ours.g) * scale / 255, std::abs(m[2] - ours.b) * scale / 255});
            totalDifference += difference;
            close += difference <= 16;
        }
    // 96 * 96 * 99 / 100 is 9123 of 9216 pixels, each within 16 on every channel.
    EXPECT_GE(close, 96 * 96 * 99 / 100) << "pixels that match";
    // The mean difference, rounded down by integer division, may be at most 3.
    EXPECT_LE(totalDifference / (96 * 96), 3) << "mean difference";
}

}  // namespace
}  // namespace quarnel
