/*
 * Keeps a row-major array of width times height 16-bit pixels and draws catalogue pictures onto it
 * one pixel at a time, so tests can compare the real drawing against it. Draw looks the item up in
 * PictureCatalogue, takes the pattern's cell from its grid, converts each source pixel to 565, and
 * skips pixels that match the entry's transparent colour or fall off the surface. The decoded
 * pictures are built once, on the first Draw, and shared by every instance.
 */
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "render/PictureCatalogue.h"
#include "tests/PictureReference.h"

namespace quarnel::test {

// A plain, slow model of the surface and its pictures: fills and keyed, clipped draws on an
// array of 16-bit pixels, to hold the real drawing against.
class ModelScreen {
  public:
    ModelScreen(int width, int height) : width_(width), height_(height), pixels_(width * height) {}

    void Fill(uint16_t colour) { pixels_.assign(pixels_.size(), colour); }

    // An item outside the catalogue, or a pattern its grid lacks, draws nothing instead of
    // failing.
    void Draw(int item, int x, int y, int pattern) {
        if (item < 0 || item >= PictureItemCount) return;
        const PictureEntry& entry = PictureCatalogue[item];
        const PatternGrid grid = entry.Patterns();
        if (!grid.Has(pattern)) return;
        const RgbPicture& picture = Picture(item);
        const int left = grid.Left(pattern), top = grid.Top(pattern);
        for (int py = 0; py < grid.height; ++py)
            for (int px = 0; px < grid.width; ++px) {
                // The sum is done in long long so a position near the int limits cannot overflow
                // before the bounds check; for example, x = INT_MAX with px = 1 gives 2^31, which
                // is at least width_ and so is skipped.
                const long long sx = 0LL + x + px, sy = 0LL + y + py;
                if (sx < 0 || sy < 0 || sx >= width_ || sy >= height_) continue;
                const uint16_t pixel = To565(picture.At(left + px, top + py));
                // The key is compared after conversion, so any source colour that rounds to the
                // key's 565 value is also left undrawn.
                if (pixel != To565(entry.transparentRgb)) pixels_[sy * width_ + sx] = pixel;
            }
    }

    const std::vector<uint16_t>& Pixels() const { return pixels_; }
    uint16_t At(int x, int y) const { return pixels_[y * width_ + x]; }

  private:
    static const RgbPicture& Picture(int item) {
        // All items are decoded together in a function-local static, so the cost falls on the
        // first call only.
        static const std::array<RgbPicture, PictureItemCount> Pictures = [] {
            std::array<RgbPicture, PictureItemCount> all;
            for (int i = 0; i < PictureItemCount; ++i)
                all[i] = DecodePicture(i);
            return all;
        }();
        return Pictures[item];
    }

    int width_;
    int height_;
    std::vector<uint16_t> pixels_;
};

}  // namespace quarnel::test
