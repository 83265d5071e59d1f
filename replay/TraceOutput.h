#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Expected.h"
#include "game/GameState.h"
#include "platform/os/File.h"
#include "platform/os/SystemError.h"
#include "replay/DrawTrace.h"
#include "replay/TraceLine.h"

namespace quarnel {

// The trace of a headless run, to a file of its own or to standard output ("-"). Lines are
// written straight into one buffer, which goes out in large writes. Before Open it is off,
// and Add and Finish do nothing.
class TraceOutput {
  public:
    // The error reads "PATH: reason".
    Expected<void, std::string> Open(const std::string& name);
    bool On() const { return file_.IsOpen(); }

    // One tick's line; `draws` is the frame's draw list, or null when the trace leaves it out.
    // Here in the header, as it runs every tick.
    void Add(uint64_t tick, std::string_view caption, const GameState& game,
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

    // Writes out what is left; the error, "NAME: reason", when any write failed.
    Expected<void, std::string> Finish();

  private:
    static constexpr std::string_view DrawField = " draw=";

    void Flush();
    void Fail(const SystemError& error);
    std::string DisplayName() const;

    std::string name_;
    FileHandle file_;
    std::vector<char> buffer_;
    size_t used_ = 0;
    bool ok_ = true;
    SystemError error_;
};

}  // namespace quarnel
