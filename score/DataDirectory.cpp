#include "score/DataDirectory.h"

#include <cstdlib>
#include <optional>

#include "base/DisplayPath.h"
#include "base/Utf8Path.h"
#include "platform/os/Directories.h"

namespace quarnel {
namespace {

namespace fs = std::filesystem;

bool IsAbsolute(const char* path) {
    return path && path[0] == '/';
}

}  // namespace

Expected<fs::path, std::string> DataDirectoryPath(std::string_view given, const char* xdgDataHome,
                                                  const char* home) {
    if (given != XdgDataDirectoryWord) return PathFromUtf8(given);
    // A relative XDG_DATA_HOME is to be ignored: it would mean a different place in every
    // directory the game is started from.
    if (IsAbsolute(xdgDataHome)) return fs::path(xdgDataHome) / "quarnel";
    if (IsAbsolute(home)) return fs::path(home) / ".local/share/quarnel";
    return Unexpected(
        std::string("'--data-dir xdg' needs XDG_DATA_HOME or HOME set to an absolute path"));
}

Expected<void, std::string> MakeAndEnterDirectory(const fs::path& dir) {
    // Each missing part is made private to the player, as XDG asks.
    if (const auto made = MakeDirectories(dir); !made) {
        return Unexpected("cannot make the data directory " +
                          QuotedPath(Utf8FromPath(made.error().part)) + ": " +
                          made.error().system.Message());
    }
    if (const auto entered = EnterDirectory(dir); !entered)
        return Unexpected("cannot enter the data directory " + QuotedPath(Utf8FromPath(dir)) +
                          ": " + entered.error().Message());
    return {};
}

Expected<void, std::string> EnterDataDirectory(std::string_view given) {
    // A system with a folder of its own for programs' data has the game's there.
    if (given == XdgDataDirectoryWord)
        if (const auto systemHome = SystemDataHome()) return MakeAndEnterDirectory(*systemHome);
    const std::optional<std::string> home = HomeDirectory();
    const auto dir =
        DataDirectoryPath(given, std::getenv("XDG_DATA_HOME"), home ? home->c_str() : nullptr);
    if (!dir) return Unexpected(dir.error());
    return MakeAndEnterDirectory(*dir);
}

}  // namespace quarnel
