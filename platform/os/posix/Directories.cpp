/*
 * Carries out the directory calls on POSIX with mkdir, chdir, the environment and the password
 * database. The settings place follows XDG, falling back on the home directory. No system data
 * home is offered here.
 */
#include "platform/os/Directories.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/os/posix/Descriptor.h"

namespace quarnel {

Expected<void, SystemError> MakeDirectory(const std::filesystem::path& dir) {
    // EEXIST counts as success even when the name is a plain file; entering it later says what is
    // wrong.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return Unexpected(LastError());
    return {};
}

Expected<void, SystemError> EnterDirectory(const std::filesystem::path& dir) {
    if (::chdir(dir.c_str()) != 0) return Unexpected(LastError());
    return {};
}

std::optional<std::string> HomeDirectory() {
    const char* home = std::getenv("HOME");
    // An empty HOME counts as unset. If getpwuid finds no entry, home stays null.
    if (!home || !*home)
        if (const passwd* user = ::getpwuid(::getuid())) home = user->pw_dir;
    if (!home) return std::nullopt;
    return std::string(home);
}

std::optional<std::filesystem::path> SettingsDirectory() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') return std::filesystem::path(config);
    const auto home = HomeDirectory();
    // An empty or relative home gives no settings place rather than one relative to the current
    // directory.
    if (!home || home->empty() || (*home)[0] != '/') return std::nullopt;
    return std::filesystem::path(*home) / ".config";
}

std::optional<std::filesystem::path> SystemDataHome() {
    return std::nullopt;
}

std::string_view SettingsFileHelp() {
    return "$XDG_CONFIG_HOME/quarnel/quarnel.toml (~/.config/quarnel/quarnel.toml)";
}

}  // namespace quarnel
