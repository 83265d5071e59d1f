/*
 * Checks the command-line parser against its option table, the usage and version texts and the
 * README. ParseCommandLine returns either a CommandLine or an error message. It can start from the
 * player's settings, which named arguments override, and can record which options were named, so
 * that WithSettings fills the rest from the settings file. Several tests require the table, the
 * --help text, the parser and the README to agree, so a new option must appear in all of them.
 * Each error names the argument and what it needs.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/Today.h"
#include "replay/DayGame.h"

namespace quarnel {
namespace {

// For arguments expected to parse: a failure is reported with the parser's message, and a default
// CommandLine is returned, so the test goes on with its other checks instead of reading an absent
// value.
CommandLine Parsed(const std::vector<std::string>& args) {
    const auto options = ParseCommandLine(args);
    EXPECT_TRUE(options) << options.error();
    return options.value_or(CommandLine{});
}

// -h is honoured even after other flags.
TEST(CommandLineTest, ShortFormsOfHelpAndVersion) {
    EXPECT_TRUE(Parsed({"-h"}).help);
    EXPECT_TRUE(Parsed({"-V"}).version);
    EXPECT_TRUE(Parsed({"--window", "-h"}).help);
}

// --scale defaults to fit and takes its value either spaced or after "="; --data-dir is accepted
// in headless mode as well, which --scale is not.
TEST(CommandLineTest, ScaleAndDataDirectory) {
    EXPECT_EQ(Parsed({}).scale, ssFit);
    EXPECT_EQ(Parsed({"--scale", "fit"}).scale, ssFit);
    EXPECT_EQ(Parsed({"--scale=integer"}).scale, ssInteger);
    EXPECT_EQ(Parsed({}).dataDir, std::nullopt);
    EXPECT_EQ(Parsed({"--data-dir", "xdg"}).dataDir, "xdg");
    EXPECT_EQ(Parsed({"--data-dir=saves/mine"}).dataDir, "saves/mine");
    EXPECT_EQ(Parsed({"--headless", "--replay", "a.qrp", "--data-dir", "d"}).dataDir, "d");
}

// --marks is off by default and accepted in both modes, unlike --mute and --scale.
TEST(CommandLineTest, MarksInTheLiveGameAndHeadless) {
    EXPECT_FALSE(Parsed({}).marks);
    EXPECT_TRUE(Parsed({"--marks"}).marks);
    EXPECT_TRUE(Parsed({"--headless", "--replay", "a.qrp", "--frames", "f", "--marks"}).marks);
}

// The player's settings are what the command line starts from; what it says wins.
TEST(CommandLineTest, TheArgumentsWinOverTheSettings) {
    // These stand for the player's saved choices that the arguments start from.
    CommandLine settings;
    settings.window = true;
    settings.scale = ssInteger;
    settings.marks = true;
    settings.mute = true;
    // Only scale and seed are named, so window, marks and mute come through from the settings,
    // while the given fit replaces the saved integer.
    const auto given = ParseCommandLine({"--scale", "fit", "--seed", "7"}, settings);
    ASSERT_TRUE(given) << given.error();
    EXPECT_EQ(given->scale, ssFit);
    EXPECT_EQ(given->seed, 7u);
    EXPECT_TRUE(given->window && given->marks && given->mute);
    // With no arguments the result equals the settings exactly.
    EXPECT_EQ(ParseCommandLine({}, settings).value_or(CommandLine{}), settings);
    EXPECT_TRUE(Parsed({"--mute"}).mute);
    EXPECT_FALSE(Parsed({}).mute);
}

// A watch is asked for by --watch or by a speed; without either, --replay is as it always was.
TEST(CommandLineTest, WatchingAndItsSpeed) {
    // Any speed implies watching even without --watch, while --replay alone leaves watch off at
    // speed 1. The flags may come in any order.
    const struct {
        std::vector<std::string> args;
        bool watch;
        int speed;
    } cases[] = {
        {{"--replay", "a.qrp"}, false, 1},
        {{"--replay", "a.qrp", "--watch"}, true, 1},
        {{"--replay", "a.qrp", "--speed", "16"}, true, 16},
        {{"--speed=2", "--replay", "a.qrp", "--watch"}, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const auto options = ParseCommandLine(c.args);
        ASSERT_TRUE(options) << options.error();
        EXPECT_EQ(options->watch, c.watch);
        EXPECT_EQ(options->speed, c.speed);
    }
    // --games is valid with a data directory; without one it is an error.
    const auto games = ParseCommandLine({"--data-dir", "d", "--games"});
    ASSERT_TRUE(games) << games.error();
    EXPECT_TRUE(games->games);
}

// Each row must fail with exactly this message. Options of the other mode name '--headless'.
// --watch and --speed need --replay. --speed takes only 1, 2, 4, 8 or 16.
TEST(CommandLineTest, UsageErrorsNameTheArgument) {
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--scale", "double"}, "'--scale' takes fit or integer, not 'double'"},
        {{"--scale"}, "'--scale' needs a value"},
        {{"--scale", "fit", "--scale", "fit"}, "'--scale' is given twice"},
        {{"--headless", "--replay", "a.qrp", "--scale", "integer"},
         "'--scale' is for the live game, not '--headless'"},
        {{"--headless", "--replay", "a.qrp", "--mute"},
         "'--mute' is for the live game, not '--headless'"},
        {{"--mute=yes"}, "'--mute' takes no value"},
        {{"--data-dir="}, "'--data-dir' needs a directory name, or xdg"},
        {{"--data-dir", "a", "--data-dir", "b"}, "'--data-dir' is given twice"},
        {{"--marks=yes"}, "'--marks' takes no value"},
        {{"-h=1"}, "unknown argument '-h=1'"},
        {{"-v"}, "unknown argument '-v'"},
        {{"--watch"}, "'--watch' needs '--replay FILE'"},
        {{"--speed", "4"}, "'--speed' needs '--replay FILE'"},
        {{"--replay", "a.qrp", "--speed", "3"}, "'--speed' takes 1, 2, 4, 8 or 16, not '3'"},
        {{"--headless", "--replay", "a.qrp", "--watch"},
         "'--watch' is for the live game, not '--headless'"},
        {{"--games"}, "'--games' needs '--data-dir DIR|xdg'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const auto options = ParseCommandLine(c.args);
        ASSERT_FALSE(options);
        EXPECT_EQ(options.error(), c.error);
    }
}

// A day's game is the seed of its day, live and headless; a day left out is today (UTC).
TEST(CommandLineTest, DailyPlaysTheSeedOfTheDay) {
    // The day is kept as written, and the seed must equal DaySeed of that day, in the live game
    // and headless alike.
    const CommandLine given = Parsed({"--daily", "2026-12-13"});
    EXPECT_EQ(given.day, "2026-12-13");
    EXPECT_EQ(given.seed, DaySeed("2026-12-13"));
    EXPECT_EQ(Parsed({"--daily=2024-02-29"}).day, "2024-02-29");
    const CommandLine headless =
        Parsed({"--headless", "--replay", "a.qrp", "--daily", "2026-12-13", "--ticks", "9"});
    EXPECT_EQ(headless.seed, DaySeed("2026-12-13"));
    EXPECT_EQ(headless.ticks, 9u);

    // Without a day: today's, and the next option is not taken for one.
    const std::string before = TodayUtc();
    // --window after --daily is not taken for its day; the day falls back to today.
    const CommandLine today = Parsed({"--daily", "--window"});
    const std::string after = TodayUtc();
    ASSERT_TRUE(today.day);
    // TodayUtc is read before and after parsing, so the check holds even if the day turns over in
    // between.
    EXPECT_TRUE(today.day == before || today.day == after) << *today.day;
    EXPECT_EQ(today.seed, DaySeed(*today.day));
    EXPECT_TRUE(today.window);
    // An empty "=" value counts as no day at all.
    EXPECT_EQ(Parsed({"--daily="}).day, Parsed({"--daily"}).day);
    // Today's date in the form TodayUtc gives must itself be accepted by ParseDay.
    ASSERT_TRUE(ParseDay(before));
}

TEST(CommandLineTest, ShareTakesAFileAndThePagesAddress) {
    const CommandLine given = Parsed({"--share", "game.qrp", "--page-url", "https://example.org/"});
    EXPECT_EQ(given.share, "game.qrp");
    EXPECT_EQ(given.pageUrl, "https://example.org/");
    EXPECT_EQ(Parsed({"--data-dir", "xdg", "--share=-"}).share, "-");
    // The settings file's page_url, where the command line gives none.
    OptionValues settings{};
    // OptionValues is indexed by option id. Its page_url reaches the result only through
    // WithSettings, which uses the GivenOptions the parser filled to see that the command line
    // named none.
    settings[oiPageUrl] = "https://example.org/quarnel/";
    GivenOptions named;
    const auto options = ParseCommandLine({"--share", "game.qrp"}, {}, &named);
    ASSERT_TRUE(options);
    EXPECT_EQ(WithSettings(*options, named, settings).pageUrl, "https://example.org/quarnel/");
}

// Days are checked against the calendar and not only their shape: a thirtieth of February fails,
// and so does a month without its leading zero. --daily and --seed conflict in either order and
// either mode.
TEST(CommandLineTest, DaysAndSharingUsageErrors) {
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--daily", "2026-02-30"},
         "'--daily' takes a day of the calendar as YYYY-MM-DD, not "
         "'2026-02-30'"},
        {{"--daily", "13/12/2026"},
         "'--daily' takes a day of the calendar as YYYY-MM-DD, not "
         "'13/12/2026'"},
        {{"--daily=tomorrow"},
         "'--daily' takes a day of the calendar as YYYY-MM-DD, not "
         "'tomorrow'"},
        {{"--headless", "--replay", "a.qrp", "--daily", "2026-1-1"},
         "'--daily' takes a day of the calendar as YYYY-MM-DD, not '2026-1-1'"},
        {{"--daily", "2026-12-13", "--daily", "2026-12-14"}, "'--daily' is given twice"},
        {{"--daily", "--seed", "5"}, "'--daily' and '--seed' both choose the seed: give one"},
        {{"--headless", "--replay", "a.qrp", "--seed", "5", "--daily", "2026-12-13"},
         "'--daily' and '--seed' both choose the seed: give one"},
        {{"--share"}, "'--share' needs a value"},
        {{"--page-url", "https://example.org/"}, "'--page-url' needs '--share FILE'"},
        {{"--window", "--page-url", "https://example.org/"}, "'--page-url' needs '--share FILE'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const auto options = ParseCommandLine(c.args);
        ASSERT_FALSE(options);
        EXPECT_EQ(options.error(), c.error);
    }
}

// The flags named in a piece of the usage text.
std::set<std::string> FlagsIn(const std::string& text) {
    // Group 2 is a flag: one or two dashes, a letter, then lowercase letters and dashes. Group 1
    // requires the start of the text, whitespace, "[", "|" or "," before it, so dashes inside
    // words are not taken. "[-h|--help]" gives -h and --help.
    static const std::regex FlagPattern(R"((^|[\s\[|,])(--?[a-zA-Z][a-z-]*))");
    std::set<std::string> flags;
    for (std::sregex_iterator it(text.begin(), text.end(), FlagPattern), end; it != end; ++it)
        flags.insert((*it)[2]);
    return flags;
}

// The synopsis lines must name every flag the option list explains, and the parser must know
// each one, so that neither can fall behind the other.
TEST(CommandLineTest, UsageLinesListEveryFlag) {
    // The usage text is read as a synopsis, up to the first blank line, followed by the option
    // list.
    const std::string usage = UsageText();
    const size_t synopsisEnd = usage.find("\n\n");
    ASSERT_NE(synopsisEnd, std::string::npos);
    std::string options;
    std::istringstream lines(usage.substr(synopsisEnd));
    // Only option lines, two spaces then a dash, are kept, each cut at the next double space so
    // the explanation column is not scanned for flags.
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("  -")) options += line.substr(0, line.find("  ", 2)) + "\n";

    const std::set<std::string> listed = FlagsIn(options);
    // The synopsis must name exactly the flags the option list has, no more and no fewer.
    EXPECT_EQ(FlagsIn(usage.substr(0, synopsisEnd)), listed);
    for (const char* flag : {"--window", "--data-dir", "--trace-draws", "-h", "--version"})
        EXPECT_TRUE(listed.contains(flag)) << flag << " in " << testing::PrintToString(listed);
    // Each listed flag is parsed alone. It may fail for a missing value or wrong mode, but never
    // as unknown.
    for (const std::string& flag : listed) {
        const auto parsed = ParseCommandLine({flag});
        if (!parsed) {
            EXPECT_EQ(parsed.error().find("unknown argument"), std::string::npos) << parsed.error();
        }
    }
}

// The README's usage lines, "    quarnel ..." and the lines that go on from them, under the
// heading that begins with `heading`.
std::string ReadmeSynopsis(const std::string& heading) {
    // QUARNEL_SOURCE_DIR is pasted onto the literal, so the README is read from the source tree,
    // whatever the working directory.
    std::ifstream readme(QUARNEL_SOURCE_DIR "/README.md");
    std::string synopsis;
    bool under = false, in = false;
    for (std::string line; std::getline(readme, line);) {
        // Every heading resets the flag, so only lines under a heading starting with the given
        // text count, up to the next heading.
        if (line.starts_with("#")) under = line.starts_with(heading);
        in = under && (line.starts_with("    quarnel ") ||
                       (in && line.starts_with("      ") && line.find('[') != std::string::npos));
        // A line counts if it opens a synopsis with four spaces and "quarnel ", or if it follows
        // such a line, is indented six spaces and holds a "[".
        if (in) synopsis += line + "\n";
    }
    return synopsis;
}

// The README lists the flags of each mode as the table has them, and says what each does.
TEST(CommandLineTest, TheReadmesFlagListIsTheTables) {
    // The expected flags come from the table. Live options, options that run alone and every short
    // form go under Playing; headless options go under Headless. An option of both modes is
    // expected in both.
    std::set<std::string> live, headless;
    for (const Option& option : Options) {
        const std::string flag(option.flag);
        if (option.modes & omLIVE) live.insert(flag);
        if (option.modes & omHEADLESS) headless.insert(flag);
        if (option.modes == omALONE) live.insert(flag);
        if (!option.shortFlag.empty()) live.insert(std::string(option.shortFlag));
    }
    EXPECT_EQ(FlagsIn(ReadmeSynopsis("## Playing")), live);
    EXPECT_EQ(FlagsIn(ReadmeSynopsis("## Headless")), headless);

    // The headless flags are explained where the README sends a reader for headless replay.
    std::string readme;
    // The two files are joined, so a flag explained in either one counts.
    for (const char* name : {"/README.md", "/docs/headless.md"}) {
        std::ifstream file(std::string(QUARNEL_SOURCE_DIR) + name);
        readme.append(std::istreambuf_iterator<char>(file), {});
    }
    // A flag counts as explained where it follows a backtick, as inline code does.
    for (const Option& option : Options)
        EXPECT_NE(readme.find("`" + std::string(option.flag)), std::string::npos)
            << option.flag << " is not explained in the README";
}

// Every option in the table is known to the parser, shown by --help, and takes a value
// exactly where the table gives it an argument.
TEST(CommandLineTest, EveryOptionOfTheTableIsParsedAndShown) {
    const std::string usage = UsageText();
    for (const Option& option : Options) {
        SCOPED_TRACE(std::string(option.flag));
        // The spaces around the flag make it match as a whole word, not as the start of a longer
        // flag.
        EXPECT_NE(usage.find(" " + std::string(option.flag) + " "), std::string::npos);
        // What the option needs, then the option.
        std::vector<std::string> args;
        // Builds what the option needs. Headless-only options follow --headless --replay, and
        // --headless itself follows --replay. Any declared need not already present is added with
        // a placeholder value.
        if (option.modes == omHEADLESS && option.id != oiHeadless)
            args = {"--headless", "--replay", "r.qrp"};
        if (option.id == oiHeadless) args = {"--replay", "r.qrp"};
        if (option.id == oiTraceDraws) args.insert(args.end(), {"--trace", "t"});
        if (option.id == oiPageUrl) args.insert(args.end(), {"--share", "r.qrp"});
        if (!option.needs.empty() &&
            std::find(args.begin(), args.end(), option.needs) == args.end())
            args.insert(args.end(), {std::string(option.needs), "n"});
        args.emplace_back(option.flag);
        const std::string flag(option.flag);
        // An optional value must parse bare. A required value must fail bare with "needs a value",
        // then parse with a value and be recorded as given. A plain flag must parse, and fail once
        // "=1" is added.
        if (option.ValueOptional()) {
            EXPECT_TRUE(ParseCommandLine(args)) << testing::PrintToString(args);
        } else if (option.TakesValue()) {
            EXPECT_EQ(ParseCommandLine(args).error(), "'" + flag + "' needs a value");
            // The value is "7" for free values, else the first of the "|"-separated choices:
            // "fit|integer" gives "fit".
            const std::string value =
                option.choices.empty()
                    ? "7"
                    : std::string(option.choices.substr(0, option.choices.find('|')));
            args.push_back(value);
            GivenOptions given;
            EXPECT_TRUE(ParseCommandLine(args, {}, &given)) << testing::PrintToString(args);
            EXPECT_TRUE(given[option.id]);
        } else {
            EXPECT_TRUE(ParseCommandLine(args)) << testing::PrintToString(args);
            args.back() += "=1";
            EXPECT_EQ(ParseCommandLine(args).error(), "'" + flag + "' takes no value");
        }
    }
}

// The version text opens with "quarnel " and the version. substr(8) drops those eight characters,
// and the title must be "Quarnel  Ver." with the same version, double space included.
TEST(CommandLineTest, VersionIsTheTitlesVersionInGnuStyle) {
    const std::string version = VersionText();
    const std::string firstLine = version.substr(0, version.find('\n'));
    ASSERT_TRUE(firstLine.starts_with("quarnel ")) << version;
    EXPECT_EQ(std::string(ApplicationTitle), "Quarnel  Ver." + firstLine.substr(8));
    EXPECT_NE(version.find("\nCopyright (C) "), std::string::npos) << version;
    EXPECT_NE(version.find("The Quarnel developers"), std::string::npos) << version;
    EXPECT_NE(version.find("\nLicense MIT"), std::string::npos) << version;
}

}  // namespace
}  // namespace quarnel
