// With colour marks the three colours of block must be told apart by shape alone, by players
// who see no colour and by those who see colours in one of the dichromatic ways: both on the
// face inside the hollow, and over the whole block reduced to light and dark.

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

// How bright a pixel is as seen: the relative luminance of the colour seen, on the sRGB scale.
double Brightness(uint16_t pixel, const View& view) {
    const Colour seen = Seen(pixel, view);
    return ToSrgb(0.2126 * ToLinear(seen[0]) + 0.7152 * ToLinear(seen[1]) +
                  0.0722 * ToLinear(seen[2]));
}

// A whole block reduced to light and dark as a glance does: each pixel set when it is brighter
// than the block's mean, so that the block's own colour no longer counts, only its shapes.
std::vector<bool> LightPixels(const SdlSurface& screen, int left, int top, const View& view) {
    std::vector<double> brightness;
    for (int y = 0; y < CellSize; ++y)
        for (int x = 0; x < CellSize; ++x)
            brightness.push_back(Brightness(screen.PixelAt(left + x, top + y), view));
    double mean = 0;
    for (double b : brightness)
        mean += b;
    mean /= double(brightness.size());
    std::vector<bool> light;
    light.reserve(brightness.size());
    for (double b : brightness)
        light.push_back(b > mean);
    return light;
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
// The least share of pixels in which two colours' shapes must differ to be told apart.
constexpr double ClearShare = 0.10;

using ShapeOf = std::vector<bool> (*)(const SdlSurface&, int left, int top, const View&);

// The shape of each colour in the frame as seen: the first block of a colour stands for it,
// and every other block of that colour must look like it.
std::map<int, std::vector<bool>> ShapesOfColours(const Composed& frame, const View& view,
                                                 ShapeOf shapeOf) {
    std::map<int, std::vector<bool>> shapes;
    for (const auto& cell : frame.cells) {
        SCOPED_TRACE(testing::Message()
                     << ColourNames[cell.colour] << " block at " << cell.left << "," << cell.top);
        const auto shape = shapeOf(frame.surface, cell.left, cell.top, view);
        const auto [first, isFirst] = shapes.emplace(cell.colour, shape);
        if (!isFirst) {
            EXPECT_EQ(shape, first->second);
        }
    }
    EXPECT_EQ(shapes.size(), 3u);
    return shapes;
}

// The least share of pixels in which two colours' shapes differ, each pair under the least
// share expected.
double LeastShareDiffering(std::map<int, std::vector<bool>>& shapes, const char* pixels,
                           bool expectClear) {
    double least = 1;
    for (int a = 0; a < 3; ++a)
        for (int b = a + 1; b < 3; ++b) {
            const double share = ShareDiffering(shapes[a], shapes[b]);
            if (expectClear) {
                EXPECT_GE(share, ClearShare) << ColourNames[a] << " and " << ColourNames[b]
                                             << " differ in " << share * 100 << " % of " << pixels;
            }
            least = std::min(least, share);
        }
    return least;
}

TEST(ColourMarksTest, EachColourHasAShapeOfItsOwnInGreyAndForDichromats) {
    const Composed marked(true);
    const Composed plain(false);
    for (const View& view : Views) {
        SCOPED_TRACE(view.name);
        auto shapes = ShapesOfColours(marked, view, Mask);
        LeastShareDiffering(shapes, "the pixels of the face", true);
        // Without the marks the same measure finds one shape for all: it is the marks that
        // tell the colours apart here, not what is left of their colour.
        auto plainShapes = ShapesOfColours(plain, view, Mask);
        EXPECT_EQ(LeastShareDiffering(plainShapes, "the pixels of the face", false), 0.0)
            << "without marks";
    }
}

// At a glance a block is its light and dark: each colour must keep a shape of its own over the
// whole block, the rims and the face's colour counted in.
TEST(ColourMarksTest, EachColourStaysItsOwnShapeInLightAndDarkOverTheWholeBlock) {
    const Composed marked(true);
    const Composed plain(false);
    double plainLeast = 1;
    for (const View& view : Views) {
        SCOPED_TRACE(view.name);
        auto shapes = ShapesOfColours(marked, view, LightPixels);
        LeastShareDiffering(shapes, "the pixels of a block", true);
        auto plainShapes = ShapesOfColours(plain, view, LightPixels);
        plainLeast = std::min(plainLeast, LeastShareDiffering(plainShapes, "", false));
    }
    // Without the marks two colours come out nearly alike in some view (red and yellow in
    // greyscale, for one): the measure sees what the marks are there for.
    EXPECT_LT(plainLeast, ClearShare) << "without marks";
}

}  // namespace
}  // namespace quarnel
