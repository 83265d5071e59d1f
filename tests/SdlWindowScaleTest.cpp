#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <optional>

#include "platform/sdl/SdlWindow.h"

namespace quarnel {
namespace {

// A window of SDL's offscreen video, resized as a player would.
class SdlWindowScaleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window_.emplace(640, 480, "scale", false);
    }
    void TearDown() override {
        window_.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        unsetenv("SDL_VIDEODRIVER");
    }

    // Where the picture lands after the window has become `width` x `height`.
    SDL_Rect PictureAt(int width, int height) {
        SDL_SetWindowSize(window_->Handle(), width, height);
        for (SDL_Event event; SDL_PollEvent(&event);) {
        }
        window_->Redraw();
        SDL_Renderer* renderer = SDL_GetRenderer(window_->Handle());
        SDL_Rect viewport{};
        float scaleX = 0, scaleY = 0;
        SDL_RenderGetViewport(renderer, &viewport);
        SDL_RenderGetScale(renderer, &scaleX, &scaleY);
        return {static_cast<int>(std::lround(viewport.x * scaleX)),
                static_cast<int>(std::lround(viewport.y * scaleY)),
                static_cast<int>(std::lround(viewport.w * scaleX)),
                static_cast<int>(std::lround(viewport.h * scaleY))};
    }

    std::optional<SdlWindow> window_;
};

void ExpectRect(const SDL_Rect& got, const SDL_Rect& expected) {
    EXPECT_EQ(got.x, expected.x);
    EXPECT_EQ(got.y, expected.y);
    EXPECT_EQ(got.w, expected.w);
    EXPECT_EQ(got.h, expected.h);
}

TEST_F(SdlWindowScaleTest, IntegerScaleTakesTheLargestWholeMultipleCentred) {
    window_->SetIntegerScale(true);
    const struct {
        int width, height;
        SDL_Rect picture;
    } cases[] = {
        {640, 480, {0, 0, 640, 480}},       {1920, 1080, {320, 60, 1280, 960}},
        {1366, 768, {363, 144, 640, 480}},  {1280, 1024, {0, 32, 1280, 960}},
        {2000, 1500, {39, 30, 1920, 1440}},  // centred to a whole pixel of the picture
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        ExpectRect(PictureAt(c.width, c.height), c.picture);
    }
}

TEST_F(SdlWindowScaleTest, BelowOneWholeMultipleThePictureIsFittedNotCut) {
    const SDL_Rect fitted = PictureAt(400, 240);
    EXPECT_EQ(fitted.h, 240);
    window_->SetIntegerScale(true);
    ExpectRect(PictureAt(400, 240), fitted);
    // Grown past the picture's size, the window gets the whole multiple again.
    ExpectRect(PictureAt(700, 500), {30, 10, 640, 480});
}

}  // namespace
}  // namespace quarnel
