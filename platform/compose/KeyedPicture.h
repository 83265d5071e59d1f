#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/compose/PictureSource.h"

namespace quarnel {

// A stretch of one pattern row whose pixels are drawn (none of them is the key colour).
struct PixelRun {
    uint16_t left;  // from the pattern's left edge
    uint16_t length;
};

// A picture in the surface's 16-bit format, cut into patterns, with the drawn pixels of each
// pattern row found once as runs: a keyed draw is then a few plain copies per row.
class KeyedPicture {
  public:
    // `pixels` holds width x height pixels, rows `pitch` pixels apart. Pixels equal to `key`
    // are not drawn; without a key every pixel is.
    KeyedPicture(const uint16_t* pixels, int pitch, int width, int height, PatternGrid patterns,
                 std::optional<uint16_t> key);

    const PatternGrid& Patterns() const { return patterns_; }

    // One pattern, which must exist, as the drawing walks it row by row.
    struct Pattern {
        const uint16_t* pixels;    // the first pixel of its top row
        size_t stride;             // pixels from one row to the next
        const PixelRun* runs;      // of all its rows, top to bottom
        const uint32_t* rowStart;  // row r's runs are runs[rowStart[r] .. rowStart[r + 1])
        bool opaque;               // every pixel of every row is drawn
    };
    Pattern Walk(int pattern) const {
        const size_t first = static_cast<size_t>(pattern) * patterns_.height;
        return {Row(pattern, 0), static_cast<size_t>(width_), runs_.data(),
                rowStart_.data() + first, opaque_[pattern] != 0};
    }

    // The first pixel of a row of a pattern; both must exist.
    const uint16_t* Row(int pattern, int row) const {
        return pixels_.data() + static_cast<size_t>(patterns_.Top(pattern) + row) * width_ +
               patterns_.Left(pattern);
    }
    std::span<const PixelRun> Runs(int pattern, int row) const {
        const size_t at = static_cast<size_t>(pattern) * patterns_.height + row;
        return {runs_.data() + rowStart_[at], runs_.data() + rowStart_[at + 1]};
    }
    // Whether every pixel of the row is drawn.
    bool Opaque(int pattern, int row) const {
        const std::span<const PixelRun> runs = Runs(pattern, row);
        return runs.size() == 1 && runs[0].length == patterns_.width;
    }

  private:
    int width_;
    PatternGrid patterns_;
    std::vector<uint16_t> pixels_;
    std::vector<PixelRun> runs_;
    std::vector<uint32_t> rowStart_;  // per pattern row, where its runs begin; one more at the end
    std::vector<uint8_t> opaque_;     // per pattern
};

}  // namespace quarnel
