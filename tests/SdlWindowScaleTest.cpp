/*
 * Checks FitInto placing a 640×480 picture in a window: with the last argument true it takes the
 * largest whole multiple that fits, centred, and falls back to the plain fit when not even one
 * whole multiple fits.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/sdl/WindowPicture.h"

namespace quarnel {
namespace {

void ExpectRect(const SDL_Rect& got, const SDL_Rect& expected) {
    EXPECT_EQ(got.x, expected.x);
    EXPECT_EQ(got.y, expected.y);
    EXPECT_EQ(got.w, expected.w);
    EXPECT_EQ(got.h, expected.h);
}

// For example, at 1366×768 a factor of 2 would need 960 rows, so the factor is 1, centred at
// (1366−640)/2 = 363 and (768−480)/2 = 144.
TEST(IntegerScaleTest, TakesTheLargestWholeMultipleCentred) {
    const struct {
        int width, height;
        SDL_Rect picture;
    } cases[] = {
        {640, 480, {0, 0, 640, 480}},       {1920, 1080, {320, 60, 1280, 960}},
        {1366, 768, {363, 144, 640, 480}},  {1280, 1024, {0, 32, 1280, 960}},
        {2000, 1500, {40, 30, 1920, 1440}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        ExpectRect(FitInto(640, 480, c.width, c.height, true), c.picture);
    }
}

TEST(IntegerScaleTest, BelowOneWholeMultipleThePictureIsFittedNotCut) {
    // A 400×240 window is smaller than the picture, so the integer form must equal this plain fit,
    // which is scaled down to 240 rows.
    const SDL_Rect fitted = FitInto(640, 480, 400, 240);
    EXPECT_EQ(fitted.h, 240);
    ExpectRect(FitInto(640, 480, 400, 240, true), fitted);
    ExpectRect(FitInto(640, 480, 700, 500, true), {30, 10, 640, 480});
}

}  // namespace
}  // namespace quarnel
