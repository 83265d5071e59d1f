/*
 * Creates and enters directories and finds the user's home and roaming application-data folders on
 * Windows, reporting failures through the errno mapping of LastError. SettingsDirectory returns
 * the roaming folder itself, while SystemDataHome appends Quarnel to it, so both rest on one
 * known-folder lookup.
 */
#include "platform/os/Directories.h"

#include <shlobj.h>

#include "platform/os/windows/Native.h"

namespace quarnel {

Expected<void, SystemError> MakeDirectory(const std::filesystem::path& dir) {
    // A drive's root ("C:\") cannot be made and is there.
    if (dir.has_root_path() && dir == dir.root_path()) return {};
    // A name that is already there counts as made, so calling this twice succeeds.
    if (!::CreateDirectoryW(dir.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS)
        return Unexpected(LastError());
    return {};
}

Expected<void, SystemError> EnterDirectory(const std::filesystem::path& dir) {
    if (!::SetCurrentDirectoryW(dir.c_str())) return Unexpected(LastError());
    return {};
}

std::optional<std::string> HomeDirectory() {
    // An empty USERPROFILE is treated as unset.
    if (const wchar_t* home = ::_wgetenv(L"USERPROFILE"); home && *home) return Utf8FromWide(home);
    return std::nullopt;
}

namespace {

std::optional<std::filesystem::path> RoamingAppData() {
    PWSTR found = nullptr;
    std::optional<std::filesystem::path> folder;
    // KF_FLAG_CREATE makes the folder if it is missing; the buffer is freed whether or not the
    // lookup succeeded, after the path has copied it.
    if (::SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_CREATE, nullptr, &found) == S_OK)
        folder = std::filesystem::path(found);
    ::CoTaskMemFree(found);
    return folder;
}

}  // namespace

// The settings then sit beside the score, in %APPDATA%\Quarnel (names are not case-sensitive).
std::optional<std::filesystem::path> SettingsDirectory() {
    return RoamingAppData();
}

std::optional<std::filesystem::path> SystemDataHome() {
    auto folder = RoamingAppData();
    if (folder) *folder /= L"Quarnel";
    return folder;
}

std::string_view SettingsFileHelp() {
    return "%APPDATA%\\Quarnel\\quarnel.toml";
}

}  // namespace quarnel
