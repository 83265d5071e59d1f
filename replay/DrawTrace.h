#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/devices/Surface.h"

namespace quarnel {

// Passes every draw on to the real pictures and, while on, keeps the ones that draw something
// (a valid pattern of a known item), to be listed as "name:x:y:pattern" joined by ','.
class DrawTrace final : public ImageList {
  public:
    explicit DrawTrace(ImageList& pictures) : pictures_(pictures) {}

    void DrawPattern(int item, int x, int y, int pattern) override;

    void SetOn(bool on) { on_ = on; }
    void Clear() { draws_.clear(); }

    // The most bytes Write writes.
    size_t Bound() const { return draws_.size() * DrawBound; }
    // Writes the list from `out` on and returns where it ends; room for Bound() bytes is the
    // caller's to give.
    char* Write(char* out) const;
    std::string Draws() const;

  private:
    struct Draw {
        int item, x, y, pattern;
    };
    // A picture's name and three numbers with their separators.
    static constexpr size_t DrawBound = 16 + 3 * 12;

    ImageList& pictures_;
    bool on_ = false;
    std::vector<Draw> draws_;
};

}  // namespace quarnel
