// With colour marks the three colours of block must be told apart by shape alone, by players
// who see no colour and by those who see colours in one of the dichromatic ways.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "platform/sdl/SdlImageList.h"
#include "platform/sdl/SdlSurface.h"
#include "render/Frame.h"
#include "render/PictureCatalogue.h"
#include "tests/GameHarness.h"

namespace quarnel {
namespace {

using Colour = std::array<double, 3>;  // sRGB, 0 to 255 a channel
using Matrix = std::array<std::array<double, 3>, 3>;

// How a frame is seen: a matrix on linear sRGB, or the relative luminance alone.
struct View {
    const char* name;
    bool grey;
    Matrix dichromacy;
};

// Machado, Oliveira and Fernandes (2009), severity 1: the three dichromacies in linear sRGB.
constexpr View Views[] = {
    {"greyscale", true, {}},
    {"protanopia",
     false,
     {{{0.152286, 1.052583, -0.204868},
       {0.114503, 0.786281, 0.099216},
       {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia",
     false,
     {{{0.367322, 0.860646, -0.227968},
       {0.280085, 0.672501, 0.047413},
       {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia",
     false,
     {{{1.255528, -0.076749, -0.178779},
       {-0.078411, 0.930809, 0.147602},
       {0.004733, 0.691367, 0.303900}}}},
};

double ToLinear(double c) {
    c /= 255;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double ToSrgb(double v) {
    v = std::clamp(v, 0.0, 1.0);
    return 255 * (v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055);
}

Colour Seen(uint16_t pixel, const View& view) {
    const auto widen = [](int value, int bits) {
        return double(value << (8 - bits) | value >> (2 * bits - 8));
    };
    const Colour linear{ToLinear(widen(pixel >> 11, 5)), ToLinear(widen(pixel >> 5 & 0x3F, 6)),
                        ToLinear(widen(pixel & 0x1F, 5))};
    if (view.grey) {
        const double y = ToSrgb(0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2]);
        return {y, y, y};
    }
    Colour seen{};
    for (int i = 0; i < 3; ++i)
        seen[i] = ToSrgb(view.dichromacy[i][0] * linear[0] + view.dichromacy[i][1] * linear[1] +
                         view.dichromacy[i][2] * linear[2]);
    return seen;
}

double Distance(const Colour& a, const Colour& b) {
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

// The face of a block's hollow, inside its rim, where a mark goes: the same square in every
// block, plain face colour without marks.
constexpr int FaceFirst = 10;
constexpr int FaceLast = 21;
constexpr int FaceSide = FaceLast - FaceFirst + 1;
// A quarter of the scale: what stands off the face by that much is seen as a shape on it.
constexpr double MarkContrast = 64;

// The pixels of a block's face that stand off its most common colour, as seen.
std::vector<bool> Mask(const SdlSurface& screen, int left, int top, const View& view) {
    std::map<uint16_t, int> counts;
    for (int y = FaceFirst; y <= FaceLast; ++y)
        for (int x = FaceFirst; x <= FaceLast; ++x)
            ++counts[screen.PixelAt(left + x, top + y)];
    uint16_t face = 0;
    for (int most = 0; const auto& [pixel, count] : counts)
        if (count > most) most = count, face = pixel;
    const Colour faceSeen = Seen(face, view);
    std::vector<bool> mask;
    for (int y = FaceFirst; y <= FaceLast; ++y)
        for (int x = FaceFirst; x <= FaceLast; ++x)
            mask.push_back(Distance(Seen(screen.PixelAt(left + x, top + y), view), faceSeen) >
                           MarkContrast);
    return mask;
}

double ShareDiffering(const std::vector<bool>& a, const std::vector<bool>& b) {
    int differing = 0;
    for (size_t i = 0; i < a.size(); ++i)
        differing += a[i] != b[i];
    return double(differing) / double(a.size());
}

// A frame in play: the bottom rows hold each colour three times or more, and a piece falls.
struct Composed {
    explicit Composed(bool marks) : pictures(surface, PictureSources(marks)) {
        test::GameHarness h;
        h.Place(4, 3, 2);
        for (int x = 0; x < WellColumns; ++x) {
            h.Put(x, 12, static_cast<uint8_t>(x % 3));
            h.Put(x, 11, static_cast<uint8_t>((x + 1) % 3));
        }
        BeginFrame(surface, pictures);
        FinishFrame(h.gs, surface, pictures);
        for (int x = 0; x < WellColumns; ++x)
            for (int y : {11, 12})
                cells.push_back({WellLeft + CellSize * x, WellTop + CellSize * y,
                                 static_cast<int>(h.gs.Board[x][y])});
    }

    struct Cell {
        int left, top, colour;
    };
    SdlSurface surface;
    SdlImageList pictures;
    std::vector<Cell> cells;
};

constexpr const char* ColourNames[] = {"red", "yellow", "blue"};

TEST(ColourMarksTest, EachColourHasAShapeOfItsOwnInGreyAndForDichromats) {
    const Composed marked(true);
    const Composed plain(false);
    constexpr double ClearShare = 0.10;
    for (const View& view : Views) {
        SCOPED_TRACE(view.name);
        // The first block of each colour stands for its colour; every other must look like it.
        std::map<int, std::vector<bool>> shapes;
        std::map<int, std::vector<bool>> plainShapes;
        for (const auto& cell : marked.cells) {
            SCOPED_TRACE(testing::Message() << ColourNames[cell.colour] << " block at " << cell.left
                                            << "," << cell.top);
            const auto mask = Mask(marked.surface, cell.left, cell.top, view);
            const auto [first, isFirst] = shapes.emplace(cell.colour, mask);
            if (!isFirst) {
                EXPECT_EQ(mask, first->second);
            }
            plainShapes.emplace(cell.colour, Mask(plain.surface, cell.left, cell.top, view));
        }
        ASSERT_EQ(shapes.size(), 3u);
        for (int a = 0; a < 3; ++a)
            for (int b = a + 1; b < 3; ++b) {
                const double share = ShareDiffering(shapes[a], shapes[b]);
                EXPECT_GE(share, ClearShare)
                    << ColourNames[a] << " and " << ColourNames[b] << " differ in " << share * 100
                    << " % of the " << FaceSide * FaceSide << " pixels of the face";
                // Without the marks the same measure finds one shape for all: it is the marks
                // that tell the colours apart here, not what is left of their colour.
                EXPECT_EQ(ShareDiffering(plainShapes[a], plainShapes[b]), 0.0)
                    << ColourNames[a] << " and " << ColourNames[b] << " without marks";
            }
    }
}

}  // namespace
}  // namespace quarnel
