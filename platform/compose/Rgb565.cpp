#include "platform/compose/Rgb565.h"

namespace quarnel {

void WidenRgb565(int width, int height, const void* from, int fromPitch, void* to, int toPitch) {
    for (int y = 0; y < height; ++y) {
        // Whole pixels in aligned rows (SDL pads every row to 4 bytes), in a loop the compiler
        // turns into vector code.
        const auto* in = reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(from) +
                                                           static_cast<ptrdiff_t>(y) * fromPitch);
        auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(to) +
                                                static_cast<ptrdiff_t>(y) * toPitch);
        for (int x = 0; x < width; ++x)
            out[x] = Rgb565ToArgb8888(in[x]);
    }
}

}  // namespace quarnel
