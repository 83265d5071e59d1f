/*
 * Tests game links, which carry a replay's text as "g=1." followed by the base64url form of its
 * deflated bytes, either alone or as the fragment of a page address. MakeGameLink builds a link;
 * GameLinkText returns the text it holds; LoadGameLink parses that text as a replay;
 * LooksLikeGameLink tells a link from a file name. The tests send the bundled demo and random
 * replays and byte strings there and back, check the message each kind of damage gives, and check
 * that inflating stops once it passes MaxGameLinkText.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "link/Deflate.h"
#include "link/GameLink.h"
#include "replay/ReplayFile.h"

namespace quarnel {
namespace {

std::string DemoText() {
    // The QUARNEL_SOURCE_DIR prefix reads the demo from the source tree whatever directory the
    // test runs in; a missing file gives an empty string, which the callers assert against.
    std::ifstream file(QUARNEL_SOURCE_DIR "/replays/demo.qrp", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

std::string LinkTo(std::string_view text, std::string_view page = "https://example.org/q/") {
    const auto link = MakeGameLink(page, text);
    // A failure is recorded against the test, and an empty string is returned so later checks fail
    // instead of the test crashing.
    EXPECT_TRUE(link) << link.error();
    return link.value_or("");
}

// The link of raw bytes standing where the deflated replay goes.
std::string LinkOfBytes(std::string_view bytes) {
    // Deflating is skipped so tests can hand Inflate bytes that are invalid or that expand past
    // the limit.
    return "g=1." + Base64Url(bytes);
}

TEST(GameLinkTest, TheDemoGoesThereAndBackByTheWholeAddressOrTheFragment) {
    const std::string demo = DemoText();
    ASSERT_FALSE(demo.empty());
    // The page's own fragment gives way to the game's.
    const std::string link = LinkTo(demo, "https://example.org/quarnel/#settings");
    ASSERT_TRUE(link.starts_with("https://example.org/quarnel/#g=1.")) << link;
    EXPECT_EQ(link.find_first_not_of(
                  "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_", 33),
              std::string::npos);
    EXPECT_EQ(GameLinkText(link), demo);
    // The "g=1." part on its own decodes as well.
    EXPECT_EQ(GameLinkText(link.substr(link.find("g=1."))), demo);
    EXPECT_TRUE(LooksLikeGameLink(link));
    EXPECT_TRUE(LooksLikeGameLink(link.substr(link.find("g=1."))));

    const auto parsed = LoadGameLink(link);
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(*parsed, ParseReplay(demo, "demo.qrp").value());
    // Comments and all, and yet short enough to pass around: the address leaves room below
    // 800 characters for any page's address of up to 40.
    EXPECT_LE(link.size() - std::string("https://example.org/quarnel/").size(), 760u);
}

TEST(GameLinkTest, FileNamesAreNotTakenForLinks) {
    // None of these holds "#g=" or begins with "g=": "games/g=1.qrp" has it only inside the path,
    // and "a#g" lacks the '='.
    for (const char* name : {"demo.qrp", "-", "1.qrp", "games/g=1.qrp", "./g=1.qrp", "a#g"})
        EXPECT_FALSE(LooksLikeGameLink(name)) << name;
}

TEST(GameLinkTest, RandomReplaysAndBytesGoThereAndBack) {
    // A fixed seed makes the 200 cases the same on every run.
    std::mt19937 random(20261213);
    for (int n = 0; n < 200; ++n) {
        Replay replay;
        // One replay in four keeps its default seed.
        if (random() % 4 != 0) replay.seed = static_cast<uint32_t>(random());
        const int lines = static_cast<int>(random() % 300);
        for (int i = 0; i < lines; ++i) {
            ReplayLine line;
            // About a third of lines get a repeat count from 1 to 1000, and each input state is
            // held with a chance of 1 in 12.
            line.repeat = random() % 3 == 0 ? 1 + random() % 1000 : 1;
            for (int s = 0; s < InputStateCount; ++s)
                if (random() % 12 == 0) line.held.Set(static_cast<InputState>(s), true);
            replay.lines.push_back(line);
        }
        const std::string text = FormatReplay(replay);
        const auto back = LoadGameLink(LinkTo(text));
        ASSERT_TRUE(back) << back.error();
        EXPECT_EQ(*back, replay);

        // Any bytes at all, of any length, come back as they went.
        std::string bytes(random() % 2000, '\0');
        for (char& c : bytes)
            c = static_cast<char>(random() % (n % 2 ? 256 : 4));
        EXPECT_EQ(GameLinkText(LinkTo(bytes)), bytes);
    }
}

TEST(GameLinkTest, DamagedLinksSayWhatIsWrong) {
    const std::string demo = LinkTo(DemoText(), "");
    // This is the base64url data after "g=1."; the cases below cut or damage it.
    const std::string payload = demo.substr(demo.find('.') + 1);
    const std::string deflated = Deflate("seed 1\n-\n").value();
    const struct {
        std::string link;
        std::string message;
    } cases[] = {
        {"https://example.org/q/#x=1",
         "game link: no game in it: it has no '#g=' and does not "
         "begin with 'g='"},
        {"g=", "game link: damaged: 'g=' is not followed by its version and a dot, as 'g=1.'"},
        {"g=1", "game link: damaged: 'g=' is not followed by its version and a dot, as 'g=1.'"},
        {"g=v1.AAAA",
         "game link: damaged: 'g=' is not followed by its version and a dot, as "
         "'g=1.'"},
        {"https://example.org/q/#g=2." + payload,
         "game link: made by a newer Quarnel (version 2 of links); this one reads version 1"},
        {"g=12." + payload,
         "game link: made by a newer Quarnel (version 12 of links); this one reads version 1"},
        {"g=0." + payload,
         "game link: of no Quarnel (version 0 of links); this one reads version 1"},
        {"g=1.", "game link: cut short: there is nothing after 'g=1.'"},
        {"g=1." + payload.substr(0, 101), "game link: cut short: its last character stands alone"},
        {"g=1." + payload.substr(0, 400),
         "game link: cut short: its data ends before the game does"},
        {"g=1." + payload.substr(0, 40) + "=" + payload.substr(40),
         "game link: '=' at character 41 of its data is not base64url (A-Z, a-z, 0-9, - and _)"},
        {"g=1." + payload.substr(0, 8) + " " + payload.substr(8),
         "game link: byte 0x20 at character 9 of its data is not base64url (A-Z, a-z, 0-9, - "
         "and _)"},
        {"g=1." + payload + "\n", "game link: byte 0x0a at character " +
                                      std::to_string(payload.size() + 1) +
                                      " of its data is not base64url (A-Z, a-z, 0-9, - and _)"},
        // A block of the kind deflate keeps unused.
        {LinkOfBytes("\xff\xff\xff"), "game link: damaged: its data is not a compressed game"},
        {LinkOfBytes(deflated + "x"), "game link: damaged: there is more after the game's end"},
        {LinkTo("seed 1\n-\nstJump\n"), "game link:3: unknown input state 'stJump'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        // Positions in the messages count from 1 within the data, so the '=' inserted at index 40
        // is character 41. The 101 characters leave one alone in its group of four, which carries
        // no whole byte, while 400 characters decode to whole bytes but end before the deflate
        // stream does.
        const auto loaded = LoadGameLink(c.link);
        ASSERT_FALSE(loaded);
        EXPECT_EQ(loaded.error(), c.message);
    }
}

// Inflating stops one byte past the limit, however much more the link would give: a link of
// a few kilobytes can stand for gigabytes.
TEST(GameLinkTest, NoMoreThanOneMebibyteIsInflated) {
    const std::string full(MaxGameLinkText, '-');
    // Exactly MaxGameLinkText bytes are still accepted.
    EXPECT_EQ(GameLinkText(LinkOfBytes(Deflate(full).value())), full);

    const std::string over = full + "-";
    // Sixty-four times the limit in zeros deflates to a small stream, so only counting inflated
    // bytes can catch it.
    const std::string bomb = Deflate(std::string(64 * MaxGameLinkText, '\0')).value();
    for (const std::string& deflated : {Deflate(over).value(), bomb}) {
        // Both inputs are small, yet inflating either would pass the limit.
        EXPECT_LT(deflated.size(), 80000u);
        EXPECT_EQ(
            GameLinkText(LinkOfBytes(deflated)),
            Unexpected(std::string(
                "game link: refused: it holds more than 1 MiB of replay, more than any game")));
        // Inflate's second argument is the limit, so with 1000 the same streams stop as TooLong.
        EXPECT_EQ(Inflate(deflated, 1000), Unexpected(InflateFailure::TooLong));
    }
    // A link is never made of what none can open.
    EXPECT_FALSE(MakeGameLink("https://example.org/q/", over));
}

}  // namespace
}  // namespace quarnel
