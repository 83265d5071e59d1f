/*
 * Buffers trace lines and writes them out in large blocks. Add fills buffer_ up to used_, Flush
 * writes the bytes held, and Finish flushes and closes. After the first failed write, ok_ stays
 * false and error_ keeps that failure for Finish to report.
 */
#include "replay/TraceOutput.h"

#include <utility>

#include "base/DisplayPath.h"
#include "base/Utf8Path.h"

namespace quarnel {
namespace {

// The starting buffer size; Add enlarges the buffer when a single line needs more room.
constexpr size_t BlockSize = 1 << 18;

}  // namespace

Expected<void, std::string> TraceOutput::Open(const std::string& name) {
    name_ = name;
    if (name == "-") {
        file_ = FileHandle::StandardOutput();
    } else {
        auto created = FileHandle::Create(PathFromUtf8(name));
        if (!created) return Unexpected(DisplayPath(name) + ": " + created.error().Message());
        file_ = std::move(*created);
    }
    buffer_.resize(BlockSize);
    return {};
}

Expected<void, std::string> TraceOutput::Finish() {
    if (!On()) return {};
    Flush();
    // Standard output is only let go: the process closes it.
    if (const auto closed = file_.Close(); !closed && ok_) Fail(closed.error());
    if (!ok_) return Unexpected(DisplayName() + ": " + error_.Message());
    return {};
}

void TraceOutput::Flush() {
    // After a failure, buffered bytes are dropped instead of written; used_ is reset either way,
    // so Add always regains its room.
    if (ok_ && used_) {
        if (const auto written = file_.WriteAll({buffer_.data(), used_}); !written)
            Fail(written.error());
    }
    used_ = 0;
}

void TraceOutput::Fail(const SystemError& error) {
    ok_ = false;
    error_ = error;
}

std::string TraceOutput::DisplayName() const {
    return name_ == "-" ? "standard output" : DisplayPath(name_);
}

}  // namespace quarnel
