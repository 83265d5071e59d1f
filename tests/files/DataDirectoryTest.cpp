/*
 * Checks DataDirectoryPath: a name other than exactly "xdg" (even "./xdg") is kept as given; "xdg"
 * becomes $XDG_DATA_HOME/quarnel when that is absolute, otherwise $HOME/.local/share/quarnel, and
 * is refused when neither gives an absolute base.
 */
#include <gtest/gtest.h>

#include <string>

#include "score/DataDirectory.h"

namespace quarnel {
namespace {

TEST(DataDirectoryTest, XdgNamesTheDataHomeOrItsDefault) {
    const struct {
        const char* given;
        const char* xdgDataHome;
        const char* home;
        const char* path;  // null: refused
    } cases[] = {
        {"saves", "/x", "/home/p", "saves"},
        {"/var/games/q", nullptr, nullptr, "/var/games/q"},
        {"./xdg", nullptr, "/home/p", "./xdg"},
        {"xdg", "/data/p", "/home/p", "/data/p/quarnel"},
        {"xdg", nullptr, "/home/p", "/home/p/.local/share/quarnel"},
        {"xdg", "", "/home/p", "/home/p/.local/share/quarnel"},
        // Relative values are not to be used.
        {"xdg", "data", "/home/p", "/home/p/.local/share/quarnel"},
        {"xdg", "/data/p", nullptr, "/data/p/quarnel"},
        {"xdg", nullptr, nullptr, nullptr},
        {"xdg", "data", "home", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.given << " XDG_DATA_HOME=" << (c.xdgDataHome ? c.xdgDataHome : "(unset)")
                     << " HOME=" << (c.home ? c.home : "(unset)"));
        // Both environment values are passed as arguments, so each case sets XDG_DATA_HOME and
        // HOME without changing the process environment; null stands for an unset variable.
        const auto path = DataDirectoryPath(c.given, c.xdgDataHome, c.home);
        if (c.path) {
            ASSERT_TRUE(path) << path.error();
            // Compared as paths: Windows joins them with its own separator.
            EXPECT_EQ(*path, std::filesystem::path(c.path));
        } else {
            ASSERT_FALSE(path);
            // A refusal's message must mention HOME, the variable the fallback needs.
            EXPECT_NE(path.error().find("HOME"), std::string::npos) << path.error();
        }
    }
}

}  // namespace
}  // namespace quarnel
