#include "score/DataDirectory.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "base/DisplayPath.h"

namespace quarnel {
namespace {

namespace fs = std::filesystem;

bool IsAbsolute(const char* path) {
    return path && path[0] == '/';
}

// Built by appends: GCC 12 under _FORTIFY_SOURCE (the package's flags) warns falsely of
// overlapping copies in `"'" + ... + "'"`.
std::string Quoted(const fs::path& path) {
    std::string quoted(1, '\'');
    quoted += DisplayPath(path.string());
    quoted += '\'';
    return quoted;
}

}  // namespace

Expected<fs::path, std::string> DataDirectoryPath(std::string_view given, const char* xdgDataHome,
                                                  const char* home) {
    if (given != XdgDataDirectoryWord) return fs::path(given);
    // A relative XDG_DATA_HOME is to be ignored: it would mean a different place in every
    // directory the game is started from.
    if (IsAbsolute(xdgDataHome)) return fs::path(xdgDataHome) / "quarnel";
    if (IsAbsolute(home)) return fs::path(home) / ".local/share/quarnel";
    return Unexpected(
        std::string("'--data-dir xdg' needs XDG_DATA_HOME or HOME set to an absolute path"));
}

Expected<void, std::string> MakeAndEnterDirectory(const fs::path& dir) {
    // Each missing part is made in turn, private to the player as XDG asks; parts that exist
    // are left as they are.
    fs::path made;
    for (const fs::path& part : dir) {
        made /= part;
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) {
            return Unexpected("cannot make the data directory " + Quoted(made) + ": " +
                              std::strerror(errno));
        }
    }
    if (::chdir(dir.c_str()) != 0)
        return Unexpected("cannot enter the data directory " + Quoted(dir) + ": " +
                          std::strerror(errno));
    return {};
}

Expected<void, std::string> EnterDataDirectory(std::string_view given) {
    const char* home = std::getenv("HOME");
    if (!home || !*home)
        if (const passwd* user = ::getpwuid(::getuid())) home = user->pw_dir;
    const auto dir = DataDirectoryPath(given, std::getenv("XDG_DATA_HOME"), home);
    if (!dir) return Unexpected(dir.error());
    return MakeAndEnterDirectory(*dir);
}

}  // namespace quarnel
