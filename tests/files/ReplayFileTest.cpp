/*
 * Tests the replay text format in both directions and from disk. ParseReplay turns text into a
 * Replay, which is an optional seed plus lines of a repeat count and held input states, or else
 * into one message naming the file and line. ReplayCursor hands out a Replay one tick at a time.
 * FormatReplay writes a Replay back as text, and the writing tests parse that output again, so
 * each direction is checked against the other. LoadReplayFile adds checks on the file's kind and
 * size, and DisplayPath shapes the path in its messages. The load tests work in a scratch
 * directory that SetUp makes and TearDown removes.
 */
#include "replay/ReplayFile.h"

#include <sys/stat.h>

#include "base/DisplayPath.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace quarnel {
namespace {

// Gathers the listed states into one InputStates, so expected lines read as short lists rather
// than bit arithmetic.
InputStates States(std::initializer_list<InputState> states) {
    InputStates held;
    for (InputState s : states)
        held.Set(s);
    return held;
}

// Holds every state from 0 to InputStateCount - 1 at once. It serves the every-state-at-once parse
// case and a round trip of a replay that holds them all.
InputStates AllStates() {
    InputStates held;
    for (int s = 0; s < InputStateCount; ++s)
        held.Set(static_cast<InputState>(s));
    return held;
}

// Renders a replay for SCOPED_TRACE and failure output as the seed or "no seed", then each line as
// repeat "x" raw bits. For example, seed 5 with one line of 2 ticks whose Bits() is 1 gives "seed
// 5 | 2x1".
std::string Describe(const Replay& r) {
    std::string d = r.seed ? "seed " + std::to_string(*r.seed) : "no seed";
    for (const ReplayLine& l : r.lines)
        d += " | " + std::to_string(l.repeat) + "x" + std::to_string(l.held.Bits());
    return d;
}

// The ticks a replay plays, with equal neighbours folded: two replays that play the same compare
// equal however their lines are cut.
std::vector<std::pair<uint64_t, uint64_t>> Runs(const Replay& r) {
    std::vector<std::pair<uint64_t, uint64_t>> runs;
    for (const ReplayLine& l : r.lines) {
        // Zero-tick lines are dropped before merging. So {2, A}, {0, B}, {1, A} yields the single
        // run (A, 3), rather than A's run being broken by a B that plays nothing.
        if (l.repeat == 0) continue;
        // Neighbours compare by raw bits, so equal states on separate lines join into one run
        // however the file split them.
        if (!runs.empty() && runs.back().first == l.held.Bits())
            runs.back().second += l.repeat;
        else
            runs.emplace_back(l.held.Bits(), l.repeat);
    }
    return runs;
}

// ---------------------------------------------------------------------------------------------
// Valid files

struct ValidCase {
    // Shown by SCOPED_TRACE, so a failing case can be found by its name.
    const char* name;
    std::string text;
    std::optional<uint32_t> seed;
    // Compared line by line, not through Runs: the parser must keep each file line apart, as the
    // equal-neighbours case checks.
    std::vector<ReplayLine> lines;
    // The expected TickCount, which is the sum of the repeats. In the example that is 40 + 1 + 3 +
    // 1 = 45.
    uint64_t ticks;
};

// The cases walk the edges of the format: CRLF and missing line ends, tabs and runs of blanks,
// comments glued to tokens, leading zeros, the limits of seed and repeat, state order, and empty
// input.
TEST(ReplayParse, AcceptsValidFiles) {
    const ValidCase cases[] = {
        {"example",
         "# comment to end of line; blank lines are skipped\n"
         "seed 305419896\n"
         "40* -\n"
         "stButton1\n"
         "3* stRight\n"
         "stRight stDown\n",
         305419896u,
         {{40, {}},
          {1, States({stButton1})},
          {3, States({stRight})},
          {1, States({stRight, stDown})}},
         45},
        {"crlf lines",
         "seed 7\r\n2* stUp\r\n\r\nstDown\r\n",
         7u,
         {{2, States({stUp})}, {1, States({stDown})}},
         3},
        {"crlf on a last line without lf",
         "stUp\r\nstLeft\r",
         std::nullopt,
         {{1, States({stUp})}, {1, States({stLeft})}},
         2},
        {"no line end at end of file", "seed 1\nstLeft", 1u, {{1, States({stLeft})}}, 1},
        {"tabs and runs of blanks",
         "\tseed\t\t9 \n  5*\t stUp \tstButton32\t\n",
         9u,
         {{5, States({stUp, stButton32})}},
         5},
        {"comments after tokens and glued to them",
         "seed 3# the seed\nstUp # up\nstDown#down\n2* - # idle\n# stLeft\n",
         3u,
         {{1, States({stUp})}, {1, States({stDown})}, {2, {}}},
         4},
        {"a comment hides a bare cr", "stUp # a\rb\n", std::nullopt, {{1, States({stUp})}}, 1},
        {"leading zeros",
         "seed 000042\n0003* stUp\n01* stDown\n",
         42u,
         {{3, States({stUp})}, {1, States({stDown})}},
         4},
        {"seed 0", "seed 0\n", 0u, {}, 0},
        {"seed at the top of its range", "seed 4294967295\n-\n", 4294967295u, {{1, {}}}, 1},
        {"largest repeat",
         "1000000* -\n1000000* stUp\n",
         std::nullopt,
         {{1000000, {}}, {1000000, States({stUp})}},
         2000000},
        {"explicit repeat of one", "1* stRight\n", std::nullopt, {{1, States({stRight})}}, 1},
        {"states in any order",
         "stButton32 stButton9 stUp stLeft\n",
         std::nullopt,
         {{1, States({stUp, stLeft, stButton9, stButton32})}},
         1},
        {"every state at once",
         "stButton32 stButton31 stButton30 stButton29 stButton28 stButton27 stButton26 "
         "stButton25 stButton24 stButton23 stButton22 stButton21 stButton20 stButton19 "
         "stButton18 stButton17 stButton16 stButton15 stButton14 stButton13 stButton12 "
         "stButton11 stButton10 stButton9 stButton8 stButton7 stButton6 stButton5 stButton4 "
         "stButton3 stButton2 stButton1 stRight stLeft stDown stUp\n",
         std::nullopt,
         {{1, AllStates()}},
         1},
        {"equal neighbouring lines stay apart",
         "stUp\nstUp\n",
         std::nullopt,
         {{1, States({stUp})}, {1, States({stUp})}},
         2},
        {"empty file", "", std::nullopt, {}, 0},
        {"only comments and blanks", "# one\n\n   \t\n#two\r\n", std::nullopt, {}, 0},
        {"lone lf", "\n", std::nullopt, {}, 0},
    };
    for (const ValidCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case uses the file name "x". It only matters for messages, which the faulty-file
        // test checks.
        const auto parsed = ParseReplay(c.text, "x");
        // ASSERT ends the case on a refusal and prints the parser's message, so *parsed below is
        // never read from a failed result.
        ASSERT_TRUE(parsed) << parsed.error();
        const Replay& replay = *parsed;
        EXPECT_EQ(replay.seed, c.seed);
        // On a mismatch, Describe shows the lines that were actually parsed.
        EXPECT_EQ(replay.lines, c.lines) << Describe(replay);
        EXPECT_EQ(replay.TickCount(), c.ticks);
    }
}

// ---------------------------------------------------------------------------------------------
// Faulty files

struct ErrorCase {
    const char* name;
    std::string text;
    // The whole expected message, with its "x:line: " prefix, compared exactly.
    std::string error;
};

// Parsing stops at the first fault, as the "first fault wins" case shows. An offending token is
// quoted, and each byte that is no printable ASCII is shown as \x with two lowercase hex digits. A
// backslash is doubled, so it cannot be taken for such an escape. A token longer than 40 bytes is
// cut to 40 plus "..." before it is escaped, so in the cut-before-escaping case the \x01 never
// appears.
TEST(ReplayParse, ReportsFaultsWithFileAndLine) {
    // 300 bytes is far past the 40 that a message keeps, so the cut shows plainly.
    const std::string longToken(300, 'a');
    const ErrorCase cases[] = {
        // seed
        {"seed out of range", "seed 4294967296\n",
         "x:1: 'seed' needs one number from 0 to 4294967295"},
        {"seed with a plus", "seed +5\n", "x:1: 'seed' needs one number from 0 to 4294967295"},
        {"seed with a minus", "seed -5\n", "x:1: 'seed' needs one number from 0 to 4294967295"},
        {"seed without a number", "seed\n", "x:1: 'seed' needs one number from 0 to 4294967295"},
        {"seed with two numbers", "seed 1 2\n",
         "x:1: 'seed' needs one number from 0 to 4294967295"},
        {"seed with a word", "seed abc\n", "x:1: 'seed' needs one number from 0 to 4294967295"},
        {"seed in hex", "seed 0x10\n", "x:1: 'seed' needs one number from 0 to 4294967295"},
        {"seed of 40 digits", "seed " + std::string(40, '9') + "\n",
         "x:1: 'seed' needs one number from 0 to 4294967295"},
        {"seed that wraps 64 bits", "seed 18446744073709551617\n",
         "x:1: 'seed' needs one number from 0 to 4294967295"},
        {"seed twice", "# c\nseed 1\n\n\nseed 1\n", "x:5: 'seed' is given twice"},
        {"seed after a tick line", "-\n\n-\nseed 2\n",
         "x:4: 'seed' must come before the first tick line"},
        // Both faults at once: moving it up would only lead to the other message.
        {"second seed after a tick line", "seed 1\n-\nseed 2\n", "x:3: 'seed' is given twice"},
        {"misplaced seed checked before its number", "-\nseed\n",
         "x:2: 'seed' must come before the first tick line"},
        {"seed is case-sensitive", "Seed 1\n", "x:1: unknown input state 'Seed'"},
        // repeat counts
        {"repeat 0", "-\n0* stUp\n", "x:2: the repeat count must be 1 to 1000000"},
        {"repeat 0 in leading zeros", "000* stUp\n", "x:1: the repeat count must be 1 to 1000000"},
        {"repeat 1000001", "stUp\n1000001* stUp\n", "x:2: the repeat count must be 1 to 1000000"},
        {"repeat of 40 digits", std::string(40, '9') + "* stUp\n",
         "x:1: the repeat count must be 1 to 1000000"},
        {"repeat alone", "stUp\n3*\n", "x:2: a repeat count needs input states after it"},
        {"repeat before a comment", "3* # later\n",
         "x:1: a repeat count needs input states after it"},
        {"repeat in second place", "-\n\nstUp 3*\n",
         "x:3: a repeat count must come first on its line"},
        {"out-of-range repeat in second place", "stUp 0*\n",
         "x:1: a repeat count must come first on its line"},
        {"malformed star in second place", "stUp stDown*\n",
         "x:1: 'stDown*' is not a repeat count (digits then '*')"},
        {"two repeats", "2* 3* stUp\n", "x:1: a repeat count must come first on its line"},
        {"star without digits", "* stUp\n", "x:1: '*' is not a repeat count (digits then '*')"},
        {"star split from its number", "3 * stUp\n", "x:1: unknown input state '3'"},
        {"repeat with a sign", "+3* stUp\n", "x:1: '+3*' is not a repeat count (digits then '*')"},
        {"double star", "3** stUp\n", "x:1: '3**' is not a repeat count (digits then '*')"},
        // tick lines
        {"dash with a state", "- stUp\n", "x:1: '-' must stand alone"},
        {"state with a dash", "stUp -\n", "x:1: '-' must stand alone"},
        {"dash after a repeat with a state", "4* - stUp\n", "x:1: '-' must stand alone"},
        {"dash twice", "- -\n", "x:1: '-' must stand alone"},
        {"duplicate state", "seed 1\n\nstRight stUp stRight\n", "x:3: 'stRight' is given twice"},
        {"unknown state", "stUp\nstleft\n", "x:2: unknown input state 'stleft'"},
        {"button past 32", "stButton33\n", "x:1: unknown input state 'stButton33'"},
        {"button 0", "stButton0\n", "x:1: unknown input state 'stButton0'"},
        {"leading zero in a button", "stButton01\n", "x:1: unknown input state 'stButton01'"},
        {"state glued to a star", "stUp*\n",
         "x:1: 'stUp*' is not a repeat count (digits then '*')"},
        {"comma separated", "stUp,stDown\n", "x:1: unknown input state 'stUp,stDown'"},
        // bytes that are neither blanks nor line ends
        {"bare cr mid-line", "stUp\rstDown\n", "x:1: unknown input state 'stUp\\x0dstDown'"},
        {"cr before a blank", "stUp\r stDown\n", "x:1: unknown input state 'stUp\\x0d'"},
        {"two crs before lf", "stUp\r\r\n", "x:1: unknown input state 'stUp\\x0d'"},
        {"cr in a seed", "seed 5\r\r\n", "x:1: 'seed' needs one number from 0 to 4294967295"},
        {"vertical tab is no blank", "stUp\vstDown\n",
         "x:1: unknown input state 'stUp\\x0bstDown'"},
        {"nul byte", std::string("st\0Up\n", 6), "x:1: unknown input state 'st\\x00Up'"},
        {"high bytes", "st\xc3\xbcp\n", "x:1: unknown input state 'st\\xc3\\xbcp'"},
        {"delete byte", "\x7f\n", "x:1: unknown input state '\\x7f'"},
        {"backslash stays unambiguous", "a\\x0d\n", "x:1: unknown input state 'a\\\\x0d'"},
        {"long token is cut", "stUp " + longToken + "\n",
         "x:1: unknown input state '" + std::string(40, 'a') + "...'"},
        {"long token cut before escaping", std::string(40, 'b') + "\x01\n",
         "x:1: unknown input state '" + std::string(40, 'b') + "...'"},
        // line counting
        {"lines counted across crlf", "-\r\n-\r\n\r\n# c\r\nbad\r\n",
         "x:5: unknown input state 'bad'"},
        {"last line without lf", "-\n-\nbad", "x:3: unknown input state 'bad'"},
        {"first fault wins", "bad1\nbad2\n", "x:1: unknown input state 'bad1'"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The first fault found gives the message. A CR counts as part of a token, while CRLF
        // still ends a line, which is what the cr cases pin down.
        const auto parsed = ParseReplay(c.text, "x");
        // ASSERT stops the case before error() is read from a result that parsed.
        ASSERT_FALSE(parsed);
        EXPECT_EQ(parsed.error(), c.error);
    }
}

// The given name is put in front as it stands, and lines count from 1, so the seventh line here
// reports as 7.
TEST(ReplayParse, NamesTheFileAsGiven) {
    const auto parsed = ParseReplay("-\n-\n-\n-\n-\n-\nstleft\n", "demo.qrp");
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.error(), "demo.qrp:7: unknown input state 'stleft'");
}

// ---------------------------------------------------------------------------------------------
// Playing back

// The cursor hands out each tick in turn, repeats unfolded, and nothing once the replay is over.
TEST(ReplayPlayback, CursorFollowsRepeatsAndEndsEmpty) {
    // Replays are built directly as {seed, lines}. For instance, {5u, {}} is a seed with nothing
    // to play.
    const struct {
        Replay replay;
        // The ticks expected from Next, in order. After them every call must give empty states.
        std::vector<InputStates> ticks;  // then nothing held
    } cases[] = {
        {{}, {}},
        {{5u, {}}, {}},
        {{std::nullopt, {{1, States({stUp})}}}, {States({stUp})}},
        {{std::nullopt,
          {{2, States({stUp})}, {1, {}}, {3, States({stLeft, stButton1})}, {1, States({stDown})}}},
         {States({stUp}),
          States({stUp}),
          {},
          States({stLeft, stButton1}),
          States({stLeft, stButton1}),
          States({stLeft, stButton1}),
          States({stDown})}},
        // Zero-tick lines cannot come from a file but can be built by hand: they play nothing.
        {{std::nullopt,
          {{0, States({stUp})},
           {2, States({stDown})},
           {0, States({stLeft})},
           {1, States({stButton32})},
           {0, States({stRight})}}},
         {States({stDown}), States({stDown}), States({stButton32})}},
    };
    // Each case compares TickCount with the unfolded list first, so the count and what the cursor
    // plays cannot drift apart.
    for (const auto& c : cases) {
        SCOPED_TRACE(Describe(c.replay));
        // Zero-tick lines add nothing to TickCount; the last case has 2 + 1 = 3 ticks across five
        // lines.
        ASSERT_EQ(c.replay.TickCount(), c.ticks.size());
        ReplayCursor cursor(c.replay);
        // Three calls past the end check that the cursor keeps answering AtEnd with empty states
        // instead of reading past its lines.
        for (size_t tick = 0; tick < c.ticks.size() + 3; ++tick) {
            SCOPED_TRACE(tick);
            // AtEnd is checked before each Next, so it must turn true straight after the last tick
            // is handed out, not one call later.
            EXPECT_EQ(cursor.AtEnd(), tick >= c.ticks.size());
            EXPECT_EQ(cursor.Next(), tick < c.ticks.size() ? c.ticks[tick] : InputStates());
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Writing

TEST(ReplayFormat, WritesTheFileLayout) {
    const struct {
        const char* name;
        Replay replay;
        // Expected byte for byte: "\n" line ends, "-" for nothing held, and no "1*" on single
        // ticks.
        std::string text;
    } cases[] = {
        {"empty", {}, ""},
        {"seed only", {0u, {}}, "seed 0\n"},
        {"example",
         {305419896u,
          {{40, {}},
           {1, States({stButton1})},
           {3, States({stRight})},
           {1, States({stDown, stRight})}}},
         "seed 305419896\n40* -\nstButton1\n3* stRight\nstDown stRight\n"},
        {"states in state-number order",
         {std::nullopt, {{2, States({stButton32, stButton9, stLeft, stUp})}}},
         "2* stUp stLeft stButton9 stButton32\n"},
        {"equal lines are not merged",
         {std::nullopt, {{1, States({stUp})}, {1, States({stUp})}}},
         "stUp\nstUp\n"},
        {"largest repeat on one line", {std::nullopt, {{1000000, {}}}}, "1000000* -\n"},
        {"longer runs are split",
         {std::nullopt, {{2500001, States({stDown})}}},
         "1000000* stDown\n1000000* stDown\n500001* stDown\n"},
        {"zero-tick lines are dropped",
         {std::nullopt, {{0, States({stUp})}, {1, States({stDown})}}},
         "stDown\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Repeats over the file limit are split into lines of at most 1000000, e.g. 2500001
        // becomes 1000000 + 1000000 + 500001. Zero-tick lines are not written.
        const std::string text = FormatReplay(c.replay);
        EXPECT_EQ(text, c.text);
        // Whatever is written must read back as the same ticks.
        const auto back = ParseReplay(text, "x");
        ASSERT_TRUE(back) << back.error();
        EXPECT_EQ(back->seed, c.replay.seed);
        // Runs are compared rather than lines, because the split line and the dropped zero-tick
        // line read back as different lines that play the same ticks.
        EXPECT_EQ(Runs(*back), Runs(c.replay));
    }
}

// These replays already have the shape a file gives: no zero-tick line and no repeat over 1000000.
// So their lines, equal neighbours included, must come back unchanged.
TEST(ReplayFormat, RoundTripsExactly) {
    const Replay replays[] = {
        {},
        {0u, {}},
        {4294967295u, {{1, {}}}},
        {12345u, {{1000000, AllStates()}, {7, States({stButton1, stButton2})}, {1, {}}}},
        {std::nullopt,
         {{3, States({stRight})}, {3, States({stRight})}, {1, States({stUp, stDown})}}},
    };
    for (const Replay& replay : replays) {
        SCOPED_TRACE(Describe(replay));
        const auto back = ParseReplay(FormatReplay(replay), "x");
        ASSERT_TRUE(back) << back.error();
        EXPECT_EQ(*back, replay);
    }
}

TEST(ReplayFormat, RoundTripsEverySingleState) {
    for (int s = 0; s < InputStateCount; ++s) {
        // Each state is held alone for 2 ticks, so its name is written after a repeat and must be
        // read back as that same state.
        const Replay replay{std::nullopt, {{2, States({static_cast<InputState>(s)})}}};
        const auto back = ParseReplay(FormatReplay(replay), "x");
        ASSERT_TRUE(back) << back.error();
        // InputStateName in the failure output names the state that did not survive.
        EXPECT_EQ(*back, replay) << InputStateName(static_cast<InputState>(s));
    }
}

// ---------------------------------------------------------------------------------------------
// Loading from disk

class ReplayLoad : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The directory name joins the test's name and the fixture's address, which keeps each
        // test's files apart within the shared temp directory.
        dir_ = std::filesystem::path(::testing::TempDir()) /
               (std::string("quarnel_replay_") + info->name() + "_" +
                std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(dir_);
    }
    // gtest runs TearDown after a failed assertion too, so the directory goes either way.
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Write(const std::string& name, const std::string& bytes) {
        std::string path = (dir_ / name).string();
        // Binary mode writes "\r\n" and lone CRs exactly as given. The temporary stream closes at
        // the end of the statement, so the bytes are on disk before the path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    std::filesystem::path dir_;
};

TEST_F(ReplayLoad, ReadsBytesAsTheyAre) {
    // Binary reading keeps the CRs that make the second line bad and the line count honest.
    const std::string good = Write("good.qrp", "seed 3\r\n2* stUp\r\nstDown");
    // The last line has no line end and is still read as one tick of stDown.
    const auto replay = LoadReplayFile(good);
    ASSERT_TRUE(replay) << replay.error();
    EXPECT_EQ(*replay, (Replay{3u, {{2, States({stUp})}, {1, States({stDown})}}}));

    const std::string bad = Write("bad.qrp", "stUp\r\nstUp\rstDown\r\n");
    const auto refused = LoadReplayFile(bad);
    ASSERT_FALSE(refused);
    // The loader's messages begin with the path as DisplayPath shows it, then the line.
    EXPECT_EQ(refused.error(), DisplayPath(bad) + ":2: unknown input state 'stUp\\x0dstDown'");
}

#ifndef _WIN32  // Windows has no named pipes in folders and no /dev; see tests/windows/
// Only a plain file is a replay: anything else is refused at once, never waited on.
TEST_F(ReplayLoad, RefusesWhatIsNoPlainFile) {
    const std::string fifo = (dir_ / "fifo.qrp").string();
    // A pipe with no writer would block a plain open for reading. So if the file's kind were not
    // checked first, this case would hang rather than fail.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const struct {
        const char* name;
        std::string path;
        std::string error;
    } cases[] = {
        {"missing", (dir_ / "missing.qrp").string(),
         std::string("cannot read: ") + std::strerror(ENOENT)},
        {"directory", dir_.string(), "not a regular file (a directory)"},
        {"named pipe without a writer", fifo, "not a regular file (a named pipe)"},
        {"device", "/dev/zero", "not a regular file (a device)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto loaded = LoadReplayFile(c.path);
        ASSERT_FALSE(loaded);
        EXPECT_EQ(loaded.error(), DisplayPath(c.path) + ": " + c.error);
    }
}

#endif

TEST_F(ReplayLoad, RefusesAFileOverTheSizeLimit) {
    const std::string huge = Write("huge.qrp", "");
    // One byte over MaxReplayBytes is enough to be refused. The message states the file's size
    // first and then the limit.
    std::filesystem::resize_file(huge, MaxReplayBytes + 1);  // sparse: costs no disk
    const auto loaded = LoadReplayFile(huge);
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error(), DisplayPath(huge) + ": too large: 268435457 bytes, and a replay " +
                                  "may have at most 268435456");
}

// A long line costs no more than its own bytes: no list of its tokens is made.
TEST(ReplayParse, OneVeryLongLine) {
    std::string text = "stUp";
    // 64 << 20 blanks between two states: a run of blanks of any length separates tokens just as
    // one blank does.
    text.append(size_t{64} << 20, ' ');
    text += "stDown\n";
    const auto parsed = ParseReplay(text, "x");
    ASSERT_TRUE(parsed) << parsed.error();
    // Both states land on one line of a single tick.
    EXPECT_EQ(parsed->lines, (std::vector<ReplayLine>{{1, States({stUp, stDown})}}));
}

TEST(DisplayPathTest, KeepsMessagesOnOneShortLine) {
    // This path is 13 + 100 + 9 = 122 bytes long. It is shown as "..." and its last 57 bytes.
    const std::string longName = "/home/player/" + std::string(100, 'd') + "/game.qrp";
    const struct {
        std::string path;
        std::string shown;
    } cases[] = {
        {"demo.qrp", "demo.qrp"},
        {"", "''"},
        {"bad\nname\x01", "bad\\x0aname\\x01"},
        {longName, "..." + longName.substr(longName.size() - 57)},
        // A cut never splits a letter: the last 57 bytes begin inside the 'ü'.
        {std::string(10, 'a') + "\xc3\xbc" + std::string(56, 'b'), "...b" + std::string(55, 'b')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Shared by replay and recorder messages, so this fixes how every path reads in them.
        EXPECT_EQ(DisplayPath(c.path), c.shown);
    }
}

}  // namespace
}  // namespace quarnel
