/*
 * Translates Windows error codes into errno values, converts wide text to UTF-8, recognizes
 * reserved device names and opens files through CreateFileW. OpenNative and LastError work as a
 * pair: a failed open is read from GetLastError and mapped by FromWindowsError, so callers compare
 * against errno constants such as ENOENT or EBUSY rather than Windows codes.
 */
#include "platform/os/windows/Native.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cwctype>

namespace quarnel {

// Any code not listed falls back to EIO, so an unmapped failure looks the same to callers as a
// device fault.
SystemError FromWindowsError(DWORD code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
            return {ENOENT};
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
        case ERROR_CANNOT_MAKE:
        case ERROR_PRIVILEGE_NOT_HELD:
            return {EACCES};
        // Another program holds the file open: a failure of its own, named as such.
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_USER_MAPPED_FILE:
            return {EBUSY};
        case ERROR_ALREADY_EXISTS:
        case ERROR_FILE_EXISTS:
            return {EEXIST};
        case ERROR_DIRECTORY:
            return {ENOTDIR};
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
        case ERROR_INVALID_PARAMETER:
            return {EINVAL};
        case ERROR_FILENAME_EXCED_RANGE:
        case ERROR_BUFFER_OVERFLOW:
            return {ENAMETOOLONG};
        case ERROR_TOO_MANY_OPEN_FILES:
            return {EMFILE};
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return {ENOSPC};
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return {ENOMEM};
        case ERROR_BROKEN_PIPE:
        case ERROR_NO_DATA:
            return {EPIPE};
        case ERROR_DIR_NOT_EMPTY:
            return {ENOTEMPTY};
        case ERROR_NOT_READY:
        case ERROR_CRC:
        case ERROR_READ_FAULT:
        case ERROR_WRITE_FAULT:
        case ERROR_GEN_FAILURE:
        case ERROR_IO_DEVICE:
            return {EIO};
        default:
            return {EIO};
    }
}

SystemError LastError() {
    return FromWindowsError(::GetLastError());
}

std::string Utf8FromWide(std::wstring_view text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    // The first call, with no buffer, only measures the UTF-8 length; for example, L"é" is one
    // wide unit but 2 bytes. A failed measure returns 0, and the result is then an empty string.
    const int bytes =
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(std::max(bytes, 0)), '\0');
    if (bytes > 0)
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, out.data(), bytes, nullptr, nullptr);
    return out;
}

bool IsDeviceName(const std::filesystem::path& path) {
    std::wstring name = path.filename().native();
    // The system ignores an extension and trailing blanks and dots: "nul.txt " is NUL too.
    name = name.substr(0, name.find(L'.'));
    while (!name.empty() && (name.back() == L' ' || name.back() == L'.'))
        name.pop_back();
    for (wchar_t& c : name)
        c = static_cast<wchar_t>(std::towupper(c));
    static constexpr std::array<const wchar_t*, 6> Plain{L"CON", L"PRN",    L"AUX",
                                                         L"NUL", L"CONIN$", L"CONOUT$"};
    if (std::find(Plain.begin(), Plain.end(), name) != Plain.end()) return true;
    // Only a single digit from 1 to 9 counts, so "COM0" and "COM10" are ordinary names.
    return name.size() == 4 && (name.starts_with(L"COM") || name.starts_with(L"LPT")) &&
           name[3] >= L'1' && name[3] <= L'9';
}

Expected<FileHandle, SystemError> OpenNative(const std::filesystem::path& path, DWORD access,
                                             DWORD share, DWORD disposition, DWORD flags) {
    const HANDLE handle =
        ::CreateFileW(path.c_str(), access, share, nullptr, disposition, flags, nullptr);
    // CreateFileW marks failure with INVALID_HANDLE_VALUE, not with a null handle.
    if (handle == INVALID_HANDLE_VALUE) return Unexpected(LastError());
    // The handle is owned, so Close on the FileHandle will close it.
    return FileHandleAccess::Own(handle);
}

}  // namespace quarnel
