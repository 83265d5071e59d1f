#include "platform/os/Directories.h"

#include <shlobj.h>

#include "platform/os/windows/Native.h"

namespace quarnel {

Expected<void, SystemError> MakeDirectory(const std::filesystem::path& dir) {
    // A drive's root ("C:\") cannot be made and is there.
    if (dir.has_root_path() && dir == dir.root_path()) return {};
    if (!::CreateDirectoryW(dir.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS)
        return Unexpected(LastError());
    return {};
}

Expected<void, SystemError> EnterDirectory(const std::filesystem::path& dir) {
    if (!::SetCurrentDirectoryW(dir.c_str())) return Unexpected(LastError());
    return {};
}

std::optional<std::string> HomeDirectory() {
    if (const wchar_t* home = ::_wgetenv(L"USERPROFILE"); home && *home) return Utf8FromWide(home);
    return std::nullopt;
}

std::optional<std::filesystem::path> SystemDataHome() {
    PWSTR found = nullptr;
    std::optional<std::filesystem::path> home;
    if (::SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_CREATE, nullptr, &found) == S_OK)
        home = std::filesystem::path(found) / L"Quarnel";
    ::CoTaskMemFree(found);
    return home;
}

}  // namespace quarnel
