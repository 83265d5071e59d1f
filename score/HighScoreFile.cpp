#include "score/HighScoreFile.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstddef>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>

#include "platform/os/File.h"

namespace quarnel {

namespace {

// Kept: "score.atb is read as Ver.1.1 read it" (docs/fidelity.md)
constexpr unsigned char EndOfFileMark = 26;  // Ctrl-Z: old editors ended text files with it
constexpr unsigned char BlankLimit = 32;     // bytes up to this code separate items
constexpr std::size_t MaxItemLength = 32;

using Failure = tl::unexpected<HighScoreFailure>;

Failure FromErrno(int err) {
    return Failure(HighScoreFailureFromErrno(err));
}
Failure FromSystem(SystemError error) {
    return FromErrno(error.number);
}
Failure Because(HighScoreError error) {
    return Failure({error, 0});
}

bool IsBlank(unsigned char byte) {
    return byte <= BlankLimit;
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
    BlockReader(FileHandle& file, uint64_t size)
        : file_(file),
          capacity_(static_cast<std::size_t>(std::clamp<uint64_t>(size + 1, 4096, MaxCapacity))),
          buffer_(new unsigned char[capacity_]) {}

    // The bytes not yet taken, reading more when none are left; empty at the end of the file.
    Expected<std::basic_string_view<unsigned char>, HighScoreFailure> Bytes() {
        if (pos_ == len_) {
            const auto read =
                file_.Read(std::as_writable_bytes(std::span(buffer_.get(), capacity_)));
            if (!read) return FromSystem(read.error());
            pos_ = 0;
            len_ = *read;
        }
        return std::basic_string_view<unsigned char>(buffer_.get() + pos_, len_ - pos_);
    }
    void Take(std::size_t count) { pos_ += count; }

  private:
    static constexpr std::size_t MaxCapacity = 1 << 20;
    FileHandle& file_;
    std::size_t capacity_;
    std::unique_ptr<unsigned char[]> buffer_;
    std::size_t pos_ = 0;
    std::size_t len_ = 0;
};

// Kept: "score.atb is read as Ver.1.1 read it" (docs/fidelity.md)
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

}  // namespace

Expected<int32_t, HighScoreFailure> LoadHighScore(const std::filesystem::path& file) noexcept {
    // The open never waits, so that a pipe of that name cannot hold up the start.
    auto opened = FileHandle::OpenToRead(file);
    if (!opened) return FromSystem(opened.error());

    // A directory, a pipe or a device opens fine for reading here, but none is a score file,
    // and a device such as /dev/zero would never let the reading end.
    const auto info = opened->Info();
    if (!info) return FromSystem(info.error());
    if (info->kind != FileKind::Regular) return Because(HighScoreError::AccessDenied);

    try {
        BlockReader in(*opened, info->size);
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
                                               ReplaceStepHook hook) noexcept {
    std::array<char, 16> text{};  // "-2147483648\r\n" at most
    char* end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
    *end++ = '\r';
    *end++ = '\n';
    const auto replaced =
        ReplaceFileContents(file, {text.data(), static_cast<std::size_t>(end - text.data())}, hook);
    if (!replaced) {
        if (replaced.error().notPlainFile) return Because(HighScoreError::AccessDenied);
        return FromSystem(replaced.error().system);
    }
    return {};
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
#ifdef EDQUOT  // no quotas on Windows
        case EDQUOT:
#endif
            return {HighScoreError::DiskFull, err};
        case EIO:
            return {HighScoreError::ReadError, err};
        default:
            return {HighScoreError::Other, err};
    }
}

}  // namespace quarnel
