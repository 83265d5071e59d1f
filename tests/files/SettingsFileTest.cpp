// The player's settings file: what is understood is kept, and each thing that is not is said
// once, with its line, and skipped.

#include "settings/Settings.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/ScratchDirectoryTest.h"

namespace quarnel {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<KeyName>;

// The settings taken from the text, and each problem turned into the message a player would read.
struct Parsed {
    Settings settings;
    std::vector<std::string> skipped;
};

// Goes through ParseSettings and then DescribeProblems under the name "q.toml", so tests compare
// whole messages such as "q.toml:1: ...; skipped".
Parsed Parse(std::string_view text) {
    Parsed p;
    std::vector<SettingsProblem> problems;
    p.settings = ParseSettings(text, problems);
    p.skipped = DescribeProblems("q.toml", problems);
    return p;
}

TEST(SettingsFileTest, EveryNameIsReadWithTheLinesOfItsKeys) {
    const Parsed p = Parse(
        "# the player's own\n"
        "window = true\n"
        "scale = \"integer\"   # even pixels\n"
        "marks = true\n"
        "mute = false\n"
        "\n"
        "[keys]\n"
        "left = [\"H\", \"Left\",\n"
        "        \"Keypad 4\"]\n"
        "pause = \"Space\"\n"
        "fullscreen = [\"Alt+Return\", \"F11\"]\n"
        "mute = []\n");
    EXPECT_EQ(p.skipped, std::vector<std::string>{});
    EXPECT_EQ(p.settings.options[oiWindow], "true");
    EXPECT_EQ(p.settings.options[oiScale], "integer");
    EXPECT_EQ(p.settings.options[oiMarks], "true");
    EXPECT_EQ(p.settings.options[oiMute], "false");
    EXPECT_EQ(p.settings.keys[kaLeft], (Names{{"H", 8}, {"Left", 8}, {"Keypad 4", 9}}));
    EXPECT_EQ(p.settings.keys[kaPause], (Names{{"Space", 10}}));
    EXPECT_EQ(p.settings.keys[kaFullScreen], (Names{{"Alt+Return", 11}, {"F11", 11}}));
    // An empty list is kept as a list with no keys, which differs from nullopt, meaning the action
    // was not named at all.
    EXPECT_EQ(p.settings.keys[kaMute], Names{}) << "no key at all, as asked";
    EXPECT_EQ(p.settings.keys[kaRight], std::nullopt) << "left to its shipped keys";

    // Empty text gives the default Settings, with every option and key left unset.
    EXPECT_EQ(Parse("").settings, Settings{});
    // Letters beyond ASCII, in comments and in the names of keys; a byte-order mark before all.
    const Parsed letters = Parse(
        "\xEF\xBB\xBFmute = true  # \xC3\xA9t\xC3\xA9 \xEF\xBA\xA1\n"
        "[keys]\nleft = [\"\xC3\xB6\", \"\xF0\x9F\x98\x80\"]\n");
    EXPECT_EQ(letters.skipped, std::vector<std::string>{});
    EXPECT_EQ(letters.settings.options[oiMute], "true");
    EXPECT_EQ(letters.settings.keys[kaLeft], (Names{{"\xC3\xB6", 3}, {"\xF0\x9F\x98\x80", 3}}));
    // Within single quotes an escape is no escape: letters beyond ASCII, backslashes and quotes
    // are taken as they stand, on one line or over several.
    const Parsed literal = Parse(
        "[keys]\n"
        "left = ['\xC3\xB6', 'a\\u00F6\"b']\n"
        "right = '''a\\b\"c''\xC3\xB6''''\n"
        "down = '''\n"
        "\xC3\xA9\\\n"
        "\"\"\"'''  # \xC3\xA9\n"
        "pause = \"\"\"'\xC3\xB6'\\\"\"\"\"\"\n");
    EXPECT_EQ(literal.skipped, std::vector<std::string>{});
    EXPECT_EQ(literal.settings.keys[kaLeft], (Names{{"\xC3\xB6", 2}, {"a\\u00F6\"b", 2}}));
    EXPECT_EQ(literal.settings.keys[kaRight], (Names{{"a\\b\"c''\xC3\xB6'", 3}}));
    EXPECT_EQ(literal.settings.keys[kaDown], (Names{{"\xC3\xA9\\\n\"\"\"", 4}}));
    EXPECT_EQ(literal.settings.keys[kaPause], (Names{{"'\xC3\xB6'\"\"", 7}}));
    // A last line without a line end is still read.
    EXPECT_EQ(Parse("scale = \"fit\"").settings.options[oiScale], "fit");
}

TEST(SettingsFileTest, ShortTapsTakeTrueOrFalseAndAreLeftOutByDefault) {
    EXPECT_EQ(Parse("short_taps = false\n").settings.options[oiShortTaps], "false");
    EXPECT_EQ(Parse("short_taps = true\n").settings.options[oiShortTaps], "true");
    EXPECT_EQ(Parse("mute = true\n").settings.options[oiShortTaps], std::nullopt);
    // The wrong short_taps is skipped alone: mute on the next line is still taken.
    const Parsed wrong = Parse("short_taps = \"no\"\nmute = true\n");
    EXPECT_EQ(wrong.settings.options[oiShortTaps], std::nullopt);
    EXPECT_EQ(wrong.settings.options[oiMute], "true");
    ASSERT_EQ(wrong.skipped.size(), 1u);
    // Only the prefix is fixed here; the wording for true-or-false settings is checked in the next
    // test.
    EXPECT_TRUE(wrong.skipped[0].starts_with("q.toml:1: ")) << wrong.skipped[0];
}

TEST(SettingsFileTest, WhatIsNotUnderstoodIsSkippedAndSaidOnceAndTheRestKept) {
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> skipped;
    } cases[] = {
        {"unknown names and wrong types",
         "window = \"yes\"\n"
         "scale = \"huge\"\n"
         "colour = 3\n"
         "marks = 1\n"
         "keys = 5\n",
         {"q.toml:1: 'window' takes true or false; skipped",
          "q.toml:2: 'scale' takes \"fit\" or \"integer\"; skipped",
          "q.toml:3: no setting is called 'colour'; skipped",
          "q.toml:4: 'marks' takes true or false; skipped",
          "q.toml:5: 'keys' is a table: [keys], then one line for each action; skipped"}},
        // Values TOML cannot read, said as what the setting takes rather than as the parser's
        // fault.
        {"values without quotes",
         "marks = yes\n"
         "scale = integer\n"
         "mute = \n"
         "[keys]\n"
         "left = Left\n",
         {"q.toml:1: 'marks' takes true or false; skipped",
          "q.toml:2: 'scale' takes \"fit\" or \"integer\"; skipped",
          "q.toml:3: 'mute' takes true or false; skipped",
          "q.toml:5: 'left' takes key names in quotes, as [\"Left\", \"H\"]; skipped"}},
        {"keys of no action, and keys not named in quotes",
         "[keys]\n"
         "jump = [\"Up\"]\n"
         "down = [\"S\", 4]\n"
         "clockwise = true\n",
         {"q.toml:2: no action is called 'jump'; the actions are left, right, down, "
          "anticlockwise, clockwise, mute, pause and fullscreen; skipped",
          "q.toml:3: 'down' takes key names in quotes, as [\"Left\", \"H\"]; skipped",
          "q.toml:4: 'clockwise' takes key names in quotes, as [\"Left\", \"H\"]; skipped"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Parsed p = Parse(c.text);
        EXPECT_EQ(p.skipped, c.skipped);
        // No case leaves any option or key set: a value of the wrong kind is not half taken.
        EXPECT_EQ(p.settings, Settings{});
    }
}

// Each line the TOML parser cannot read is skipped by itself, and the lines after it still count.
// leftLine checks that later keys keep their true line numbers.
TEST(SettingsFileTest, ALineTheParserCannotReadCostsOnlyItself) {
    const struct {
        const char* name;
        std::string text;
        std::vector<int> skippedLines;
        int leftLine;  // where left = ["A"] is
    } cases[] = {
        {"no value", "window = true\nmarks =\nmute = true\n[keys]\nleft = [\"A\"]\n", {2}, 5},
        {"no equals sign",
         "window = true\nmarks true\nmute = true\n[keys]\nleft = [\"A\"]\n",
         {2},
         5},
        {"a name given twice",
         "window = true\nmute = true\nmute = false\n[keys]\nleft = [\"A\"]\n",
         {3},
         5},
        {"bytes that are no UTF-8",
         "window = true\nmute = \"\xff\"\nmute = true\n[keys]\nleft = [\"A\"]\n",
         {2},
         5},
        {"bytes that are no UTF-8 in a comment",
         "window = true\n# \xff\nmute = true\n[keys]\nleft = [\"A\"]\n",
         {2},
         5},
        {"a bad line that would begin a string",
         "x y = '''\nwindow = true\nmute = true\n[keys]\nleft = [\"A\"]\n",
         {1},
         5},
        {"a list left open at the end",
         "window = true\nmute = true\n[keys]\nleft = [\"A\"]\nright = [\"B\",\n",
         {5},
         4},
        // toml11 must never see such bytes within a string: it would read outside its buffer.
        {"bytes that are no UTF-8 within a literal string of many lines",
         "window = true\nmute = true\n[keys]\nright = '''B\n\xff\xfe\n'''\nleft = [\"A\"]\n",
         {5},
         7},
        {"bytes that are no UTF-8 within a basic string of many lines",
         "window = true\nmute = true\n[keys]\nright = \"\"\"B\n\xc3\n\"\"\"\nleft = [\"A\"]\n",
         {5},
         7},
        // The parser sees the fault only at the end: the lines that hold anything are taken
        // back from there, each said, until the rest reads.
        {"a string left open over lines",
         "window = true\nmute = true\n[keys]\nleft = [\"A\"]\nright = \"\"\"B\n\nC\n\n# d\n",
         {5, 7, 9},
         4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Parsed p = Parse(c.text);
        // The count is asserted first, so indexing c.skippedLines below stays in range.
        ASSERT_EQ(p.skipped.size(), c.skippedLines.size()) << testing::PrintToString(p.skipped);
        for (size_t i = 0; i < p.skipped.size(); ++i) {
            EXPECT_TRUE(
                p.skipped[i].starts_with("q.toml:" + std::to_string(c.skippedLines[i]) + ": "))
                << p.skipped[i];
            EXPECT_TRUE(p.skipped[i].ends_with("; skipped")) << p.skipped[i];
        }
        EXPECT_EQ(p.settings.options[oiWindow], "true");
        EXPECT_EQ(p.settings.options[oiMute], "true");
        EXPECT_EQ(p.settings.keys[kaLeft], (Names{{"A", c.leftLine}}));
    }
    // A string left open on the first line takes every line with it, each said.
    const Parsed none = Parse("\"\"\"\nwindow = true\n");
    EXPECT_EQ(none.skipped.size(), 2u) << testing::PrintToString(none.skipped);
    EXPECT_EQ(none.settings, Settings{});
}

// Past fifty, the faults are not a player's slips: the rest of the file is left unread.
TEST(SettingsFileTest, AGarbledFileIsReadNoFurtherThanItsFiftiethFault) {
    // One good line, then 20000 unreadable ones.
    std::string text = "mute = true\n";
    for (int i = 0; i < 20000; ++i)
        text += "= =\n";
    const Parsed p = Parse(text);
    ASSERT_EQ(p.skipped.size(), 51u);
    EXPECT_EQ(p.skipped.back(),
              "q.toml:52: too many lines not understood; this one and the rest "
              "skipped");
    EXPECT_EQ(p.settings.options[oiMute], "true");
}

class SettingsLoadTest : public test::ScratchDirectoryTest {};

TEST_F(SettingsLoadTest, AFileThatCannotBeReadGivesNoSettingsAndSaysWhy) {
    using Problems = std::vector<SettingsProblem>;
    Problems skipped;
    // A missing file is no fault: no settings and no problem.
    EXPECT_EQ(LoadSettings(dir_ / "none.toml", skipped), Settings{});
    EXPECT_EQ(skipped, Problems{}) << "no file is no settings, and no fault";

    fs::create_directory(dir_ / "dir.toml");
    EXPECT_EQ(LoadSettings(dir_ / "dir.toml", skipped), Settings{});
    EXPECT_EQ(
        DescribeProblems("dir.toml", skipped),
        std::vector<std::string>{"dir.toml: a directory, not a file; no settings taken from it"});
    // skipped is cleared between loads so each check sees only one file's problems.
    skipped.clear();
    // 70000 bytes, over the 65536 the message states, so nothing of the file is taken.
    WriteBytes(dir_ / "large.toml", std::string(70000, '#'));
    EXPECT_EQ(LoadSettings(dir_ / "large.toml", skipped), Settings{});
    EXPECT_EQ(skipped, (Problems{{0,
                                  "too large for a settings file (70000 bytes; at most "
                                  "65536); no settings taken from it"}}));

    WriteBytes(dir_ / "good.toml", "mute = true\n");
    skipped.clear();
    EXPECT_EQ(LoadSettings(dir_ / "good.toml", skipped).options[oiMute], "true");
    EXPECT_EQ(skipped, Problems{});
}

// POSIX permissions and XDG paths; Windows has its own in tests/windows.
#ifndef _WIN32
// Permission bits do not stop root; the read is then made as nobody, and back.
TEST_F(SettingsLoadTest, AFileThatMayNotBeReadSaysSo) {
    WriteBytes(dir_ / "locked.toml", "mute = true\n");
    // The file gets no permission bits. The directory is opened to 0755 so that a user other than
    // its owner can still reach the file.
    fs::permissions(dir_ / "locked.toml", fs::perms::none);
    fs::permissions(dir_, fs::perms(0755));
    const bool asRoot = ::geteuid() == 0;
    if (asRoot) {
        // When run as root, the effective user is switched before the load and set back to 0 after
        // it. Otherwise root would read the file despite its bits.
        ASSERT_EQ(::seteuid(65534), 0);
    }
    std::vector<SettingsProblem> skipped;
    const Settings settings = LoadSettings(dir_ / "locked.toml", skipped);
    if (asRoot) {
        ASSERT_EQ(::seteuid(0), 0);
    }
    EXPECT_EQ(settings, Settings{});
    EXPECT_EQ(skipped,
              (std::vector<SettingsProblem>{{0, "Permission denied; no settings taken from it"}}));
}

TEST(SettingsPathTest, IsInTheXdgConfigHomeElseInHome) {
    // The value is copied at once, since a later setenv or unsetenv may invalidate the pointer
    // getenv returned.
    const auto saved = [](const char* name) {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    // Sets the variable, or unsets it for nullopt. It serves both to set up each case and to put
    // back the saved values at the end.
    const auto restore = [](const char* name, const std::optional<std::string>& v) {
        if (v)
            ::setenv(name, v->c_str(), 1);
        else
            ::unsetenv(name);
    };
    const auto config = saved("XDG_CONFIG_HOME"), home = saved("HOME");
    const struct {
        const char* config;  // null: unset
        const char* home;
        std::optional<fs::path> file;
    } cases[] = {
        {"/cfg", "/home/p", "/cfg/quarnel/quarnel.toml"},
        {nullptr, "/home/p", "/home/p/.config/quarnel/quarnel.toml"},
        {"", "/home/p", "/home/p/.config/quarnel/quarnel.toml"},
        {"relative", "/home/p", "/home/p/.config/quarnel/quarnel.toml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.config ? c.config : "(unset)");
        restore("XDG_CONFIG_HOME", c.config ? std::optional<std::string>(c.config) : std::nullopt);
        restore("HOME", std::string(c.home));
        EXPECT_EQ(SettingsFilePath(), c.file);
    }
    // The saved values are put back so later tests in the same process see the environment as it
    // was.
    restore("XDG_CONFIG_HOME", config);
    restore("HOME", home);
}
#endif

}  // namespace
}  // namespace quarnel
