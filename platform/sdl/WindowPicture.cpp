/*
 * Computes the rectangle a frame takes when scaled into a window, so every way of showing frames
 * places it the same.
 */
#include "platform/sdl/WindowPicture.h"

#include <algorithm>
#include <cmath>

namespace quarnel {

SDL_Rect FitInto(int width, int height, int w, int h, bool wholeMultiple) {
    // As SDL sizes a renderer's logical picture, so that both ways of showing frames agree.
    if (w <= 0 || h <= 0 || width <= 0 || height <= 0) return {0, 0, 0, 0};
    // With whole multiples, 320x240 in 1000x700 scales by min(3, 2) = 2, giving {180, 110, 640,
    // 480}.
    if (const int times = std::min(w / width, h / height); wholeMultiple && times >= 1)
        return {(w - width * times) / 2, (h - height * times) / 2, width * times, height * times};
    const float want = static_cast<float>(width) / static_cast<float>(height);
    const float have = static_cast<float>(w) / static_cast<float>(h);
    // Aspects within a hair count as equal, so the picture fills the output with no bars.
    if (std::fabs(want - have) < 0.0001f) return {0, 0, w, h};
    // A picture wider than the output takes its full width with bars above and below, so 320x240
    // in 800x800 gives {0, 100, 800, 600}.
    if (want > have) {
        const int fitted = static_cast<int>(std::floor(
            static_cast<float>(height) * (static_cast<float>(w) / static_cast<float>(width))));
        return {0, (h - fitted) / 2, w, fitted};
    }
    const int fitted = static_cast<int>(std::floor(
        static_cast<float>(width) * (static_cast<float>(h) / static_cast<float>(height))));
    return {(w - fitted) / 2, 0, fitted, h};
}

}  // namespace quarnel
