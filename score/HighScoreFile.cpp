#include "score/HighScoreFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>

namespace quarnel {

namespace {

constexpr unsigned char EndOfFileMark = 26;  // Ctrl-Z: old editors ended text files with it
constexpr unsigned char BlankLimit = 32;     // bytes up to this code separate items
constexpr std::size_t MaxItemLength = 32;
constexpr int MaxLinks = 40;  // as the kernel's own limit on a chain of links

using Failure = tl::unexpected<HighScoreFailure>;

Failure FromErrno(int err) {
    return Failure(HighScoreFailureFromErrno(err));
}
Failure Because(HighScoreError error) {
    return Failure({error, 0});
}

bool IsBlank(unsigned char byte) {
    return byte <= BlankLimit;
}

// Closes the descriptor on every way out of a function.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) {
            Reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    ~FileDescriptor() { Reset(); }
    int get() const { return fd_; }
    // Closes now so that the caller sees the error; the descriptor is gone either way.
    int Close() { return ::close(std::exchange(fd_, -1)); }

  private:
    void Reset() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    int fd_;
};

int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::open(path, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Where the first non-blank byte (or the end mark) is, or `size` when there is none. A file can
// hold gigabytes of blanks before its number, so they are passed over many at a time.
std::size_t FindItemStart(const unsigned char* bytes, std::size_t size) {
    std::size_t i = 0;
#ifdef __SSE2__
    const __m128i blankLimit = _mm_set1_epi8(static_cast<char>(BlankLimit));
    const __m128i endMark = _mm_set1_epi8(static_cast<char>(EndOfFileMark));
    const auto itemBytes = [&](std::size_t at) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
        const __m128i blank = _mm_cmpeq_epi8(_mm_max_epu8(v, blankLimit), blankLimit);
        return _mm_or_si128(_mm_andnot_si128(blank, _mm_set1_epi8(-1)), _mm_cmpeq_epi8(v, endMark));
    };
    for (; i + 64 <= size; i += 64) {
        const __m128i any = _mm_or_si128(_mm_or_si128(itemBytes(i), itemBytes(i + 16)),
                                         _mm_or_si128(itemBytes(i + 32), itemBytes(i + 48)));
        if (_mm_movemask_epi8(any) != 0) break;
    }
#endif
    for (; i < size; ++i)
        if (!IsBlank(bytes[i]) || bytes[i] == EndOfFileMark) return i;
    return size;
}

// Reads a file front to back in large blocks.
class BlockReader {
  public:
    // Blocks of up to 1 MiB; a file known to be smaller gets a buffer of its own size.
    BlockReader(int fd, off_t size)
        : fd_(fd),
          capacity_(std::clamp<std::size_t>(static_cast<std::size_t>(size) + 1, 4096, MaxCapacity)),
          buffer_(new unsigned char[capacity_]) {}

    // The bytes not yet taken, reading more when none are left; empty at the end of the file.
    Expected<std::basic_string_view<unsigned char>, HighScoreFailure> Bytes() {
        if (pos_ == len_) {
            ssize_t n;
            do {
                n = ::read(fd_, buffer_.get(), capacity_);
            } while (n < 0 && errno == EINTR);
            if (n < 0) return FromErrno(errno);
            pos_ = 0;
            len_ = static_cast<std::size_t>(n);
        }
        return std::basic_string_view<unsigned char>(buffer_.get() + pos_, len_ - pos_);
    }
    void Take(std::size_t count) { pos_ += count; }

  private:
    static constexpr std::size_t MaxCapacity = 1 << 20;
    int fd_;
    std::size_t capacity_;
    std::unique_ptr<unsigned char[]> buffer_;
    std::size_t pos_ = 0;
    std::size_t len_ = 0;
};

// A signed decimal, or an unsigned hexadecimal after "$", "x" or "0x" (either case).
std::optional<int32_t> ParseItem(std::string_view item) {
    bool negative = false;
    int base = 10;
    if (item.starts_with('+') || item.starts_with('-')) {
        negative = item.front() == '-';
        item.remove_prefix(1);
    } else if (item.starts_with("0x") || item.starts_with("0X")) {
        base = 16;
        item.remove_prefix(2);
    } else if (item.starts_with('$') || item.starts_with('x') || item.starts_with('X')) {
        base = 16;
        item.remove_prefix(1);
    }
    // from_chars on an unsigned type also turns away a second sign.
    uint32_t magnitude = 0;
    const char* end = item.data() + item.size();
    const auto [stop, status] = std::from_chars(item.data(), end, magnitude, base);
    const uint32_t limit = negative ? 2147483648u : 2147483647u;
    if (item.empty() || status != std::errc{} || stop != end || magnitude > limit) {
        return std::nullopt;
    }
    return negative ? static_cast<int32_t>(-static_cast<int64_t>(magnitude))
                    : static_cast<int32_t>(magnitude);
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// POSIX can only read the umask by setting it; the game touches files from one thread only.
mode_t CurrentUmask() {
#ifdef __EMSCRIPTEN__
    // WebAssembly has no umask: the call answers 0777 whatever was set, which would make the
    // file unreadable. Take the usual one.
    return 022;
#else
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
#endif
}

// The file a save must replace: a symbolic link is followed to what it names, so that the link
// stays a link. A link to nothing names the file the save creates.
Expected<std::filesystem::path, HighScoreFailure> FollowLinks(std::filesystem::path file) {
    for (int links = 0; links <= MaxLinks; ++links) {
        struct stat info {};
        if (::lstat(file.c_str(), &info) != 0) {
            if (errno == ENOENT) return file;
            return FromErrno(errno);
        }
        if (!S_ISLNK(info.st_mode)) return file;
        std::error_code failed;
        std::filesystem::path target = std::filesystem::read_symlink(file, failed);
        if (failed) return FromErrno(failed.value());
        file = target.is_absolute() ? target : file.parent_path() / target;
    }
    return FromErrno(ELOOP);
}

// What the replaced file must keep: its mode and owner. A file that exists must be one the
// player may write, as a plain rewrite would require.
struct Keep {
    mode_t mode;
    std::optional<std::pair<uid_t, gid_t>> owner;
};

Expected<Keep, HighScoreFailure> CheckTarget(const std::filesystem::path& target) {
    FileDescriptor fd(OpenRetrying(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT) return Keep{static_cast<mode_t>(0666 & ~CurrentUmask()), {}};
        return FromErrno(errno);
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return FromErrno(errno);
    if (!S_ISREG(info.st_mode)) return Because(HighScoreError::AccessDenied);
    return Keep{static_cast<mode_t>(info.st_mode & 07777), std::pair{info.st_uid, info.st_gid}};
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Opens the side file for this save alone. One left by a killed save is taken over; a lock
// keeps two games closing at once from writing into the same side file.
Expected<FileDescriptor, HighScoreFailure> OpenSideFile(const std::filesystem::path& side) {
    bool removedStale = false;
    for (int attempt = 0; attempt < 200; ++attempt) {
        FileDescriptor fd(
            OpenRetrying(side.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (fd.get() < 0) {
            const int err = errno;
            // A leftover that can no longer be opened (its mode was changed, say) is in the way.
            if (err == EACCES && !removedStale && ::unlink(side.c_str()) == 0) {
                removedStale = true;
                continue;
            }
            return FromErrno(err);
        }
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR) return FromErrno(errno);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        // The other game may have renamed it into place meanwhile: then this is not the side
        // file any more.
        struct stat opened {
        }, named{};
        if (::fstat(fd.get(), &opened) != 0) return FromErrno(errno);
        if (::lstat(side.c_str(), &named) == 0 && SameFile(opened, named)) {
            if (!S_ISREG(opened.st_mode)) return Because(HighScoreError::AccessDenied);
            return fd;
        }
    }
    return FromErrno(EWOULDBLOCK);
}

// The rename is only lasting once the directory that holds the name is on the disk too.
void SyncDirectory(const std::filesystem::path& file) {
    const std::filesystem::path dir = file.has_parent_path() ? file.parent_path() : ".";
    FileDescriptor fd(OpenRetrying(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0) ::fsync(fd.get());
}

Expected<void, HighScoreFailure> ReplaceFile(const std::filesystem::path& file,
                                             std::string_view content, SaveStepHook hook) {
    const auto target = FollowLinks(file);
    if (!target) return Failure(target.error());
    const auto keep = CheckTarget(*target);
    if (!keep) return Failure(keep.error());
    const std::filesystem::path side = HighScoreSideFile(*target);
    auto opened = OpenSideFile(side);
    if (!opened) return Failure(opened.error());
    FileDescriptor fd = std::move(*opened);

    // Only root can give the file back to its owner; anyone else writes it as their own.
    if (keep->owner && ::geteuid() == 0) {
        const auto [uid, gid] = *keep->owner;
        if (::fchown(fd.get(), uid, gid) != 0) return FromErrno(errno);
    }
    int err = 0;
    if (::ftruncate(fd.get(), 0) != 0 || ::fchmod(fd.get(), keep->mode) != 0 ||
        !WriteAll(fd.get(), content))
        err = errno;
    if (err == 0 && hook) hook(SaveStep::Written);
    if (err == 0 && ::fsync(fd.get()) != 0) err = errno;
    if (err == 0 && hook) hook(SaveStep::Synced);
    if (err == 0 && ::rename(side.c_str(), target->c_str()) != 0) err = errno;
    if (err != 0) {
        // Nothing half-written may stay behind, and the old file is untouched.
        ::unlink(side.c_str());
        return FromErrno(err);
    }
    if (hook) hook(SaveStep::Renamed);
    // The lock goes with the close; the file it was on now has the real name.
    if (fd.Close() != 0) return FromErrno(errno);
    SyncDirectory(*target);
    return {};
}

}  // namespace

Expected<int32_t, HighScoreFailure> LoadHighScore(const std::filesystem::path& file) noexcept {
    // Non-blocking, so that a pipe of that name cannot hold up the start.
    FileDescriptor fd(OpenRetrying(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) return FromErrno(errno);

    // A directory, a pipe or a device opens fine for reading here, but none is a score file,
    // and a device such as /dev/zero would never let the reading end.
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return FromErrno(errno);
    if (!S_ISREG(info.st_mode)) return Because(HighScoreError::AccessDenied);
    ::posix_fadvise(fd.get(), 0, 0, POSIX_FADV_SEQUENTIAL);

    try {
        BlockReader in(fd.get(), info.st_size);
        for (;;) {
            const auto bytes = in.Bytes();
            if (!bytes) return Failure(bytes.error());
            if (bytes->empty()) return 0;
            const std::size_t start = FindItemStart(bytes->data(), bytes->size());
            in.Take(start);
            if (start < bytes->size()) break;
        }
        std::array<char, MaxItemLength> item{};
        std::size_t length = 0;
        for (bool first = true;; first = false) {
            const auto bytes = in.Bytes();
            if (!bytes) return Failure(bytes.error());
            if (bytes->empty()) break;
            const unsigned char byte = bytes->front();
            if (first && byte == EndOfFileMark) return 0;
            if (IsBlank(byte)) break;
            if (length == item.size()) return Because(HighScoreError::NotNumeric);
            item[length++] = static_cast<char>(byte);
            in.Take(1);
        }
        const std::optional<int32_t> value = ParseItem({item.data(), length});
        if (!value) return Because(HighScoreError::NotNumeric);
        return *value;
    } catch (const std::bad_alloc&) {
        return FromErrno(ENOMEM);
    }
}

Expected<void, HighScoreFailure> SaveHighScore(const std::filesystem::path& file, int32_t value,
                                               SaveStepHook hook) noexcept {
    std::array<char, 16> text{};  // "-2147483648\r\n" at most
    char* end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
    *end++ = '\r';
    *end++ = '\n';
    try {
        return ReplaceFile(file, {text.data(), static_cast<std::size_t>(end - text.data())}, hook);
    } catch (const std::bad_alloc&) {
        return FromErrno(ENOMEM);
    }
}

std::filesystem::path HighScoreSideFile(const std::filesystem::path& target) {
    std::filesystem::path side = target;
    side += ".tmp";
    return side;
}

HighScoreFailure HighScoreFailureFromErrno(int err) noexcept {
    switch (err) {
        case ENOENT:
            return {HighScoreError::NotFound, err};
        case ENOTDIR:
        case ENAMETOOLONG:
        case EINVAL:
        case ELOOP:
            return {HighScoreError::BadFileName, err};
        case EMFILE:
        case ENFILE:
            return {HighScoreError::TooManyOpenFiles, err};
        case EACCES:
        case EPERM:
        case EISDIR:
        case EROFS:
        case ETXTBSY:
            return {HighScoreError::AccessDenied, err};
        case ENOSPC:
        case EDQUOT:
            return {HighScoreError::DiskFull, err};
        case EIO:
            return {HighScoreError::ReadError, err};
        default:
            return {HighScoreError::Other, err};
    }
}

}  // namespace quarnel
