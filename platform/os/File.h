#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "base/Expected.h"
#include "platform/os/SystemError.h"

namespace quarnel {

// What a name in the file system stands for.
enum class FileKind { Regular, Directory, NamedPipe, Device, Socket, SymbolicLink, Other };

struct FileInfo {
    FileKind kind = FileKind::Other;
    uint64_t size = 0;  // bytes; only a plain file's says anything
};

// An open file, closed when its handle goes. The process's standard input and output can be
// had as handles too; those are borrowed and never closed.
class FileHandle {
  public:
    FileHandle() = default;  // none open
    FileHandle(FileHandle&& other) noexcept;
    FileHandle& operator=(FileHandle&& other) noexcept;
    ~FileHandle();

    // For reading front to back. The open never waits: a named pipe without a writer, or a
    // device, opens at once so that Info can say what it is before anything is read.
    static Expected<FileHandle, SystemError> OpenToRead(const std::filesystem::path& path);
    // For writing, made anew or emptied; a new file gets the usual mode (0666 less the umask).
    static Expected<FileHandle, SystemError> Create(const std::filesystem::path& path);
    static FileHandle StandardInput();
    static FileHandle StandardOutput();

    bool IsOpen() const { return native_ != None; }

    Expected<FileInfo, SystemError> Info() const;
    // Up to into.size() bytes; none at the end of the file.
    Expected<std::size_t, SystemError> Read(std::span<std::byte> into);
    // Every byte or an error, however many writes it takes: at the current place, or at
    // `offset` from the start without moving it.
    Expected<void, SystemError> WriteAll(std::string_view bytes);
    Expected<void, SystemError> WriteAllAt(std::string_view bytes, uint64_t offset);
    Expected<void, SystemError> Truncate(uint64_t size);
    // Returns once what was written is on the disk.
    Expected<void, SystemError> Sync();
    // Closes now so that the caller sees the error; the handle is gone either way.
    Expected<void, SystemError> Close();

  private:
    friend struct FileHandleAccess;  // the system's side makes and uses handles of its own
    static constexpr std::intptr_t None = -1;  // neither a descriptor nor a Windows handle

    FileHandle(std::intptr_t native, bool owned) : native_(native), owned_(owned) {}

    std::intptr_t native_ = None;
    bool owned_ = false;
};

// What `path` names; a symbolic link is not followed.
Expected<FileKind, SystemError> PathKind(const std::filesystem::path& path);

Expected<void, SystemError> RemoveFile(const std::filesystem::path& path);

}  // namespace quarnel
