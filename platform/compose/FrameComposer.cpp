#include "platform/compose/FrameComposer.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace quarnel {
namespace {

// The target's row `row`.
uint16_t* Line(const PixelTarget& target, int row) {
    return reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(target.pixels) +
                                       ptrdiff_t{row} * target.pitch);
}

}  // namespace

void FrameComposer::Fill(uint16_t colour) {
    pending_.clear();
    pending_.push_back({nullptr, 0, 0, 0, colour});
}

void FrameComposer::Draw(const KeyedPicture& picture, int pattern, int x, int y) {
    pending_.push_back({&picture, pattern, x, y, 0});
}

bool FrameComposer::ComposeOnto(const PixelTarget& target) {
    if (pending_.empty()) return false;
    const bool whole = pending_.front().picture == nullptr;
    if (whole && lastValid_ && pending_ == last_) {
        pending_.clear();
        return false;
    }
    Compose(target);
    if (whole) {
        std::swap(last_, pending_);
        lastValid_ = true;
    } else {
        lastValid_ = false;  // drawn over whatever was there
    }
    pending_.clear();
    return true;
}

void FrameComposer::Place(const PixelTarget& target) {
    bandWidth_ = std::max(BandPixels, (target.width + Bands - 1) / Bands);
    placed_.clear();
    size_t rows = 0;
    for (const Op& op : pending_) {
        Placed p;
        if (!op.picture) {
            p.bottom = target.height;
            p.right = target.width;
        } else {
            const PatternGrid& grid = op.picture->Patterns();
            const auto clamp = [](int64_t v, int hi) {
                return static_cast<int>(std::clamp<int64_t>(v, 0, hi));
            };
            p.top = clamp(op.y, target.height);
            p.bottom = clamp(int64_t{op.y} + grid.height, target.height);
            p.left = clamp(op.x, target.width);
            p.right = clamp(int64_t{op.x} + grid.width, target.width);
        }
        if (p.top < p.bottom && p.left < p.right) {
            const int first = p.left / bandWidth_, last = (p.right - 1) / bandWidth_;
            for (int band = first; band <= last; ++band) {
                p.touched |= uint32_t{1} << band;
                const int start = band * bandWidth_;
                const int end = std::min(start + bandWidth_, target.width);
                if (p.left <= start && end <= p.right) p.whole |= uint32_t{1} << band;
            }
        }
        if (p.touched && op.picture) {
            p.visible = rows;
            rows += static_cast<size_t>(p.bottom - p.top);
        }
        placed_.push_back(p);
    }
    visible_.resize(rows);
}

void FrameComposer::FindVisible(int height) {
    // From the last op back: a band of a row is visible unless an op after it has covered it
    // with opaque pixels from one side of the band to the other. The fill, first of all, shows
    // where nothing after it covers: covered_ says where at the end.
    covered_.assign(static_cast<size_t>(std::max(height, 0)), 0);
    for (size_t i = pending_.size(); i-- > 0;) {
        const Op& op = pending_[i];
        Placed& p = placed_[i];
        if (!p.touched || !op.picture) continue;
        uint32_t* visible = visible_.data() + p.visible;
        uint32_t* covered = covered_.data() + p.top;
        const int rows = p.bottom - p.top;
        uint32_t shows = 0, hidden = 0;
        if (op.picture->Walk(op.pattern).opaque) {
            // Without a branch, so that it runs several rows at a time.
            for (int k = 0; k < rows; ++k) {
                const uint32_t bands = p.touched & ~covered[k];
                visible[k] = bands;
                shows |= bands;
                hidden |= bands ^ p.touched;
                covered[k] |= p.whole;
            }
        } else {
            for (int k = 0; k < rows; ++k) {
                const uint32_t bands = p.touched & ~covered[k];
                visible[k] = bands;
                shows |= bands;
                hidden |= bands ^ p.touched;
                if (op.picture->Opaque(op.pattern, p.top + k - op.y)) covered[k] |= p.whole;
            }
        }
        p.shows = shows != 0;
        p.clear = hidden == 0;
    }
}

template <typename Part>
void FrameComposer::ForStretches(const Placed& p, uint32_t bands, Part&& part) const {
    if (bands == p.touched) return part(p.left, p.right);
    while (bands) {
        const int first = std::countr_zero(bands);
        const int count = std::countr_one(bands >> first);
        bands &= ~static_cast<uint32_t>(((uint64_t{1} << count) - 1) << first);
        part(std::max(p.left, first * bandWidth_), std::min(p.right, (first + count) * bandWidth_));
    }
}

void FrameComposer::Compose(const PixelTarget& target) {
    Place(target);
    FindVisible(target.height);
    for (size_t i = 0; i < pending_.size(); ++i) {
        const Placed& p = placed_[i];
        const Op& op = pending_[i];
        if (!op.picture)
            DrawFill(op, p, target);
        else if (!p.shows)
            continue;
        else if (op.picture->Walk(op.pattern).opaque)
            DrawOpaque(op, p, target);
        else
            DrawKeyed(op, p, target);
    }
}

void FrameComposer::DrawFill(const Op& op, const Placed& p, const PixelTarget& target) const {
    // Only ever first, where covered_ holds what all the ops after it cover.
    for (int row = p.top; row < p.bottom; ++row) {
        uint16_t* line = Line(target, row);
        ForStretches(p, p.touched & ~covered_[row],
                     [&](int left, int right) { std::fill(line + left, line + right, op.colour); });
    }
}

void FrameComposer::DrawOpaque(const Op& op, const Placed& p, const PixelTarget& target) const {
    const KeyedPicture::Pattern pattern = op.picture->Walk(op.pattern);
    // The pattern row at hand; target column c shows its column c - op.x.
    const uint16_t* from = pattern.pixels + (p.top - op.y) * pattern.stride;
    const int rows = p.bottom - p.top;
    const size_t bytes = sizeof(uint16_t) * (p.right - p.left);
    uint8_t* to = reinterpret_cast<uint8_t*>(Line(target, p.top) + p.left);
    from += p.left - op.x;
    if (p.clear) {
        // Rows that follow one another in both picture and target, as those of a whole
        // picture across the whole target do, go as one copy.
        if (bytes == sizeof(uint16_t) * pattern.stride && bytes == size_t(target.pitch))
            return void(std::memcpy(to, from, bytes * rows));
        // Most of the rest are rows of a block: 32 pixels, a cache line, best copied whole.
        if (bytes == BlockRowBytes) {
            for (int k = 0; k < rows; ++k, from += pattern.stride, to += target.pitch)
                std::memcpy(to, from, BlockRowBytes);
            return;
        }
        for (int k = 0; k < rows; ++k, from += pattern.stride, to += target.pitch)
            std::memcpy(to, from, bytes);
        return;
    }
    const uint32_t* visible = visible_.data() + p.visible;
    for (int k = 0; k < rows; ++k, from += pattern.stride, to += target.pitch)
        ForStretches(p, visible[k], [&](int left, int right) {
            std::memcpy(to + sizeof(uint16_t) * (left - p.left), from + (left - p.left),
                        sizeof(uint16_t) * (right - left));
        });
}

void FrameComposer::DrawKeyed(const Op& op, const Placed& p, const PixelTarget& target) const {
    const KeyedPicture::Pattern pattern = op.picture->Walk(op.pattern);
    const uint32_t* visible = visible_.data() + p.visible;
    // The pattern row at hand; target column c shows its column c - op.x.
    const uint16_t* from = pattern.pixels + (p.top - op.y) * pattern.stride;
    for (int row = p.top; row < p.bottom; ++row, from += pattern.stride) {
        const uint32_t* rowStart = pattern.rowStart + (row - op.y);
        uint16_t* to = Line(target, row);
        ForStretches(p, visible[row - p.top], [&](int left, int right) {
            for (const PixelRun* run = pattern.runs + rowStart[0];
                 run != pattern.runs + rowStart[1]; ++run) {
                const int runLeft = std::max(left, op.x + run->left);
                const int runRight = std::min(right, op.x + run->left + run->length);
                if (runLeft < runRight)
                    std::memcpy(to + runLeft, from + (runLeft - op.x),
                                sizeof(uint16_t) * (runRight - runLeft));
            }
        });
    }
}

}  // namespace quarnel
