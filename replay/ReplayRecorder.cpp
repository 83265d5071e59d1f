/*
 * Writes replay text as a game is played. Open writes the optional day line and the seed line, Add
 * folds each tick into the growing line, and Flush writes the finished lines once at the
 * committed_ offset, then rewrites the growing line after them. committed_ is where the finished
 * text ends, so each flush rewrites only the tail. The first failure goes through Fail, which
 * drops the file handle; after that IsOpen is false and every call returns the saved error.
 */
#include "replay/ReplayRecorder.h"

#include <utility>

#include "base/DisplayPath.h"
#include "base/Utf8Path.h"
#include "replay/DayGame.h"

namespace quarnel {

ReplayRecorder::~ReplayRecorder() {
    (void)Close();
}

Expected<void, std::string> ReplayRecorder::Open(const std::string& path, uint32_t seed,
                                                 std::string_view day) {
    (void)Close();
    path_ = path;
    // Status reads error_, so a failure kept from an earlier recording would otherwise be reported
    // for this one.
    error_.clear();
    auto created = FileHandle::Create(PathFromUtf8(path));
    if (!created) {
        Fail(created.error());
        return Status();
    }
    file_ = std::move(*created);
    committed_ = 0;
    finished_.clear();
    hasCurrent_ = false;
    // The seed line stays the one truth of the game; the day is said for the reader.
    if (!day.empty()) finished_ = DayLine(day);
    AppendReplaySeed(finished_, seed);
    return Flush();
}

void ReplayRecorder::Add(InputStates held) {
    if (!IsOpen()) return;
    // A line stops growing at MaxReplayRepeat ticks, so the next equal tick starts a new line
    // instead of overflowing what the file can hold.
    if (hasCurrent_ && current_.held == held && current_.repeat < MaxReplayRepeat) {
        ++current_.repeat;
        return;
    }
    // The growing line is finished once a different state arrives: ticks A, A, B leave one line of
    // 2 ticks of A in finished_ and start a new line for B.
    if (hasCurrent_) AppendReplayLine(finished_, current_);
    current_ = ReplayLine{1, held};
    hasCurrent_ = true;
}

Expected<void, std::string> ReplayRecorder::Flush() {
    if (!IsOpen()) return Status();
    if (!finished_.empty()) {
        if (!Write(finished_, committed_)) return Status();
        committed_ += static_cast<int64_t>(finished_.size());
        finished_.clear();
    }
    std::string tail;
    if (hasCurrent_) AppendReplayLine(tail, current_);
    // The growing line is written again at the same offset at each flush, so the file ends with
    // its latest repeat count.
    if (!Write(tail, committed_)) return Status();
    // The growing line only ever gets longer, but cut the file after it all the same.
    const auto cut = file_.Truncate(static_cast<uint64_t>(committed_) + tail.size());
    if (!cut) Fail(cut.error());
    return Status();
}

Expected<void, std::string> ReplayRecorder::Close() {
    if (!IsOpen()) return Status();
    (void)Flush();
    // A failed Flush has already dropped the handle through Fail, so closing is only tried while
    // the file is still open.
    if (IsOpen()) {
        if (const auto closed = file_.Close(); !closed) Fail(closed.error());
    }
    return Status();
}

bool ReplayRecorder::Write(const std::string& bytes, int64_t at) {
    const auto written = file_.WriteAllAt(bytes, static_cast<uint64_t>(at));
    if (!written) Fail(written.error());
    return written.has_value();
}

void ReplayRecorder::Fail(const SystemError& error) {
    // Only the first failure is kept, so later calls keep reporting the reason the recording
    // stopped.
    if (error_.empty()) error_ = DisplayPath(path_) + ": " + error.Message();
    file_ = FileHandle();
}

Expected<void, std::string> ReplayRecorder::Status() const {
    if (error_.empty()) return {};
    return Unexpected(error_);
}

}  // namespace quarnel
