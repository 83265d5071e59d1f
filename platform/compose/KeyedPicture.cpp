/*
 * Builds a picture by copying the source rows into a packed buffer `width` pixels wide. Every row
 * of every pattern is then scanned once, and each stretch of non-key pixels is recorded as a run.
 * A pattern is marked opaque when every row is one run of the full pattern width.
 */
#include "platform/compose/KeyedPicture.h"

#include <algorithm>

namespace quarnel {

KeyedPicture::KeyedPicture(const uint16_t* pixels, int pitch, int width, int height,
                           PatternGrid patterns, std::optional<uint16_t> key)
    : width_(width), patterns_(patterns) {
    pixels_.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels + static_cast<size_t>(y) * pitch, width,
                    pixels_.data() + static_cast<size_t>(y) * width);
    rowStart_.reserve(static_cast<size_t>(patterns.count) * patterns.height + 1);
    for (int pattern = 0; pattern < patterns.count; ++pattern)
        for (int row = 0; row < patterns.height; ++row) {
            rowStart_.push_back(static_cast<uint32_t>(runs_.size()));
            const uint16_t* line = Row(pattern, row);
            // Without a key every pixel counts, so each row becomes a single full-width run.
            const auto drawn = [&](int x) { return !key || line[x] != *key; };
            for (int x = 0; x < patterns.width;) {
                if (!drawn(x)) {
                    ++x;
                    continue;
                }
                const int left = x;
                while (x < patterns.width && drawn(x))
                    ++x;
                runs_.push_back({static_cast<uint16_t>(left), static_cast<uint16_t>(x - left)});
            }
        }
    // This closing entry lets rowStart[r + 1] bound the runs of the last row too.
    rowStart_.push_back(static_cast<uint32_t>(runs_.size()));
    for (int pattern = 0; pattern < patterns.count; ++pattern) {
        bool all = true;
        for (int row = 0; row < patterns.height; ++row)
            all = all && Opaque(pattern, row);
        opaque_.push_back(all);
    }
}

}  // namespace quarnel
