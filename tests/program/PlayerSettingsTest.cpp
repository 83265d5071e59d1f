// The player's settings file merged with the command line: the file fills in what the
// arguments leave out, its keys reach the bindings, and what it gets wrong is said once.

#include "app/PlayerSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "tests/ScratchDirectoryTest.h"

namespace quarnel {
namespace {

class PlayerSettingsTest : public test::ScratchDirectoryTest {
  protected:
    // The settings `text` read from a file, and what was said of it.
    PlayerSettings Read(const std::string& text, std::string& said) {
        // Writes `text` as quarnel.toml in the scratch directory, reads it with its messages sent
        // to a temporary file, then copies those messages into `said`.
        const auto file = dir_ / "quarnel.toml";
        WriteBytes(file, text);
        std::FILE* err = std::tmpfile();
        EXPECT_NE(err, nullptr);
        PlayerSettings settings = ReadPlayerSettings(file, err);
        // The writes leave the position at the end; without the rewind, the reading loop would
        // meet EOF at once.
        std::rewind(err);
        said.clear();
        for (int c; (c = std::fgetc(err)) != EOF;)
            said += static_cast<char>(c);
        std::fclose(err);
        return settings;
    }

    // The live game's options: `args` over the settings `text`.
    CommandLine Live(const std::vector<std::string>& args, const std::string& text) {
        // The file's messages are not checked here. ParseCommandLine records in `given` which
        // options the arguments named, and WithSettings lets the file fill only the others. On a
        // failed parse, the defaults stand in once the failure is reported.
        std::string said;
        const PlayerSettings settings = Read(text, said);
        GivenOptions given;
        const auto parsed = ParseCommandLine(args, {}, &given);
        EXPECT_TRUE(parsed) << parsed.error();
        return WithSettings(parsed.value_or(CommandLine{}), given, settings.options);
    }
};

TEST_F(PlayerSettingsTest, TheFileFillsInWhatTheArgumentsLeaveOut) {
    // All four options are set by the file and none by the arguments.
    const std::string all = "window = true\nscale = \"integer\"\nmarks = true\nmute = true\n";
    const CommandLine fromFile = Live({}, all);
    EXPECT_TRUE(fromFile.window && fromFile.marks && fromFile.mute);
    EXPECT_EQ(fromFile.scale, ssInteger);

    // The scale comes from the arguments over the file's "integer", the seed only from the
    // arguments, and the other three still from the file.
    const CommandLine overridden = Live({"--scale", "fit", "--seed", "7"}, all);
    EXPECT_EQ(overridden.scale, ssFit) << "what the command line says wins";
    EXPECT_EQ(overridden.seed, 7u);
    EXPECT_TRUE(overridden.window && overridden.marks && overridden.mute);

    // A flag given on the command line is on, whatever the file says.
    const CommandLine off = Live({"--mute", "--window"}, "mute = false\nwindow = false\n");
    EXPECT_TRUE(off.mute && off.window);
    // A false flag in the file is the same as the default, and an empty file is all defaults.
    EXPECT_EQ(Live({}, "mute = false\n"), CommandLine{});
    EXPECT_EQ(Live({}, ""), CommandLine{});
}

TEST_F(PlayerSettingsTest, NoFileIsTheDefaults) {
    std::FILE* err = std::tmpfile();
    ASSERT_NE(err, nullptr);
    const PlayerSettings none = ReadPlayerSettings(std::nullopt, err);
    const PlayerSettings missing = ReadPlayerSettings(dir_ / "none.toml", err);
    // Neither no path nor a missing file writes anything, so the error stream's position stays at
    // 0.
    EXPECT_EQ(std::ftell(err), 0) << "nothing said";
    std::fclose(err);
    for (const PlayerSettings* settings : {&none, &missing}) {
        EXPECT_EQ(settings->options, OptionValues{});
        EXPECT_EQ(settings->keys, ShippedKeyBindings());
    }
}

TEST_F(PlayerSettingsTest, KeysAreBoundAndWhatIsWrongIsSaidOnce) {
    std::string said;
    const PlayerSettings settings = Read(
        "marks = 3\n"
        "[keys]\n"
        "left = [\"A\", \"Nokey\"]\n"
        "down = \"Alt+S\"\n"
        "right = [\"Nokey\"]\n"
        "pause = [\"Esc\"]\n",
        said);
    EXPECT_NE(said.find(":1: 'marks' takes true or false; skipped\n"), std::string::npos) << said;
    EXPECT_NE(said.find(":3: no key is called 'Nokey'; skipped\n"), std::string::npos) << said;
    EXPECT_NE(said.find(":4: 'Alt+S': down is held, and takes a key without Alt; skipped\n"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find(":6: no key is called 'Esc' (perhaps 'Escape'?); skipped\n"),
              std::string::npos)
        << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 5) << said;
    // The bad value leaves the option unset rather than taking a default.
    EXPECT_EQ(settings.options[oiMarks], std::nullopt);
    // Of left's two keys, only A is valid, and it alone is bound.
    EXPECT_EQ(settings.keys.keys[kaLeft].size(), 1u) << "A alone";
    EXPECT_EQ(settings.keys.keys[kaRight], ShippedKeyBindings().keys[kaRight])
        << "keys that all failed leave the action its own";
}

}  // namespace
}  // namespace quarnel
