#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/compose/FrameComposer.h"
#include "platform/compose/KeyedPicture.h"

namespace quarnel {
namespace {

// Wide enough for the composer's bands of 32 pixels, the last one cut short.
constexpr int W = 100;
constexpr int H = 12;
constexpr uint16_t Key = 0xF81F;

// A small picture: each pixel its own colour, with the key at the places given.
struct Picture {
    int width, height;
    PatternGrid grid;
    std::vector<uint16_t> pixels;
    KeyedPicture keyed;

    Picture(int w, int h, PatternGrid g, const std::vector<std::pair<int, int>>& holes,
            uint16_t base)
        : width(w),
          height(h),
          grid(g),
          pixels(Paint(w, h, holes, base)),
          keyed(pixels.data(), w, w, h, g, Key) {}

    static std::vector<uint16_t> Paint(int w, int h, const std::vector<std::pair<int, int>>& holes,
                                       uint16_t base) {
        std::vector<uint16_t> p(static_cast<size_t>(w) * h);
        for (size_t i = 0; i < p.size(); ++i)
            p[i] = static_cast<uint16_t>(base + i);
        for (auto [x, y] : holes)
            p[static_cast<size_t>(y) * w + x] = Key;
        return p;
    }
};

// Wider than the target and opaque; as wide with a keyed row; small with holes; two patterns;
// a block as wide as a band.
std::vector<Picture> Pictures() {
    std::vector<Picture> all;
    all.emplace_back(110, 2, PatternGrid{110, 2, 1, 1}, std::vector<std::pair<int, int>>{}, 100);
    all.emplace_back(110, 2, PatternGrid{110, 2, 1, 1}, std::vector<std::pair<int, int>>{{40, 1}},
                     1000);
    all.emplace_back(3, 3, PatternGrid{3, 3, 1, 1},
                     std::vector<std::pair<int, int>>{{0, 0}, {2, 0}, {1, 1}, {1, 2}}, 3000);
    all.emplace_back(8, 2, PatternGrid{4, 2, 2, 2}, std::vector<std::pair<int, int>>{{5, 0}}, 4000);
    all.emplace_back(32, 4, PatternGrid{32, 4, 1, 1}, std::vector<std::pair<int, int>>{}, 5000);
    return all;
}

// Fills and draws, the plain way: every pixel of every draw, in order.
struct Model {
    std::vector<uint16_t> pixels = std::vector<uint16_t>(W * H, 0);
    void Fill(uint16_t c) { pixels.assign(pixels.size(), c); }
    void Draw(const Picture& p, int pattern, int x, int y) {
        for (int py = 0; py < p.grid.height; ++py)
            for (int px = 0; px < p.grid.width; ++px) {
                const int sx = x + px, sy = y + py;
                if (sx < 0 || sy < 0 || sx >= W || sy >= H) continue;
                const uint16_t c =
                    p.pixels[static_cast<size_t>(p.grid.Top(pattern) + py) * p.width +
                             p.grid.Left(pattern) + px];
                if (c != Key) pixels[static_cast<size_t>(sy) * W + sx] = c;
            }
    }
};

struct Target {
    std::vector<uint16_t> pixels = std::vector<uint16_t>(W * H, 0);
    PixelTarget Get() { return {pixels.data(), W * 2, W, H}; }
};

// Random frames of fills and draws, anywhere on and off the target, composed both ways.
TEST(FrameComposerTest, ShowsWhatDrawingEverythingInOrderShows) {
    const std::vector<Picture> pictures = Pictures();
    std::mt19937 random(20240607);
    const auto below = [&](int n) { return static_cast<int>(random() % n); };
    FrameComposer composer;
    Target target;
    Model model;
    for (int frame = 0; frame < 5000; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        if (below(4) != 0) {  // most frames start with a fill, as the game's do
            const auto colour = static_cast<uint16_t>(below(3));
            composer.Fill(colour);
            model.Fill(colour);
        }
        for (int n = below(12); n > 0; --n) {
            const Picture& p = pictures[below(static_cast<int>(pictures.size()))];
            const int pattern = below(p.grid.count);
            // Half of them on the bands, as the game's blocks are.
            const int x = below(2) ? 32 * below(5) - 32 : below(W + 50) - 45;
            const int y = below(H + 6) - 4;
            composer.Draw(p.keyed, pattern, x, y);
            model.Draw(p, pattern, x, y);
        }
        composer.ComposeOnto(target.Get());
        ASSERT_EQ(target.pixels, model.pixels);
    }
}

TEST(FrameComposerTest, TheSameFrameAgainIsNotComposedAgain) {
    const std::vector<Picture> pictures = Pictures();
    const KeyedPicture& small = pictures[2].keyed;
    FrameComposer composer;
    Target target;
    const auto frame = [&](int x) {
        composer.Fill(1);
        composer.Draw(small, 0, x, 2);
        return composer.ComposeOnto(target.Get());
    };
    EXPECT_TRUE(frame(1));
    const std::vector<uint16_t> first = target.pixels;
    target.pixels[0] = 0x5555;  // would be put right by a composition
    EXPECT_FALSE(frame(1));
    EXPECT_EQ(target.pixels[0], 0x5555);
    EXPECT_TRUE(frame(2));  // moved
    EXPECT_TRUE(frame(1));
    EXPECT_EQ(target.pixels, first);

    composer.Forget();  // the pixels were changed from outside
    target.pixels[0] = 0x5555;
    EXPECT_TRUE(frame(1));
    EXPECT_EQ(target.pixels, first);

    // A draw without a fill lands on what is there, and leaves no frame to repeat.
    composer.Draw(small, 0, 4, 0);
    EXPECT_TRUE(composer.ComposeOnto(target.Get()));
    EXPECT_TRUE(frame(1));
    EXPECT_EQ(target.pixels, first);
    EXPECT_FALSE(composer.ComposeOnto(target.Get()));  // nothing asked
}

TEST(KeyedPictureTest, RunsAreTheDrawnStretchesOfEachPatternRow) {
    const std::vector<Picture> pictures = Pictures();
    const KeyedPicture& two = pictures[3].keyed;  // pattern 1 has the key at its (1, 0)
    const auto runs = [&](int pattern, int row) {
        std::vector<std::pair<int, int>> out;
        for (const PixelRun r : two.Runs(pattern, row))
            out.emplace_back(r.left, r.length);
        return out;
    };
    EXPECT_EQ(runs(0, 0), (std::vector<std::pair<int, int>>{{0, 4}}));
    EXPECT_EQ(runs(1, 0), (std::vector<std::pair<int, int>>{{0, 1}, {2, 2}}));
    EXPECT_TRUE(two.Opaque(0, 1));
    EXPECT_FALSE(two.Opaque(1, 0));
    EXPECT_TRUE(two.Walk(0).opaque);
    EXPECT_FALSE(two.Walk(1).opaque);
    EXPECT_EQ(two.Row(1, 1)[0], pictures[3].pixels[8 + 4]);

    const KeyedPicture& holes = pictures[2].keyed;  // keyed at both ends of row 0, mid row 1
    EXPECT_EQ(holes.Runs(0, 0).size(), 1u);
    EXPECT_EQ(holes.Runs(0, 1).size(), 2u);
}

}  // namespace
}  // namespace quarnel
