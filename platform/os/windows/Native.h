#pragma once

#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/Expected.h"
#include "platform/os/File.h"
#include "platform/os/SystemError.h"

namespace quarnel {

// A FileHandle is a Windows HANDLE here.
struct FileHandleAccess {
    static FileHandle Own(HANDLE handle) {
        return FileHandle(reinterpret_cast<std::intptr_t>(handle), true);
    }
    static FileHandle Borrow(HANDLE handle) {
        return FileHandle(reinterpret_cast<std::intptr_t>(handle), false);
    }
    static HANDLE Handle(const FileHandle& file) { return reinterpret_cast<HANDLE>(file.native_); }
};

// A Windows error code as the module reports it: the errno that means the same.
SystemError FromWindowsError(DWORD code);
// GetLastError(), so.
SystemError LastError();

std::string Utf8FromWide(std::wstring_view text);

// A name such as NUL, CON or COM1 (with any extension) names a device in every folder.
bool IsDeviceName(const std::filesystem::path& path);

Expected<FileHandle, SystemError> OpenNative(const std::filesystem::path& path, DWORD access,
                                             DWORD share, DWORD disposition, DWORD flags);

}  // namespace quarnel
