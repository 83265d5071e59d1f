#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/compose/OverlayPicture.h"
#include "platform/compose/Rgb565.h"

namespace quarnel {
namespace {

// Each channel widens to within one step of its exact share of 255, with black and white
// exact, and narrowing back gives the 16-bit colour again.
TEST(Rgb565Test, WidensEveryColourCloseToExactAndBackAgain) {
    constexpr int Count = 65536;
    std::vector<uint16_t> all(Count);
    for (int i = 0; i < Count; ++i)
        all[i] = static_cast<uint16_t>(i);
    std::vector<uint32_t> wide(Count);
    WidenRgb565(256, 256, all.data(), 512, wide.data(), 1024);
    const struct { int shift16, bits, shift32; } channels[] = {{11, 5, 16}, {5, 6, 8}, {0, 5, 0}};
    for (int i = 0; i < Count; ++i) {
        ASSERT_EQ(wide[i], Rgb565ToArgb8888(all[i]));
        ASSERT_EQ(wide[i] >> 24, 0xFFu);
        uint32_t narrowed = 0;
        for (const auto& c : channels) {
            const int max = (1 << c.bits) - 1;
            const int v = (i >> c.shift16) & max;
            const int w = static_cast<int>(wide[i] >> c.shift32 & 0xFF);
            ASSERT_LT(std::abs(w * max - v * 255), max) << std::hex << "colour " << i;
            narrowed |= static_cast<uint32_t>(w >> (8 - c.bits)) << c.shift16;
        }
        ASSERT_EQ(narrowed, static_cast<uint32_t>(i));
    }
    EXPECT_EQ(Rgb565ToArgb8888(0xFFFF), 0xFFFFFFFFu);
    EXPECT_EQ(Rgb565ToArgb8888(0x0000), 0xFF000000u);
}

// A canvas's widening is the same colour with its bytes in the order R, G, B, A.
TEST(Rgb565Test, WidensForACanvasToTheSameColours) {
    constexpr int Count = 65536;
    std::vector<uint16_t> all(Count);
    for (int i = 0; i < Count; ++i)
        all[i] = static_cast<uint16_t>(i);
    std::vector<uint32_t> wide(Count);
    WidenRgb565ToAbgr(256, 256, all.data(), 512, wide.data(), 1024);
    for (int i = 0; i < Count; ++i) {
        ASSERT_EQ(wide[i], Rgb565ToAbgr8888(all[i]));
        const uint32_t argb = Rgb565ToArgb8888(all[i]);
        uint8_t bytes[4];
        std::memcpy(bytes, &wide[i], 4);
        const uint8_t rgba[4] = {static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8),
                                 static_cast<uint8_t>(argb), 0xFF};
        // (The machines the game is built for are all little-endian, the page's too.)
        ASSERT_EQ(std::memcmp(bytes, rgba, 4), 0) << std::hex << "colour " << i;
    }
}

// The paused frame: every pixel at half its brightness but for the word across the middle,
// white on a black shadow, and nothing of it near the edges.
TEST(PausedPictureTest, DimsTheFrameUnderAWordInItsMiddle) {
    constexpr int W = 640, H = 480, Pitch = 2 * W + 6;  // rows padded, as surfaces' may be
    const uint16_t colours[] = {0xFFFF, 0xF800, 0x07E0, 0x001F, 0x8410};
    std::vector<uint8_t> bytes(static_cast<size_t>(Pitch) * H);
    const auto at = [&](int x, int y) {
        uint16_t p;
        std::memcpy(&p, &bytes[static_cast<size_t>(y) * Pitch + 2 * x], 2);
        return p;
    };
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            std::memcpy(&bytes[static_cast<size_t>(y) * Pitch + 2 * x], &colours[(x + y) % 5], 2);
    PaintOverlay(bytes.data(), Pitch, W, H, {true, {{OverlayLine::Place::Middle, 8, "PAUSED"}}});
    int white = 0, black = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const uint16_t was = colours[(x + y) % 5], now = at(x, y);
            const bool word = x >= 150 && x < 500 && y >= 200 && y < 290;
            if (now == 0xFFFF) ++white;
            if (now == 0x0000) ++black;
            if (!word) {
                ASSERT_EQ(now, static_cast<uint16_t>((was >> 1) & 0x7BEF)) << x << "," << y;
            }
            for (int b : {0, 1})  // the padding is left alone
                ASSERT_EQ(bytes[static_cast<size_t>(y) * Pitch + 2 * W + b], 0) << y;
        }
    EXPECT_GT(white, 5000);
    EXPECT_GT(black, 1000);
}

// Text over a frame not paused: the frame is left as it is but for a dimmed band behind each
// place's lines, and the lines stand where they are put, a long one broken to fit.
TEST(OverlayPictureTest, LinesStandOnDimmedBandsAtTheirPlaces) {
    constexpr int W = 640, H = 480, Pitch = 2 * W;
    constexpr uint16_t Grey = 0x8410;
    std::vector<uint16_t> pixels(static_cast<size_t>(W) * H, Grey);
    const std::string longLine(120, 'x');  // wider than the picture at size 2
    const Overlay overlay{false,
                          {{OverlayLine::Place::Top, 3, "Sound off"},
                           {OverlayLine::Place::Middle, 4, "Game over: 636"},
                           {OverlayLine::Place::Bottom, 2, longLine + " end"}}};
    PaintOverlay(pixels.data(), Pitch, W, H, overlay);
    const auto rows = [&](int from, int to) {
        int white = 0, dimmed = 0, kept = 0;
        for (int y = from; y < to; ++y)
            for (int x = 0; x < W; ++x) {
                const uint16_t p = pixels[static_cast<size_t>(y) * W + x];
                white += p == 0xFFFF;
                dimmed += p == ((Grey >> 2) & 0x39E7);
                kept += p == Grey;
            }
        return std::array<int, 3>{white, dimmed, kept};
    };
    const auto top = rows(0, 50), middle = rows(200, 280), bottom = rows(400, H);
    for (const auto& band : {top, middle, bottom}) {
        EXPECT_GT(band[0], 200) << "white letters";
        EXPECT_GT(band[1], 2000) << "on a dimmed band";
        EXPECT_GT(band[2], 2000) << "beside the frame as it was";
    }
    EXPECT_EQ(rows(60, 190)[0], 0) << "nothing between the places";
    EXPECT_EQ(rows(60, 190)[2], W * 130) << "and the frame untouched there";
    // The long line is broken: its end stands on a row of its own below the x's.
    int rowsWithWhite = 0;
    for (int y = 400; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (pixels[static_cast<size_t>(y) * W + x] == 0xFFFF) {
                ++rowsWithWhite;
                break;
            }
    EXPECT_GT(rowsWithWhite, 2 * 7 * 2) << "more than one row of letters at the bottom";
}

}  // namespace
}  // namespace quarnel
