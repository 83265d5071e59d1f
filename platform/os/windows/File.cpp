#include "platform/os/File.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "platform/os/windows/Native.h"

namespace quarnel {
namespace {

constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr std::size_t MaxChunk = 1u << 30;  // ReadFile and WriteFile count in 32 bits

HANDLE HandleOf(const FileHandle& file) {
    return FileHandleAccess::Handle(file);
}

Expected<int64_t, SystemError> Position(HANDLE handle) {
    LARGE_INTEGER at{};
    if (!::SetFilePointerEx(handle, LARGE_INTEGER{}, &at, FILE_CURRENT))
        return Unexpected(LastError());
    return at.QuadPart;
}

bool MoveTo(HANDLE handle, int64_t offset) {
    LARGE_INTEGER to{};
    to.QuadPart = offset;
    return ::SetFilePointerEx(handle, to, nullptr, FILE_BEGIN) != 0;
}

}  // namespace

Expected<FileHandle, SystemError> FileHandle::OpenToRead(const std::filesystem::path& path) {
    // A device is refused by what it is, without opening it: a serial port would be taken from
    // whatever uses it. The null device stands in, so that Info says what it is.
    const std::filesystem::path opened =
        IsDeviceName(path) ? std::filesystem::path(L"\\\\.\\NUL") : path;
    // Backup semantics let a directory open too, so that Info can name it.
    return OpenNative(opened, GENERIC_READ, ShareAll, OPEN_EXISTING,
                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_SEQUENTIAL_SCAN);
}

Expected<FileHandle, SystemError> FileHandle::Create(const std::filesystem::path& path) {
    // Others may read it as it grows (the tick log is followed while the game runs).
    return OpenNative(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, CREATE_ALWAYS,
                      FILE_ATTRIBUTE_NORMAL);
}

FileHandle FileHandle::StandardInput() {
    return FileHandleAccess::Borrow(::GetStdHandle(STD_INPUT_HANDLE));
}

FileHandle FileHandle::StandardOutput() {
    return FileHandleAccess::Borrow(::GetStdHandle(STD_OUTPUT_HANDLE));
}

Expected<FileInfo, SystemError> FileHandle::Info() const {
    const HANDLE handle = HandleOf(*this);
    ::SetLastError(NO_ERROR);
    switch (::GetFileType(handle)) {
        case FILE_TYPE_CHAR:
            return FileInfo{FileKind::Device, 0};
        case FILE_TYPE_PIPE:
            return FileInfo{FileKind::NamedPipe, 0};
        case FILE_TYPE_DISK:
            break;
        default:
            if (::GetLastError() != NO_ERROR) return Unexpected(LastError());
            return FileInfo{FileKind::Other, 0};
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(handle, &info)) {
        // Some handles a program is given (wine's for a redirected standard input) answer only
        // for their size; a directory is no such handle.
        LARGE_INTEGER size{};
        if (!::GetFileSizeEx(handle, &size)) return Unexpected(LastError());
        return FileInfo{FileKind::Regular, static_cast<uint64_t>(size.QuadPart)};
    }
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return FileInfo{FileKind::Directory, 0};
    const uint64_t size = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    return FileInfo{FileKind::Regular, size};
}

Expected<std::size_t, SystemError> FileHandle::Read(std::span<std::byte> into) {
    DWORD got = 0;
    const DWORD want = static_cast<DWORD>(std::min(into.size(), MaxChunk));
    if (!::ReadFile(HandleOf(*this), into.data(), want, &got, nullptr)) {
        // The writer of a pipe has gone: that is its end.
        if (::GetLastError() == ERROR_BROKEN_PIPE || ::GetLastError() == ERROR_HANDLE_EOF) return 0;
        return Unexpected(LastError());
    }
    return static_cast<std::size_t>(got);
}

Expected<void, SystemError> FileHandle::WriteAll(std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD wrote = 0;
        const DWORD want = static_cast<DWORD>(std::min(bytes.size(), MaxChunk));
        if (!::WriteFile(HandleOf(*this), bytes.data(), want, &wrote, nullptr))
            return Unexpected(LastError());
        // A write that takes nothing would be tried for ever.
        if (wrote == 0) return Unexpected(SystemError{EIO});
        bytes.remove_prefix(wrote);
    }
    return {};
}

Expected<void, SystemError> FileHandle::WriteAllAt(std::string_view bytes, uint64_t offset) {
    // A write at an offset moves the file pointer here; it is put back as pwrite leaves it.
    const HANDLE handle = HandleOf(*this);
    const auto was = Position(handle);
    if (!was) return Unexpected(was.error());
    while (!bytes.empty()) {
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        DWORD wrote = 0;
        const DWORD want = static_cast<DWORD>(std::min(bytes.size(), MaxChunk));
        if (!::WriteFile(handle, bytes.data(), want, &wrote, &at)) return Unexpected(LastError());
        if (wrote == 0) return Unexpected(SystemError{EIO});
        bytes.remove_prefix(wrote);
        offset += wrote;
    }
    if (!MoveTo(handle, *was)) return Unexpected(LastError());
    return {};
}

Expected<void, SystemError> FileHandle::Truncate(uint64_t size) {
    const HANDLE handle = HandleOf(*this);
    const auto was = Position(handle);
    if (!was) return Unexpected(was.error());
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
    if (!::SetFileInformationByHandle(handle, FileEndOfFileInfo, &end, sizeof end))
        return Unexpected(LastError());
    if (!MoveTo(handle, *was)) return Unexpected(LastError());
    return {};
}

Expected<void, SystemError> FileHandle::Sync() {
    if (!::FlushFileBuffers(HandleOf(*this))) return Unexpected(LastError());
    return {};
}

Expected<void, SystemError> FileHandle::Close() {
    const HANDLE handle = reinterpret_cast<HANDLE>(std::exchange(native_, None));
    if (!std::exchange(owned_, false) || handle == INVALID_HANDLE_VALUE || !handle) return {};
    if (!::CloseHandle(handle)) return Unexpected(LastError());
    return {};
}

Expected<FileKind, SystemError> PathKind(const std::filesystem::path& path) {
    if (IsDeviceName(path)) return FileKind::Device;
    WIN32_FILE_ATTRIBUTE_DATA info{};
    if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &info))
        return Unexpected(LastError());
    if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) return FileKind::SymbolicLink;
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return FileKind::Directory;
    return FileKind::Regular;
}

Expected<void, SystemError> RemoveFile(const std::filesystem::path& path) {
    if (!::DeleteFileW(path.c_str())) return Unexpected(LastError());
    return {};
}

}  // namespace quarnel
