#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/compose/Rgb565.h"
#include "platform/sdl/SdlSurface.h"
#include "platform/sdl/SurfacePicture.h"

namespace quarnel {
namespace {

// A window of SDL's dummy video driver, whose pixels are plain memory to read back.
class SurfacePictureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window_ = SDL_CreateWindow("test", 0, 0, ScreenWidth, ScreenHeight, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        unsetenv("SDL_VIDEODRIVER");
    }

    // A frame of one colour with a band of another across the rows [top, bottom).
    void Paint(uint16_t ground, uint16_t band, int top, int bottom) {
        SDL_Surface& pixels = frame_.Pixels();
        for (int y = 0; y < ScreenHeight; ++y) {
            auto* row = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(pixels.pixels) +
                                                    y * pixels.pitch);
            for (int x = 0; x < ScreenWidth; ++x)
                row[x] = y >= top && y < bottom ? band : ground;
        }
    }
    // The window pixel at (x, y) as 0xRRGGBB.
    uint32_t Shown(int x, int y) {
        SDL_Surface* s = SDL_GetWindowSurface(window_);
        uint32_t p;
        std::memcpy(&p, static_cast<uint8_t*>(s->pixels) + y * s->pitch + 4 * x, sizeof p);
        Uint8 r, g, b;
        SDL_GetRGB(p, s->format, &r, &g, &b);
        return uint32_t{r} << 16 | uint32_t{g} << 8 | b;
    }
    void Spoil(int y) {
        SDL_Surface* s = SDL_GetWindowSurface(window_);
        std::memset(static_cast<uint8_t*>(s->pixels) + y * s->pitch, 0x55, 4 * ScreenWidth);
    }
    static uint32_t Wide(uint16_t p) { return Rgb565ToArgb8888(p) & 0xFFFFFF; }

    SDL_Window* window_ = nullptr;
    SdlSurface frame_;
};

TEST_F(SurfacePictureTest, ShowsOnlyTheRowsThatChanged) {
    SurfacePicture picture(window_, ScreenWidth, ScreenHeight);
    Paint(0xF800, 0x07E0, 100, 140);
    picture.Show(frame_.Pixels());
    EXPECT_EQ(Shown(0, 0), Wide(0xF800));
    EXPECT_EQ(Shown(639, 120), Wide(0x07E0));

    // Rows the next frame leaves as they were are not painted again: what spoils them stays.
    Spoil(0);
    Spoil(479);
    Paint(0xF800, 0x001F, 100, 140);
    picture.Show(frame_.Pixels());
    EXPECT_EQ(Shown(5, 100), Wide(0x001F));
    EXPECT_EQ(Shown(5, 139), Wide(0x001F));
    EXPECT_NE(Shown(5, 0), Wide(0xF800));
    EXPECT_NE(Shown(5, 479), Wide(0xF800));

    picture.Redraw();  // as when uncovered: all of it
    EXPECT_EQ(Shown(5, 0), Wide(0xF800));
    EXPECT_EQ(Shown(5, 479), Wide(0xF800));
}

TEST_F(SurfacePictureTest, ScalesToFitBetweenBlackBars) {
    SurfacePicture picture(window_, ScreenWidth, ScreenHeight);
    Paint(0xFFFF, 0xF800, 0, 240);  // red above, white below
    picture.Show(frame_.Pixels());
    SDL_SetWindowSize(window_, 1280, 600);  // twice as wide as the picture's aspect
    picture.Redraw();
    // The picture is 800 x 600 in the middle: bars of 240 on either side.
    EXPECT_EQ(Shown(0, 300), 0u);
    EXPECT_EQ(Shown(239, 10), 0u);
    EXPECT_EQ(Shown(240, 10), Wide(0xF800));
    EXPECT_EQ(Shown(1039, 590), Wide(0xFFFF));
    EXPECT_EQ(Shown(1040, 590), 0u);
}

TEST(FitIntoTest, CentresThePictureWithItsAspectKept) {
    const struct {
        int w, h;
        bool wholeMultiple;
        SDL_Rect want;
    } cases[] = {
        {640, 480, false, {0, 0, 640, 480}},
        {1280, 960, false, {0, 0, 1280, 960}},
        {1280, 600, false, {240, 0, 800, 600}},
        {500, 700, false, {0, 162, 500, 375}},
        {0, 480, false, {0, 0, 0, 0}},
        // --scale integer: the largest whole multiple that fits, centred.
        {640, 480, true, {0, 0, 640, 480}},
        {1920, 1080, true, {320, 60, 1280, 960}},
        {1366, 768, true, {363, 144, 640, 480}},
        {1280, 1024, true, {0, 32, 1280, 960}},
        {2000, 1500, true, {40, 30, 1920, 1440}},
        {700, 500, true, {30, 10, 640, 480}},
        // Not even one multiple fits: fitted as without it, not cut off.
        {400, 240, true, {40, 0, 320, 240}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.w << " x " << c.h << (c.wholeMultiple ? " whole" : ""));
        const SDL_Rect got = FitInto(ScreenWidth, ScreenHeight, c.w, c.h, c.wholeMultiple);
        EXPECT_EQ(got.x, c.want.x);
        EXPECT_EQ(got.y, c.want.y);
        EXPECT_EQ(got.w, c.want.w);
        EXPECT_EQ(got.h, c.want.h);
    }
}

}  // namespace
}  // namespace quarnel
