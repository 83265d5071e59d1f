// How paths and the player's words stand in messages: one printable line, quoted alike
// wherever they are shown.

#include <gtest/gtest.h>

#include <string>

#include "base/DisplayPath.h"
#include "score/HighScoreMessages.h"

namespace quarnel {
namespace {

TEST(QuotingTest, PathsAndWordsPrintOnOneLine) {
    const std::string longName = "/home/player/" + std::string(100, 'd') + "/score.atb";
    const struct {
        std::string text;
        std::string escaped;  // EscapedPath
        std::string quoted;   // QuotedPath
        std::string token;    // QuotedToken
    } cases[] = {
        {"saves", "saves", "'saves'", "'saves'"},
        {"", "", "''''", "''"},
        {"a\nb\x7f", "a\\x0ab\\x7f", "'a\\x0ab\\x7f'", "'a\\x0ab\\x7f'"},
        // Letters beyond ASCII are the player's own in a path; in a word of a replay file,
        // where only ASCII belongs, every byte is shown.
        {"sp\xc3\xa4t\\", "sp\xc3\xa4t\\", "'sp\xc3\xa4t\\'", "'sp\\xc3\\xa4t\\\\'"},
        {longName, longName, "'..." + longName.substr(longName.size() - 57) + "'",
         "'" + longName.substr(0, 40) + "...'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(EscapedPath(c.text), c.escaped);
        EXPECT_EQ(QuotedPath(c.text), c.quoted);
        EXPECT_EQ(QuotedToken(c.text), c.token);
    }
}

// A path in a message box is shown whole, but a control byte in it cannot break the box's
// lines or reach the terminal of a headless run.
TEST(QuotingTest, TheScoreFilesMessagesEscapeItsPath) {
    const std::string message = HighScoreMessage(
        {HighScoreError::NotFound, 2}, "/tmp/odd\nname\x1b[2J/score.atb", HighScoreMoment::Load);
#ifdef _WIN32  // shown as the full path, in Windows' way
    EXPECT_NE(message.find("\\tmp\\odd\\x0aname\\x1b[2J\\score.atb"), std::string::npos) << message;
#else
    EXPECT_NE(message.find("/tmp/odd\\x0aname\\x1b[2J/score.atb"), std::string::npos) << message;
#endif
    EXPECT_EQ(message.find('\x1b'), std::string::npos);
    EXPECT_EQ(HighScoreKeptMessage("/tmp/a\tb").find('\t'), std::string::npos);
}

}  // namespace
}  // namespace quarnel
