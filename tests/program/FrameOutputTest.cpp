#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <vector>

#include "platform/devices/HeadlessDevices.h"
#include "platform/sdl/FrameFiles.h"
#include "platform/sdl/SdlImageList.h"
#include "platform/sdl/SdlSurface.h"
#include "render/PictureCatalogue.h"
#include "replay/DrawTrace.h"
#include "tests/ScratchDirectoryTest.h"

namespace quarnel {
namespace {

TEST(DrawTraceTest, ListsDrawsThatShowAPatternClippedOrNot) {
    NullImageList nowhere;
    DrawTrace trace(nowhere);
    trace.SetOn(true);
    trace.DrawPattern(piBlock, 320, 32, 2);
    trace.DrawPattern(piBlock, 352, 32, -1);  // an empty cell
    trace.DrawPattern(piBlock, 352, -64, 0);  // wholly off the screen, still listed
    trace.DrawPattern(piInt, -48, 400, 9);
    trace.DrawPattern(piInt, 0, 400, 10);
    trace.DrawPattern(PictureItemCount, 0, 0, 0);
    trace.DrawPattern(piShoutter, 0, -480, 0);
    EXPECT_EQ(trace.Draws(), "block:320:32:2,block:352:-64:0,int:-48:400:9,shoutter:0:-480:0");

    trace.Clear();
    trace.SetOn(false);
    trace.DrawPattern(piBgGame, 0, 0, 0);
    EXPECT_EQ(trace.Draws(), "");
}

// Remembers whether each flip said its frame had changed.
class FlipLog final : public FramePresenter {
  public:
    void Present(const SDL_Surface&, bool changed) override { flips.push_back(changed); }
    std::vector<bool> flips;
};

TEST(SdlSurfaceTest, AFlipSaysWhetherItsFrameCanDifferFromTheOneBefore) {
    SdlSurface surface;
    SdlImageList pictures(surface, PictureSources());
    FlipLog log;
    surface.SetPresenter(&log);
    const auto frame = [&](int x) {
        surface.FillSurface(0);
        pictures.DrawPattern(piBgGame, 0, 0, 0);
        pictures.DrawPattern(piBlock, x, 64, 1);
        surface.FlipSurface();
    };
    frame(320);             // the first
    frame(320);             // the same again
    frame(352);             // a block moved
    surface.FlipSurface();  // nothing drawn
    frame(352);
    surface.Pixels();  // open to change from outside
    frame(352);
    pictures.DrawPattern(piPointer, 0, 0, 0);  // over the last frame, without a fill
    surface.FlipSurface();
    EXPECT_EQ(log.flips, (std::vector<bool>{true, false, true, false, false, true, true}));
}

class FrameFilesTest : public test::ScratchDirectoryTest {};

// What is written reads back as the very pixels of the surface, tick after tick.
TEST_F(FrameFilesTest, WritesNumberedPicturesOfTheSurface) {
    SdlSurface surface;
    SdlImageList pictures(surface, PictureSources());
    FrameFiles files(dir_);
    surface.SetPresenter(&files);
    surface.FillSurface(0);
    pictures.DrawPattern(piOpening, 0, 0, 0);
    pictures.DrawPattern(piBlock, 600, 460, 1);
    surface.FlipSurface();
    surface.FlipSurface();
    ASSERT_TRUE(files.Status()) << files.Status().error();
    EXPECT_EQ(files.Written(), 2u);
    EXPECT_EQ(ReadBytes(dir_ / "000001.bmp"), ReadBytes(dir_ / "000002.bmp"));

    SurfacePtr read(SDL_LoadBMP((dir_ / "000002.bmp").c_str()));
    ASSERT_TRUE(read) << SDL_GetError();
    SurfacePtr pixels(SDL_ConvertSurfaceFormat(read.get(), ScreenFormat, 0));
    ASSERT_TRUE(pixels);
    ASSERT_EQ(pixels->w, ScreenWidth);
    ASSERT_EQ(pixels->h, ScreenHeight);
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x) {
            const auto* row = reinterpret_cast<const uint16_t*>(
                static_cast<const uint8_t*>(pixels->pixels) + y * pixels->pitch);
            ASSERT_EQ(row[x], surface.PixelAt(x, y)) << x << "," << y;
        }
}

TEST_F(FrameFilesTest, StopsAtTheFirstFailureAndNamesTheFile) {
    SdlSurface surface(4, 4);
    FrameFiles files(dir_ / "gone");
    files.Present(surface.Pixels(), true);
    const auto status = files.Status();
    ASSERT_FALSE(status);
    EXPECT_NE(status.error().find("gone/000001.bmp: "), std::string::npos) << status.error();
    EXPECT_NE(status.error().find("No such file or directory"), std::string::npos)
        << status.error();

    std::filesystem::create_directory(dir_ / "gone");
    files.Present(surface.Pixels(), true);
    EXPECT_EQ(files.Written(), 0u);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "gone/000001.bmp"));
}

// A disk that fills up part-way through a frame must not leave a cut-off picture behind. The
// file size limit stands in for the full disk; it is set in a child process of its own.
TEST_F(FrameFilesTest, AFrameCutOffByAFullDiskIsRemoved) {
    const pid_t pid = ::fork();
    ASSERT_NE(pid, -1);
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead of killing
        const rlimit limit{100000, 100000};
        SdlSurface surface;  // a frame file is about 900 kB
        FrameFiles files(dir_);
        ::_exit(::setrlimit(RLIMIT_FSIZE, &limit) == 0 &&
                        (files.Present(surface.Pixels(), true), true) && !files.Status()
                    ? 0
                    : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write should have failed";
    EXPECT_FALSE(std::filesystem::exists(dir_ / "000001.bmp"));
}

}  // namespace
}  // namespace quarnel
