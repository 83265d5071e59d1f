#include "platform/compose/Rgb565.h"

namespace quarnel {

namespace {

template <uint32_t (*Widen)(uint16_t)>
void WidenRows(int width, int height, const void* from, int fromPitch, void* to, int toPitch) {
    for (int y = 0; y < height; ++y) {
        // Whole pixels in aligned rows (SDL pads every row to 4 bytes), in a loop the compiler
        // turns into vector code.
        const auto* in = reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(from) +
                                                           static_cast<ptrdiff_t>(y) * fromPitch);
        auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(to) +
                                                static_cast<ptrdiff_t>(y) * toPitch);
        for (int x = 0; x < width; ++x)
            out[x] = Widen(in[x]);
    }
}

}  // namespace

void WidenRgb565(int width, int height, const void* from, int fromPitch, void* to, int toPitch) {
    WidenRows<Rgb565ToArgb8888>(width, height, from, fromPitch, to, toPitch);
}

void WidenRgb565ToAbgr(int width, int height, const void* from, int fromPitch, void* to,
                       int toPitch) {
    WidenRows<Rgb565ToAbgr8888>(width, height, from, fromPitch, to, toPitch);
}

}  // namespace quarnel
