/*
 * Composes a frame onto a 16-bit pixel target from a queued fill and pattern draws, writing only
 * pixels that stay visible. Fill and Draw only append ops, so nothing touches the target until
 * ComposeOnto runs. ComposeOnto skips a fill-led frame identical to the last one the target still
 * holds; otherwise Compose runs in two passes. The first pass records, for each row, the last op
 * covering it edge to edge with opaque pixels. The second pass draws each op only into rows that
 * no later op covers.
 */
#include "platform/FrameComposer.h"

#include <algorithm>
#include <cstring>

namespace quarnel {
namespace {

// Most rows drawn are a block's 32 pixels, one cache line, which a fixed-size copy does best.
inline void CopyRow(uint8_t* to, const uint16_t* from, size_t bytes) {
    constexpr size_t kBlockRow = 64;
    // Both branches copy `bytes`; the first gives the copy a constant length.
    if (bytes == kBlockRow)
        std::memcpy(to, from, kBlockRow);
    else
        std::memcpy(to, from, bytes);
}

}  // namespace

void FrameComposer::Fill(uint16_t colour) {
    // Clearing first keeps a fill always at index 0, which ComposeOnto and Compose rely on.
    pending_.clear();
    pending_.push_back({nullptr, 0, 0, 0, colour});
}

void FrameComposer::Draw(const KeyedPicture& picture, int pattern, int x, int y) {
    pending_.push_back({&picture, pattern, x, y, 0});
}

bool FrameComposer::ComposeOnto(const PixelTarget& target) {
    if (pending_.empty()) return false;
    // Only a fill has a null picture and it is always first, so a frame not starting with one
    // paints over the target's previous contents.
    const bool whole = pending_.front().picture == nullptr;
    // The defaulted comparison matches pictures by address, pattern, position and colour.
    if (whole && lastValid_ && pending_ == last_) {
        pending_.clear();
        return false;
    }
    Compose(target);
    if (whole) {
        // The swap reuses last_'s storage for the next pending_, which is cleared below.
        std::swap(last_, pending_);
        lastValid_ = true;
    } else {
        lastValid_ = false;  // drawn over whatever was there
    }
    pending_.clear();
    return true;
}

// The target rows a draw reaches: [first, end).
std::pair<int, int> FrameComposer::RowsOnTarget(const Op& op, int height) {
    // 64-bit, so y plus the pattern height cannot overflow; y = -5, height 16, target 100 rows
    // gives [0, 11).
    const int64_t top = op.y;
    const int64_t bottom = top + op.picture->Patterns().height;
    return {static_cast<int>(std::clamp<int64_t>(top, 0, height)),
            static_cast<int>(std::clamp<int64_t>(bottom, 0, height))};
}

bool FrameComposer::Covers(const Op& op, int row, int width) {
    if (!op.picture) return true;
    const PatternGrid& grid = op.picture->Patterns();
    const int inPattern = row - op.y;
    // For example, a 320-wide opaque row placed at x = -4 covers a 300-wide target.
    return op.x <= 0 && int64_t{op.x} + grid.width >= width && inPattern >= 0 &&
           inPattern < grid.height && op.picture->Opaque(op.pattern, inPattern);
}

void FrameComposer::Compose(const PixelTarget& target) {
    // Each row is drawn from the last op that covers it onwards; the ops before are hidden.
    lastCover_.assign(static_cast<size_t>(std::max(target.height, 0)), 0);
    // Later ops overwrite earlier ones, so each row ends with the highest covering index;
    // uncovered rows keep 0, letting every op draw there.
    for (size_t i = 0; i < pending_.size(); ++i) {
        const Op& op = pending_[i];
        const auto [top, bottom] =
            op.picture ? RowsOnTarget(op, target.height) : std::pair{0, target.height};
        for (int row = top; row < bottom; ++row)
            if (Covers(op, row, target.width)) lastCover_[row] = static_cast<uint32_t>(i);
    }

    auto* base = static_cast<uint8_t*>(target.pixels);
    for (size_t i = 0; i < pending_.size(); ++i) {
        const Op& op = pending_[i];
        if (!op.picture) {
            // The fill draws only rows whose last cover is itself, that is, rows no later draw
            // hides.
            for (int row = 0; row < target.height; ++row)
                if (lastCover_[row] == i)
                    std::fill_n(reinterpret_cast<uint16_t*>(base + ptrdiff_t{row} * target.pitch),
                                target.width, op.colour);
            continue;
        }
        const auto [top, bottom] = RowsOnTarget(op, target.height);
        // The part of each pattern row that lies on the target, from the pattern's left edge.
        const int64_t width = op.picture->Patterns().width;
        // For x = -10 and a pattern 32 wide, clipLeft is 10; for x = 80 on a 100-wide target,
        // clipRight is 20.
        const int clipLeft = static_cast<int>(std::clamp<int64_t>(-int64_t{op.x}, 0, width));
        const int clipRight =
            static_cast<int>(std::clamp<int64_t>(int64_t{target.width} - op.x, 0, width));
        if (clipLeft >= clipRight || top >= bottom) continue;

        const KeyedPicture::Pattern pattern = op.picture->Walk(op.pattern);
        // If op.y lies below the target, top equals bottom and the op was skipped above, so top -
        // op.y is never negative here.
        const uint16_t* from = pattern.pixels + (top - op.y) * pattern.stride;
        // The target pixel beneath the pattern's left edge, which may lie left of the target.
        uint8_t* to = base + ptrdiff_t{top} * target.pitch + 2 * ptrdiff_t{op.x};
        if (pattern.opaque) {
            const size_t bytes = sizeof(uint16_t) * (clipRight - clipLeft);
            for (int row = top; row < bottom; ++row, from += pattern.stride, to += target.pitch)
                if (lastCover_[row] <= i) CopyRow(to + 2 * clipLeft, from + clipLeft, bytes);
            continue;
        }
        const uint32_t* rowStart = pattern.rowStart + (top - op.y);
        for (int row = top; row < bottom;
             ++row, ++rowStart, from += pattern.stride, to += target.pitch) {
            if (lastCover_[row] > i) continue;
            for (const PixelRun* run = pattern.runs + rowStart[0];
                 run != pattern.runs + rowStart[1]; ++run) {
                // A run at 5 of length 10 with clipLeft 8 copies columns 8 to 15.
                const int left = std::max<int>(run->left, clipLeft);
                const int right = std::min<int>(run->left + run->length, clipRight);
                if (left < right)
                    CopyRow(to + 2 * left, from + left, sizeof(uint16_t) * (right - left));
            }
        }
    }
}

}  // namespace quarnel
