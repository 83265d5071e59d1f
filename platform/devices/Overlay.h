#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quarnel {

// One line said over the picture.
struct OverlayLine {
    // Where on the picture: lines of one place stand one under the other, in order.
    enum class Place : uint8_t { Top, Middle, Bottom };
    Place place = Place::Middle;
    int size = 2;      // screen pixels a side for each dot of a letter, 5 x 7 dots
    std::string text;  // ASCII; broken at spaces where wider than the picture

    bool operator==(const OverlayLine&) const = default;
};

// What the window shows over the last frame, outside the rules' own picture: the player's pause
// (the frame dimmed) and lines of text, each on a darkened band where the frame is not dimmed.
// It is drawn only on the picture shown, never in a tick's frame, its trace or a recording.
struct Overlay {
    bool paused = false;
    std::vector<OverlayLine> lines;

    bool Empty() const { return !paused && lines.empty(); }
    bool operator==(const Overlay&) const = default;
};

}  // namespace quarnel
