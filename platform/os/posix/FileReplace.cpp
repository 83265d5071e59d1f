#include "platform/os/FileReplace.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/os/File.h"
#include "platform/os/posix/Descriptor.h"
#include "platform/os/posix/Umask.h"

namespace quarnel {
namespace {

namespace fs = std::filesystem;

constexpr int MaxLinks = 40;  // as the kernel's own limit on a chain of links

using Failure = tl::unexpected<ReplaceError>;

Failure BySystem(SystemError error) {
    return Failure({false, error});
}
Failure ByErrno(int err) {
    return BySystem({err});
}
Failure NotPlainFile() {
    return Failure({true, {}});
}

// The file a replace must give the content: a symbolic link is followed to what it names, so
// that the link stays a link. A link to nothing names the file the replace creates.
Expected<fs::path, ReplaceError> FollowLinks(fs::path file) {
    for (int links = 0; links <= MaxLinks; ++links) {
        struct stat info {};
        if (::lstat(file.c_str(), &info) != 0) {
            if (errno == ENOENT) return file;
            return ByErrno(errno);
        }
        if (!S_ISLNK(info.st_mode)) return file;
        std::error_code failed;
        fs::path target = fs::read_symlink(file, failed);
        if (failed) return ByErrno(failed.value());
        file = target.is_absolute() ? target : file.parent_path() / target;
    }
    return ByErrno(ELOOP);
}

// What the replaced file must keep: its mode and owner. A file that exists must be one the
// user may write, as a plain rewrite would require.
struct Keep {
    mode_t mode;
    std::optional<std::pair<uid_t, gid_t>> owner;
};

Expected<Keep, ReplaceError> CheckTarget(const fs::path& target) {
    const auto file = OpenFile(target, O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (!file) {
        if (file.error().number == ENOENT)
            return Keep{static_cast<mode_t>(0666 & ~CurrentUmask()), {}};
        return BySystem(file.error());
    }
    struct stat info {};
    if (::fstat(FileHandleAccess::Descriptor(*file), &info) != 0) return ByErrno(errno);
    if (!S_ISREG(info.st_mode)) return NotPlainFile();
    return Keep{static_cast<mode_t>(info.st_mode & 07777), std::pair{info.st_uid, info.st_gid}};
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Opens the side file for this replace alone. One left by a killed replace is taken over; a
// lock keeps two games closing at once from writing into the same side file.
Expected<FileHandle, ReplaceError> OpenSideFile(const fs::path& side) {
    bool removedStale = false;
    for (int attempt = 0; attempt < 200; ++attempt) {
        auto file = OpenFile(side, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (!file) {
            // A leftover that can no longer be opened (its mode was changed, say) is in the way.
            if (file.error().number == EACCES && !removedStale && RemoveFile(side)) {
                removedStale = true;
                continue;
            }
            return BySystem(file.error());
        }
        const int fd = FileHandleAccess::Descriptor(*file);
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR) return ByErrno(errno);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        // The other game may have renamed it into place meanwhile: then this is not the side
        // file any more.
        struct stat opened {
        }, named{};
        if (::fstat(fd, &opened) != 0) return ByErrno(errno);
        if (::lstat(side.c_str(), &named) == 0 && SameFile(opened, named)) {
            if (!S_ISREG(opened.st_mode)) return NotPlainFile();
            return std::move(*file);
        }
    }
    return ByErrno(EWOULDBLOCK);
}

// The rename is only lasting once the directory that holds the name is on the disk too.
void SyncDirectory(const fs::path& file) {
    const fs::path dir = file.has_parent_path() ? file.parent_path() : ".";
    if (auto opened = OpenFile(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC)) (void)opened->Sync();
}

Expected<void, ReplaceError> Replace(const fs::path& file, std::string_view content,
                                     ReplaceStepHook hook) {
    const auto target = FollowLinks(file);
    if (!target) return Failure(target.error());
    const auto keep = CheckTarget(*target);
    if (!keep) return Failure(keep.error());
    const fs::path sideName = ReplaceSideFile(*target);
    auto opened = OpenSideFile(sideName);
    if (!opened) return Failure(opened.error());
    FileHandle side = std::move(*opened);
    const int fd = FileHandleAccess::Descriptor(side);

    // Only root can give the file back to its owner; anyone else writes it as their own.
    if (keep->owner && ::geteuid() == 0) {
        const auto [uid, gid] = *keep->owner;
        if (::fchown(fd, uid, gid) != 0) return ByErrno(errno);
    }
    Expected<void, SystemError> done = side.Truncate(0);
    if (done && ::fchmod(fd, keep->mode) != 0) done = Unexpected(LastError());
    if (done) done = side.WriteAll(content);
    if (done && hook) hook(ReplaceStep::Written);
    if (done) done = side.Sync();
    if (done && hook) hook(ReplaceStep::Synced);
    if (done && ::rename(sideName.c_str(), target->c_str()) != 0) done = Unexpected(LastError());
    if (!done) {
        // Nothing half-written may stay behind, and the old file is untouched.
        (void)RemoveFile(sideName);
        return BySystem(done.error());
    }
    if (hook) hook(ReplaceStep::Renamed);
    // The lock goes with the close; the file it was on now has the real name.
    if (const auto closed = side.Close(); !closed) return BySystem(closed.error());
    SyncDirectory(*target);
    return {};
}

}  // namespace

Expected<void, ReplaceError> ReplaceFileContents(const fs::path& file, std::string_view content,
                                                 ReplaceStepHook hook) noexcept {
    try {
        return Replace(file, content, hook);
    } catch (const std::bad_alloc&) {
        return ByErrno(ENOMEM);
    }
}

}  // namespace quarnel
