/*
 * Tests the day game. DaySeed hashes a date string with 32-bit FNV-1a; ParseDay accepts only real
 * calendar dates in strict YYYY-MM-DD form; DayOfReplay finds a "# day" line only among the
 * comments and blank lines before a replay's first other line. DayRecordingTest writes replays
 * with ReplayRecorder in a scratch directory and checks that a day's game starts with that line
 * while an ordinary recording has none.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "replay/DayGame.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayRecorder.h"
#include "tests/ScratchDirectoryTest.h"

namespace quarnel {
namespace {

// FNV-1a as its authors give it, written out here apart from the game's.
uint32_t Fnv1a(const std::string& text) {
    uint32_t hash = 0x811c9dc5;
    // Bytes are read as unsigned char, so high bytes are XORed in as 0x80 to 0xff rather than as
    // sign-extended values.
    for (unsigned char c : text)
        hash = (hash ^ c) * 0x01000193;
    return hash;
}

TEST(DayGameTest, TheSeedIsFnv1aOfTheDate) {
    // Published values of 32-bit FNV-1a.
    EXPECT_EQ(DaySeed(""), 0x811c9dc5u);
    EXPECT_EQ(DaySeed("a"), 0xe40c292cu);
    EXPECT_EQ(DaySeed("foobar"), 0xbf9cf968u);
    // A separate implementation checked over several dates covers DaySeed beyond the few fixed
    // values.
    for (const char* day : {"2026-12-13", "2000-02-29", "1970-01-01", "9999-12-31"})
        EXPECT_EQ(DaySeed(day), Fnv1a(day)) << day;
    EXPECT_NE(DaySeed("2026-12-13"), DaySeed("2026-12-14"));
}

TEST(DayGameTest, OnlyDaysOfTheCalendarAreDays) {
    EXPECT_EQ(ParseDay("2026-12-13"), (Day{2026, 12, 13}));
    for (const char* day : {"2024-02-29", "2000-02-29", "0000-01-01", "9999-12-31", "2026-04-30"})
        EXPECT_EQ(ParseDay(day).value_or(Day{}).Text(), day) << day;
    for (const char* bad :
         {"2023-02-29", "1900-02-29", "2026-02-30", "2026-04-31", "2026-13-01", "2026-00-10",
          "2026-01-00", "2026-01-32", "2026-1-01", "2026-01-1", "2026/01/01", "26-01-01",
          "20260101", "2026-01-01 ", " 2026-01-01", "+026-01-01", "2026-0a-01", "today", ""})
        EXPECT_EQ(ParseDay(bad), std::nullopt) << "'" << bad << "'";
}

TEST(DayGameTest, AReplayNamesItsDayBeforeItsPlay) {
    EXPECT_EQ(DayLine("2026-12-13"), "# day 2026-12-13\n");
    EXPECT_EQ(DayOfReplay("# day 2026-12-13\nseed 1\n-\n"), (Day{2026, 12, 13}));
    // CRLF line ends, an earlier comment and a blank line before the day line are all allowed.
    EXPECT_EQ(DayOfReplay("# my best\r\n\r\n# day 2026-12-13\r\nseed 1\r\n"), (Day{2026, 12, 13}));
    EXPECT_EQ(DayOfReplay("seed 1\n-\n"), std::nullopt);
    // A day line after the seed line no longer counts.
    EXPECT_EQ(DayOfReplay("seed 1\n# day 2026-12-13\n"), std::nullopt);
    EXPECT_EQ(DayOfReplay("# day 2026-02-30\nseed 1\n"), std::nullopt);
    EXPECT_EQ(DayOfReplay(""), std::nullopt);
}

class DayRecordingTest : public test::ScratchDirectoryTest {};

// The day is said for the reader; the seed line stays what the game is played from, and a
// recording of no day's game is as it always was.
TEST_F(DayRecordingTest, ARecordingOfADaysGameNamesTheDay) {
    const std::string file = (dir_ / "day.qrp").string();
    {
        ReplayRecorder recorder;
        // Open takes the seed and the day text; the day only adds the comment line, and the seed
        // line still holds the number the game is played from.
        ASSERT_TRUE(recorder.Open(file, DaySeed("2026-12-13"), "2026-12-13"));
        recorder.Add({});
    }
    const std::string text = ReadBytes(file);
    EXPECT_EQ(text, "# day 2026-12-13\nseed " + std::to_string(DaySeed("2026-12-13")) + "\n-\n");
    EXPECT_EQ(ParseReplay(text, "day.qrp").value().seed, DaySeed("2026-12-13"));
    EXPECT_EQ(DayOfReplay(text), (Day{2026, 12, 13}));
    {
        ReplayRecorder recorder;
        // With no day argument the file begins straight with the seed line.
        ASSERT_TRUE(recorder.Open(file, 7));
        recorder.Add({});
    }
    EXPECT_EQ(ReadBytes(file), "seed 7\n-\n");
}

}  // namespace
}  // namespace quarnel
