// What the live game says over the picture: the settings file's mistakes in words a player can
// act on, and the keys named as a player reads them.

#include "app/PlayerNotes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace quarnel {
namespace {

using Lines = std::vector<std::string>;
using Clock = PlayerNotes::Clock;

// Keeps only the text of each line shown at `now`, dropping its place, so that the cases below
// compare words alone.
Lines Said(const PlayerNotes& notes, Clock::time_point now) {
    Lines lines;
    for (const OverlayLine& line : notes.Current(now).lines)
        lines.push_back(line.text);
    return lines;
}

TEST(PlayerNotesTest, TheSettingsMistakesAreSaidOverTheTitleForAWhile) {
    const Clock::time_point t0{};
    // A problem's number is the line of the file it was found on, with 0 for the file as a whole;
    // `said` is the expected note. In the two-problem case, two lines are counted, only the first
    // problem is quoted, and a pointer to the terminal follows.
    const struct {
        const char* name;
        std::vector<SettingsProblem> skipped;
        Lines said;
    } cases[] = {
        {"none", {}, {}},
        {"one line",
         {{3, "'marks' takes true or false; skipped"}},
         {"1 line of quarnel.toml skipped:", "line 3: 'marks' takes true or false; skipped"}},
        {"two problems on one line, and another",
         {{2, "no key is called 'Esc'; skipped"},
          {2, "no key is called 'Lft'; skipped"},
          {7, "no setting is called 'colour'; skipped"}},
         {"2 lines of quarnel.toml skipped:", "line 2: no key is called 'Esc'; skipped",
          "Start quarnel in a terminal to see every one."}},
        {"the file as a whole",
         {{0, "a directory, not a file; no settings taken from it"}},
         {"quarnel.toml not read: a directory, not a file; no settings taken from it"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerNotes notes;
        notes.SettingsSkipped("quarnel.toml", c.skipped, t0);
        EXPECT_EQ(Said(notes, t0), c.said);
        // Its time runs only while the game does: not before its window has the focus, nor
        // while it is in the background or paused.
        const auto half = PlayerNotes::SettingsTime / 2;
        // The notes have not been set running yet, so ten halves later the note still stands.
        EXPECT_EQ(Said(notes, t0 + 10 * half), c.said);
        // While not running, no change is ever due, so the loop need not wake for it.
        EXPECT_EQ(notes.NextChange(t0), Clock::time_point::max());
        // Running from 10 to 11 halves uses up one half of the note's time; the pause from 11 to
        // 20 halves uses none.
        notes.SetRunning(true, t0 + 10 * half);
        notes.SetRunning(false, t0 + 11 * half);
        EXPECT_EQ(Said(notes, t0 + 20 * half), c.said);
        notes.SetRunning(true, t0 + 20 * half);
        // The second half passes between 20 and 21 halves, so the whole SettingsTime has run out.
        EXPECT_EQ(Said(notes, t0 + 21 * half), Lines{}) << "gone after a while";
        if (c.said.empty()) continue;
        // From 20 halves, only the remaining half is left, so the change falls exactly at 21
        // halves, and a millisecond before it the note still stands.
        EXPECT_EQ(notes.NextChange(t0 + 20 * half), t0 + 21 * half);
        EXPECT_EQ(Said(notes, t0 + 21 * half - std::chrono::milliseconds(1)), c.said);
        // Settings notes sit at the bottom of the picture.
        for (const OverlayLine& line : notes.Current(t0).lines)
            EXPECT_EQ(line.place, OverlayLine::Place::Bottom);
        // Leaving the title drops the note at once, whatever time it has left.
        notes.TitleLeft();
        EXPECT_EQ(Said(notes, t0 + 20 * half), Lines{}) << "gone with the title";
    }
}

// Keys are joined by commas, with "or" before the last, and the pause note names the keys given to
// the constructor.
TEST(PlayerNotesTest, KeysAreNamedAsAPlayerReadsThem) {
    EXPECT_EQ(KeysInWords({}), "");
    EXPECT_EQ(KeysInWords({"P"}), "P");
    EXPECT_EQ(KeysInWords({"P", "Esc"}), "P or Esc");
    EXPECT_EQ(KeysInWords({"F1", "P", "Esc"}), "F1, P or Esc");
    PlayerNotes notes("F1");
    notes.SetPaused(true);
    EXPECT_EQ(Said(notes, {}), (Lines{"PAUSED", "F1 to play on"}));
    EXPECT_TRUE(notes.Current({}).paused);
}

}  // namespace
}  // namespace quarnel
