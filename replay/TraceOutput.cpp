#include "replay/TraceOutput.h"

#include <cerrno>
#include <cstring>

#include "base/DisplayPath.h"
#include "replay/TraceLine.h"

namespace quarnel {
namespace {

constexpr size_t BlockSize = 1 << 18;
constexpr std::string_view DrawField = " draw=";

}  // namespace

Expected<void, std::string> TraceOutput::Open(const std::string& name) {
    name_ = name;
    if (name == "-") {
        file_ = stdout;
    } else {
        owned_.reset(std::fopen(name.c_str(), "wb"));
        file_ = owned_.get();
        if (!file_) return Unexpected(DisplayPath(name) + ": " + std::strerror(errno));
    }
    buffer_.resize(BlockSize);
    return {};
}

void TraceOutput::Add(uint64_t tick, std::string_view caption, const GameState& game,
                      std::span<const int> waves, const DrawTrace* draws) {
    if (!On()) return;
    const size_t bound = TraceLineBound(caption.size(), waves.size()) +
                         (draws ? DrawField.size() + draws->Bound() : 0) + 1;
    if (buffer_.size() - used_ < bound) {
        Flush();
        if (buffer_.size() < bound) buffer_.resize(bound);
    }
    char* out = WriteTraceLine(buffer_.data() + used_, tick, caption, game, waves);
    if (draws) out = draws->Write(WriteText(out, DrawField));
    *out++ = '\n';
    used_ = static_cast<size_t>(out - buffer_.data());
}

Expected<void, std::string> TraceOutput::Finish() {
    if (!On()) return {};
    Flush();
    if (ok_ && std::fflush(file_) != 0) Fail();
    if (owned_ && std::fclose(owned_.release()) != 0 && ok_) Fail();
    if (!ok_) return Unexpected(DisplayName() + ": " + std::strerror(error_));
    return {};
}

void TraceOutput::Flush() {
    if (ok_ && used_ && std::fwrite(buffer_.data(), 1, used_, file_) != used_) Fail();
    used_ = 0;
}

void TraceOutput::Fail() {
    ok_ = false;
    error_ = errno;
}

std::string TraceOutput::DisplayName() const {
    return name_ == "-" ? "standard output" : DisplayPath(name_);
}

}  // namespace quarnel
