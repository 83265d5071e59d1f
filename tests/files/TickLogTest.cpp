/*
 * Checks TickLog's text output by reading the file back after each call. The fixture gives each
 * test a file in its scratch directory, and a helper that turns a microsecond count into a
 * TimePoint. One test opens the log, calls Start, Renderer, Resume, Tick, Sound and Pause in a
 * mixed order, and compares the whole file. The other opens a path under a folder that does not
 * exist and checks the error text.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "base/DisplayPath.h"
#include "replay/TickLog.h"
#include "tests/ScratchDirectoryTest.h"

namespace quarnel {
namespace {

using std::chrono::microseconds;

class TickLogTest : public test::ScratchDirectoryTest {
  protected:
    // Builds a TimePoint from a count of microseconds; the log prints that count as given, so
    // At(125000) appears as 125000.
    static TickLog::TimePoint At(long long us) { return TickLog::TimePoint(microseconds(us)); }
    std::string File() const { return (dir_ / "ticks.txt").string(); }
};

// Tests and the measuring script read the file while the game writes it, so every line must
// be in the file, whole, as soon as it is written.
TEST_F(TickLogTest, WritesEachLineAtOnceInItsOwnFormat) {
    TickLog log;
    const auto opened = log.Open(File());
    ASSERT_TRUE(opened) << opened.error();
    log.Start(At(5));
    // Read straight after Start, before any other call: the line must already be whole in the
    // file.
    EXPECT_EQ(ReadBytes(File()), "start 5\n");
    log.Renderer("software, no vsync");
    log.Resume(At(1000));
    log.Tick(1, At(125000), "POINT:0HIGH:0BF:0/BX:0/BY:0/BYC:0");
    log.Tick(2, At(250001), "3/11");
    log.Sound(true, At(250000), At(251234));
    log.Pause(At(260000));
    // Sound lines come out in call order, not time order: this one follows the pause although its
    // times are later.
    log.Sound(false, At(2250000), At(2250100));
    // 9000000000 needs more than 32 bits, so times must be written from a 64-bit count.
    log.Resume(At(9000000000));
    // An empty text still leaves the space after the time.
    log.Tick(3, At(9000000002), "");
    EXPECT_EQ(ReadBytes(File()),
              "start 5\n"
              "renderer software, no vsync\n"
              "resume 1000\n"
              "tick 1 125000 POINT:0HIGH:0BF:0/BX:0/BY:0/BYC:0\n"
              "tick 2 250001 3/11\n"
              "sound on 250000 251234\n"
              "pause 260000\n"
              "sound off 2250000 2250100\n"
              "resume 9000000000\n"
              "tick 3 9000000002 \n");
}

TEST_F(TickLogTest, NamesTheFileItCannotOpen) {
    TickLog log;
    const std::string path = (dir_ / "no-such-folder" / "ticks.txt").string();
    const auto opened = log.Open(path);
    ASSERT_FALSE(opened);
    // The error is the display form of the path followed by the system's message.
    EXPECT_EQ(opened.error(), DisplayPath(path) + ": No such file or directory");
}

}  // namespace
}  // namespace quarnel
