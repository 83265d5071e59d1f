#include "platform/os/FileReplace.h"

#include <cerrno>
#include <chrono>
#include <new>
#include <thread>
#include <utility>

#include "platform/os/File.h"
#include "platform/os/windows/Native.h"

namespace quarnel {
namespace {

namespace fs = std::filesystem;

using Failure = tl::unexpected<ReplaceError>;

Failure BySystem(SystemError error) {
    return Failure({false, error});
}
Failure ByLastError() {
    return BySystem(LastError());
}
Failure NotPlainFile() {
    return Failure({true, {}});
}

// A file that exists must be a plain one the user may write, as a plain rewrite would require:
// a read-only one is refused, and so is one another program holds without letting others
// write, or delete, which the rename over it needs. What the file had for attributes is kept.
Expected<DWORD, ReplaceError> CheckTarget(const fs::path& target) {
    if (IsDeviceName(target)) return NotPlainFile();
    auto file = OpenNative(target, GENERIC_WRITE | DELETE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL);
    if (!file) {
        if (file.error().number == ENOENT) return DWORD{FILE_ATTRIBUTE_NORMAL};
        return BySystem(file.error());
    }
    const HANDLE handle = FileHandleAccess::Handle(*file);
    if (::GetFileType(handle) != FILE_TYPE_DISK) return NotPlainFile();
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(handle, &info)) return ByLastError();
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return NotPlainFile();
    // The player's own mark against changes, which an administrator's write would pass over.
    if (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) return BySystem({EACCES});
    constexpr DWORD Kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                           FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    const DWORD kept = info.dwFileAttributes & Kept;
    return kept ? kept : DWORD{FILE_ATTRIBUTE_NORMAL};
}

// Opens the side file for this replace alone: no other program may open it meanwhile, which
// keeps two games closing at once from writing into the same side file. One left by a killed
// replace is taken over.
Expected<FileHandle, ReplaceError> OpenSideFile(const fs::path& side) {
    bool clearedStale = false;
    for (int attempt = 0; attempt < 200; ++attempt) {
        auto file = OpenNative(side, GENERIC_WRITE, 0, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL);
        if (file) return std::move(*file);
        const DWORD code = ::GetLastError();
        if (code == ERROR_SHARING_VIOLATION) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        // A leftover made read-only (say) is in the way.
        if (code == ERROR_ACCESS_DENIED && !clearedStale) {
            clearedStale = true;
            ::SetFileAttributesW(side.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (::DeleteFileW(side.c_str())) continue;
        }
        return BySystem(FromWindowsError(code));
    }
    return BySystem(FromWindowsError(ERROR_SHARING_VIOLATION));
}

Expected<void, ReplaceError> Replace(const fs::path& target, std::string_view content,
                                     ReplaceStepHook hook) {
    const auto attributes = CheckTarget(target);
    if (!attributes) return Failure(attributes.error());
    const fs::path sideName = ReplaceSideFile(target);
    auto opened = OpenSideFile(sideName);
    if (!opened) return Failure(opened.error());
    FileHandle side = std::move(*opened);

    Expected<void, SystemError> done = side.Truncate(0);
    if (done) done = side.WriteAll(content);
    if (done && hook) hook(ReplaceStep::Written);
    if (done) done = side.Sync();
    if (done && hook) hook(ReplaceStep::Synced);
    // The side file must be closed before it can take the file's name.
    if (const auto closed = side.Close(); done && !closed) done = closed;
    if (done && !::SetFileAttributesW(sideName.c_str(), *attributes))
        done = Unexpected(LastError());
    // A rename within the folder: the name is the old file or the new one, never a part.
    if (done && !::MoveFileExW(sideName.c_str(), target.c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        done = Unexpected(LastError());
    if (!done) {
        // Nothing half-written may stay behind, and the old file is untouched.
        (void)RemoveFile(sideName);
        return BySystem(done.error());
    }
    if (hook) hook(ReplaceStep::Renamed);
    return {};
}

}  // namespace

Expected<void, ReplaceError> ReplaceFileContents(const fs::path& file, std::string_view content,
                                                 ReplaceStepHook hook) noexcept {
    try {
        return Replace(file, content, hook);
    } catch (const std::bad_alloc&) {
        return BySystem({ENOMEM});
    }
}

}  // namespace quarnel
