/*
 * Reads a whole file or standard input into a string, up to a size limit. Both go through ReadAll.
 * ReadAll checks the kind and the stated size first, then reads in 64 KiB pieces until a read
 * returns nothing.
 */
#include "platform/os/WholeFile.h"

#include <array>
#include <span>
#include <utility>

namespace quarnel {
namespace {

using Failure = tl::unexpected<WholeFileError>;

Failure BySystem(SystemError error) {
    return Failure({WholeFileError::Reason::System, error, FileKind::Other, 0});
}
Failure TooLarge(uint64_t bytes) {
    return Failure({WholeFileError::Reason::TooLarge, {}, FileKind::Other, bytes});
}

Expected<std::string, WholeFileError> ReadAll(FileHandle& file, uint64_t maxBytes, bool anyKind) {
    const auto info = file.Info();
    if (!info) return BySystem(info.error());
    const bool plain = info->kind == FileKind::Regular;
    if (!anyKind && !plain)
        return Failure({WholeFileError::Reason::NotPlainFile, {}, info->kind, 0});
    // Only a plain file's size means anything, so only it is checked before reading. A file of
    // exactly maxBytes passes.
    if (plain && info->size > maxBytes) return TooLarge(info->size);

    std::string text;
    // Reserving the stated size spares regrowing. The loop still reads to the true end, whatever
    // that turns out to be.
    if (plain) text.reserve(static_cast<std::size_t>(info->size));
    std::array<char, 65536> buffer;
    for (;;) {
        const auto got = file.Read(std::as_writable_bytes(std::span(buffer)));
        if (!got) return BySystem(got.error());
        if (*got == 0) break;
        // A file that grows while it is read, or a pipe, is held to the same limit.
        if (text.size() + *got > maxBytes) return TooLarge(text.size() + *got);
        text.append(buffer.data(), *got);
    }
    return text;
}

}  // namespace

Expected<std::string, WholeFileError> ReadWholeFile(const std::filesystem::path& path,
                                                    uint64_t maxBytes) {
    auto file = FileHandle::OpenToRead(path);
    if (!file) return BySystem(file.error());
    // A named file must be plain. Its open does not wait on a pipe, so a pipe is refused by kind
    // and never waited on.
    return ReadAll(*file, maxBytes, false);
}

Expected<std::string, WholeFileError> ReadWholeStandardInput(uint64_t maxBytes) {
    FileHandle in = FileHandle::StandardInput();
    return ReadAll(in, maxBytes, true);
}

}  // namespace quarnel
