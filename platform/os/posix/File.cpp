/*
 * Carries out FileHandle and the path calls with POSIX descriptors. Opens go through OpenFile,
 * which wraps the descriptor as owned. Opens, reads and writes are retried when a signal
 * interrupts them. The write loops go on from where a short write stopped. Close takes the
 * descriptor out of the handle once and closes only an owned one, so standard input and output
 * outlive their handles.
 */
#include "platform/os/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/os/posix/Descriptor.h"

namespace quarnel {

SystemError LastError() {
    return {errno};
}

Expected<FileHandle, SystemError> OpenFile(const std::filesystem::path& path, int flags,
                                           mode_t mode) {
    // A signal arriving during open makes it fail with EINTR; that is retried, and any other
    // failure is returned.
    int fd;
    do {
        fd = ::open(path.c_str(), flags, mode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return Unexpected(LastError());
    return FileHandleAccess::Own(fd);
}

FileKind KindOfMode(mode_t mode) {
    if (S_ISREG(mode)) return FileKind::Regular;
    if (S_ISDIR(mode)) return FileKind::Directory;
    if (S_ISFIFO(mode)) return FileKind::NamedPipe;
    if (S_ISCHR(mode) || S_ISBLK(mode)) return FileKind::Device;
    if (S_ISSOCK(mode)) return FileKind::Socket;
    if (S_ISLNK(mode)) return FileKind::SymbolicLink;
    return FileKind::Other;
}

Expected<FileHandle, SystemError> FileHandle::OpenToRead(const std::filesystem::path& path) {
    // O_NONBLOCK lets a named pipe without a writer open at once so that Info can name its kind.
    // O_CLOEXEC keeps the descriptor from programs this one starts. The read-ahead hint's result
    // is ignored.
    auto file = OpenFile(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file) ::posix_fadvise(FileHandleAccess::Descriptor(*file), 0, 0, POSIX_FADV_SEQUENTIAL);
    return file;
}

Expected<FileHandle, SystemError> FileHandle::Create(const std::filesystem::path& path) {
    // On a new file the 0666 mode is reduced by the umask. An existing file keeps its mode and is
    // emptied.
    return OpenFile(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
}

FileHandle FileHandle::StandardInput() {
    // Borrowed, so closing this handle leaves descriptor 0 open for the process.
    return FileHandle(STDIN_FILENO, false);
}

FileHandle FileHandle::StandardOutput() {
    return FileHandle(STDOUT_FILENO, false);
}

Expected<FileInfo, SystemError> FileHandle::Info() const {
    struct stat info {};
    if (::fstat(static_cast<int>(native_), &info) != 0) return Unexpected(LastError());
    // st_size is filled for every kind, but only a plain file's says anything.
    return FileInfo{KindOfMode(info.st_mode), static_cast<uint64_t>(info.st_size)};
}

Expected<std::size_t, SystemError> FileHandle::Read(std::span<std::byte> into) {
    ssize_t n;
    do {
        // Retried on EINTR as open is. A return of 0 means the end of the file.
        n = ::read(static_cast<int>(native_), into.data(), into.size());
    } while (n < 0 && errno == EINTR);
    if (n < 0) return Unexpected(LastError());
    return static_cast<std::size_t>(n);
}

Expected<void, SystemError> FileHandle::WriteAll(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(static_cast<int>(native_), bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        // A write that takes nothing would be tried for ever.
        if (n <= 0) return Unexpected(n < 0 ? LastError() : SystemError{EIO});
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

Expected<void, SystemError> FileHandle::WriteAllAt(std::string_view bytes, uint64_t offset) {
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(static_cast<int>(native_), bytes.data(), bytes.size(),
                                   static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return Unexpected(n < 0 ? LastError() : SystemError{EIO});
        bytes.remove_prefix(static_cast<std::size_t>(n));
        // pwrite does not move the file position, so the offset is moved here. For 10 bytes at 100
        // with 6 taken, the next try writes 4 at 106.
        offset += static_cast<uint64_t>(n);
    }
    return {};
}

Expected<void, SystemError> FileHandle::Truncate(uint64_t size) {
    if (::ftruncate(static_cast<int>(native_), static_cast<off_t>(size)) != 0)
        return Unexpected(LastError());
    return {};
}

Expected<void, SystemError> FileHandle::Sync() {
    if (::fsync(static_cast<int>(native_)) != 0) return Unexpected(LastError());
    return {};
}

Expected<void, SystemError> FileHandle::Close() {
    // The handle is emptied before closing, so a second Close, or the destructor after one, does
    // nothing. A failed close still leaves the handle empty.
    const int fd = static_cast<int>(std::exchange(native_, None));
    if (!std::exchange(owned_, false) || fd < 0) return {};
    if (::close(fd) != 0) return Unexpected(LastError());
    return {};
}

Expected<FileKind, SystemError> PathKind(const std::filesystem::path& path) {
    struct stat info {};
    // lstat, so a symbolic link gives SymbolicLink rather than the kind of what it points at.
    if (::lstat(path.c_str(), &info) != 0) return Unexpected(LastError());
    return KindOfMode(info.st_mode);
}

Expected<void, SystemError> RemoveFile(const std::filesystem::path& path) {
    // unlink removes only a name that is not a directory; a directory fails with the system's
    // error.
    if (::unlink(path.c_str()) != 0) return Unexpected(LastError());
    return {};
}

}  // namespace quarnel
