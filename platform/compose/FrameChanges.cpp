#include "platform/compose/FrameChanges.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>

namespace quarnel {
namespace {

// The columns [left, right) of a row outside which `now` equals `was`; empty when all do.
// Four pixels are compared at a time up to the first change, as most rows have none.
void ChangedSpan(const uint16_t* was, const uint16_t* now, int width, int& left, int& right) {
    const auto block = [](const uint16_t* row, int i) {
        uint64_t v;
        std::memcpy(&v, row + 4 * i, sizeof v);
        return v;
    };
    int i = 0;
    while (i < width / 4 && block(was, i) == block(now, i))
        ++i;
    left = 4 * i;
    while (left < width && was[left] == now[left])
        ++left;
    right = width;
    if (left == width) {
        left = right = 0;
        return;
    }
    while (was[right - 1] == now[right - 1])
        --right;
}

int64_t Area(const FrameRect& r) {
    return int64_t{r.w} * r.h;
}

FrameRect Joined(const FrameRect& a, const FrameRect& b) {
    const int x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return {x, y, std::max(a.x + a.w, b.x + b.w) - x, std::max(a.y + a.h, b.y + b.h) - y};
}

}  // namespace

FrameChanges::FrameChanges(int width, int height)
    : width_(width), height_(height), shown_(static_cast<size_t>(width) * height) {}

const std::vector<FrameRect>& FrameChanges::Take(const void* pixels, int pitch) {
    rects_.clear();
    const auto row = [&](int y) {
        return reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(pixels) +
                                                 static_cast<ptrdiff_t>(y) * pitch);
    };
    const size_t rowBytes = sizeof(uint16_t) * width_;
    if (!taken_) {
        taken_ = true;
        for (int y = 0; y < height_; ++y)
            std::memcpy(&shown_[static_cast<size_t>(y) * width_], row(y), rowBytes);
        rects_.push_back({0, 0, width_, height_});
        return rects_;
    }
    // Runs of changed rows, each as wide as its rows' changes together.
    for (int y = 0; y < height_; ++y) {
        uint16_t* was = &shown_[static_cast<size_t>(y) * width_];
        int left = 0, right = 0;
        ChangedSpan(was, row(y), width_, left, right);
        if (left == right) continue;
        std::memcpy(was + left, row(y) + left, sizeof(uint16_t) * (right - left));
        FrameRect span{left, y, right - left, 1};
        if (!rects_.empty() && rects_.back().y + rects_.back().h == y)
            rects_.back() = Joined(rects_.back(), span);
        else
            rects_.push_back(span);
    }
    // Too many: the neighbours whose joining adds the fewest unchanged pixels are joined.
    while (static_cast<int>(rects_.size()) > MaxRects) {
        size_t best = 0;
        int64_t least = std::numeric_limits<int64_t>::max();
        for (size_t i = 0; i + 1 < rects_.size(); ++i) {
            const int64_t added =
                Area(Joined(rects_[i], rects_[i + 1])) - Area(rects_[i]) - Area(rects_[i + 1]);
            if (added < least) least = added, best = i;
        }
        rects_[best] = Joined(rects_[best], rects_[best + 1]);
        rects_.erase(rects_.begin() + static_cast<ptrdiff_t>(best) + 1);
    }
    return rects_;
}

}  // namespace quarnel
