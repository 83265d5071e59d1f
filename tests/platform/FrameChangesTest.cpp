#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/compose/FrameChanges.h"

namespace quarnel {
namespace {

constexpr int W = 640, H = 480;
constexpr int Pitch = 2 * W + 4;  // rows padded, as a surface's may be

// A frame in a surface's layout, its padding never read as pixels.
struct Frame {
    std::vector<uint16_t> words = std::vector<uint16_t>(static_cast<size_t>(Pitch / 2) * H, 0x1234);
    uint16_t& At(int x, int y) { return words[static_cast<size_t>(y) * (Pitch / 2) + x]; }
};

bool Covered(const std::vector<FrameRect>& rects, int x, int y) {
    for (const FrameRect& r : rects)
        if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return true;
    return false;
}

// What any set of rectangles must be: inside the frame, at most MaxRects, top to bottom and
// apart; every changed pixel in one; the frame kept as taken.
void ExpectSound(const std::vector<FrameRect>& rects, const Frame& before, const Frame& after,
                 const FrameChanges& changes) {
    ASSERT_LE(rects.size(), size_t{FrameChanges::MaxRects});
    for (size_t i = 0; i < rects.size(); ++i) {
        const FrameRect& r = rects[i];
        ASSERT_TRUE(r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0 && r.x + r.w <= W && r.y + r.h <= H)
            << i;
        if (i > 0) {
            ASSERT_GE(r.y, rects[i - 1].y + rects[i - 1].h) << i;
        }
    }
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const size_t at = static_cast<size_t>(y) * (Pitch / 2) + x;
            if (before.words[at] != after.words[at]) {
                ASSERT_TRUE(Covered(rects, x, y)) << x << "," << y;
            }
            ASSERT_EQ(changes.Shown()[static_cast<size_t>(y) * W + x], after.words[at]);
        }
}

TEST(FrameChangesTest, GivesTheWholeFirstFrameThenNothingForTheSame) {
    FrameChanges changes(W, H);
    Frame frame;
    EXPECT_EQ(changes.Take(frame.words.data(), Pitch), (std::vector<FrameRect>{{0, 0, W, H}}));
    EXPECT_TRUE(changes.Take(frame.words.data(), Pitch).empty());
    ExpectSound({}, frame, frame, changes);
}

// Changes at the edges and across the four-pixel blocks the rows are compared in give their
// exact bounds.
TEST(FrameChangesTest, BoundsAChangeExactly) {
    const struct {
        int x0, y0, x1, y1;  // the corners of the pixels changed, inclusive
    } cases[] = {
        {0, 0, 0, 0},     {W - 1, H - 1, W - 1, H - 1}, {3, 7, 4, 7},     {4, 10, 7, 10},
        {5, 0, 5, H - 1}, {0, 200, W - 1, 200},         {1, 1, W - 2, 2}, {300, 50, 333, 90},
    };
    for (const auto& c : cases) {
        FrameChanges changes(W, H);
        Frame before, after;
        changes.Take(before.words.data(), Pitch);
        after.At(c.x0, c.y0) = 0xF800;
        after.At(c.x1, c.y1) = 0x07E0;
        for (int y = c.y0; y <= c.y1; ++y)
            for (int x = c.x0; x <= c.x1; ++x)
                after.At(x, y) = static_cast<uint16_t>(x * 31 + y);
        const auto& rects = changes.Take(after.words.data(), Pitch);
        EXPECT_EQ(rects, (std::vector<FrameRect>{{c.x0, c.y0, c.x1 - c.x0 + 1, c.y1 - c.y0 + 1}}))
            << c.x0 << "," << c.y0;
        ExpectSound(rects, before, after, changes);
    }
}

// Changes on rows apart keep a rectangle each while there are few, and are joined beyond
// MaxRects; frames after frames, each against the one before.
TEST(FrameChangesTest, CoversScatteredChangesInFewRectangles) {
    std::mt19937 random(7);
    FrameChanges changes(W, H);
    Frame before;
    changes.Take(before.words.data(), Pitch);
    for (int spots : {1, 2, 5, 8, 9, 30, 400}) {
        Frame after = before;
        std::vector<bool> changedRow(H);
        for (int i = 0; i < spots; ++i) {
            const int x = static_cast<int>(random() % (W - 20)), y = static_cast<int>(random() % H);
            for (int dx = 0; dx < 20; ++dx)
                after.At(x + dx, y) = static_cast<uint16_t>(after.At(x + dx, y) + 1 + dx);
            changedRow[y] = true;
        }
        int runs = 0;
        for (int y = 0; y < H; ++y)
            runs += changedRow[y] && (y == 0 || !changedRow[y - 1]);
        const std::vector<FrameRect> rects = changes.Take(after.words.data(), Pitch);
        ExpectSound(rects, before, after, changes);
        if (runs <= FrameChanges::MaxRects) {
            EXPECT_EQ(rects.size(), size_t(runs)) << spots;
            for (const FrameRect& r : rects)
                for (int y = r.y; y < r.y + r.h; ++y)
                    EXPECT_TRUE(changedRow[y]) << spots << ": row " << y;
        }
        before = after;
    }
}

}  // namespace
}  // namespace quarnel
