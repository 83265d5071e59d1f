#include "replay/ReplayRecorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/DisplayPath.h"

namespace quarnel {

ReplayRecorder::~ReplayRecorder() {
    (void)Close();
}

Expected<void, std::string> ReplayRecorder::Open(const std::string& path, uint32_t seed) {
    (void)Close();
    path_ = path;
    error_.clear();
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) {
        Fail(errno);
        return Status();
    }
    committed_ = 0;
    finished_.clear();
    hasCurrent_ = false;
    AppendReplaySeed(finished_, seed);
    return Flush();
}

void ReplayRecorder::Add(InputStates held) {
    if (!IsOpen()) return;
    if (hasCurrent_ && current_.held == held && current_.repeat < kMaxReplayRepeat) {
        ++current_.repeat;
        return;
    }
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
    if (!Write(tail, committed_)) return Status();
    // The growing line only ever gets longer, but cut the file after it all the same.
    if (::ftruncate(fd_, committed_ + static_cast<int64_t>(tail.size())) != 0) Fail(errno);
    return Status();
}

Expected<void, std::string> ReplayRecorder::Close() {
    if (!IsOpen()) return Status();
    (void)Flush();
    if (IsOpen()) {
        if (::close(fd_) != 0) Fail(errno);
        fd_ = -1;
    }
    return Status();
}

bool ReplayRecorder::Write(const std::string& bytes, int64_t at) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done,
                                   static_cast<off_t>(at + static_cast<int64_t>(done)));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Fail(n < 0 ? errno : EIO);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

void ReplayRecorder::Fail(int err) {
    if (error_.empty()) error_ = DisplayPath(path_) + ": " + std::strerror(err);
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

Expected<void, std::string> ReplayRecorder::Status() const {
    if (error_.empty()) return {};
    return Unexpected(error_);
}

}  // namespace quarnel
