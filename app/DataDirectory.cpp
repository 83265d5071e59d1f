#include "app/DataDirectory.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace quarnel {
namespace {

namespace fs = std::filesystem;

bool IsAbsolute(const char* path) {
    return path && path[0] == '/';
}

std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

}  // namespace

std::optional<fs::path> DataDirectoryPath(std::string_view given, const char* xdgDataHome,
                                          const char* home, std::string& error) {
    if (given != XdgDataDirectoryWord) return fs::path(given);
    // A relative XDG_DATA_HOME is to be ignored: it would mean a different place in every
    // directory the game is started from.
    if (IsAbsolute(xdgDataHome)) return fs::path(xdgDataHome) / "quarnel";
    if (IsAbsolute(home)) return fs::path(home) / ".local/share/quarnel";
    error = "'--data-dir xdg' needs XDG_DATA_HOME or HOME set to an absolute path";
    return std::nullopt;
}

bool MakeAndEnterDirectory(const fs::path& dir, std::string& error) {
    // Each missing part is made in turn, private to the player as XDG asks; parts that exist
    // are left as they are.
    fs::path made;
    for (const fs::path& part : dir) {
        made /= part;
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) {
            error = "cannot make the data directory " + Quoted(made) + ": " + std::strerror(errno);
            return false;
        }
    }
    if (::chdir(dir.c_str()) != 0) {
        error = "cannot enter the data directory " + Quoted(dir) + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool EnterDataDirectory(std::string_view given, std::string& error) {
    const char* home = std::getenv("HOME");
    if (!home || !*home)
        if (const passwd* user = ::getpwuid(::getuid())) home = user->pw_dir;
    const auto dir = DataDirectoryPath(given, std::getenv("XDG_DATA_HOME"), home, error);
    return dir && MakeAndEnterDirectory(*dir, error);
}

}  // namespace quarnel
