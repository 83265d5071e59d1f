#pragma once

#include <sys/types.h>

#include <filesystem>

#include "base/Expected.h"
#include "platform/os/File.h"
#include "platform/os/SystemError.h"

namespace quarnel {

// A FileHandle is a descriptor here.
struct FileHandleAccess {
    static FileHandle Own(int fd) { return FileHandle(fd, true); }
    static FileHandle Borrow(int fd) { return FileHandle(fd, false); }
    static int Descriptor(const FileHandle& file) { return static_cast<int>(file.native_); }
};

// errno, as the module reports it.
SystemError LastError();

Expected<FileHandle, SystemError> OpenFile(const std::filesystem::path& path, int flags,
                                           mode_t mode = 0);

FileKind KindOfMode(mode_t mode);

}  // namespace quarnel
