#include "platform/sdl/SdlBackgroundSound.h"

#include <utility>

namespace quarnel {

SdlBackgroundSound::SdlBackgroundSound(std::span<const std::span<const uint8_t>> waves,
                                       std::function<void(const std::string&)> silent,
                                       Clock::duration quiet)
    : quiet_(quiet) {
    thread_ = std::thread(&SdlBackgroundSound::Run, this,
                          std::vector<std::span<const uint8_t>>(waves.begin(), waves.end()),
                          std::move(silent));
}

SdlBackgroundSound::~SdlBackgroundSound() {
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void SdlBackgroundSound::Run(std::vector<std::span<const uint8_t>> files,
                             std::function<void(const std::string&)> silent) {
    std::unique_lock lock(mutex_);
    try {
        device_.emplace();
        if (!device_->Open() && silent) silent(device_->Failure());
        waves_.emplace(*device_, files);
    } catch (...) {
        failure_ = std::current_exception();
    }
    started_ = true;
    lastPlay_ = Clock::now();
    changed_.notify_all();
    if (failure_ || !device_->Open()) return;

    while (!ending_) {
        if (!queued_.empty() && device_->Suspended()) {
            if (!device_->Resume()) {
                queued_.clear();  // no output now; the next play tries again
                continue;
            }
            lastPlay_ = Clock::now();
            for (const int item : std::exchange(queued_, {}))
                waves_->PlayWave(item);
        }
        if (device_->Suspended()) {
            changed_.wait(lock, [&] { return ending_ || !queued_.empty(); });
            continue;
        }
        // Closed once quiet for long enough after the last play; a play still sounding
        // then keeps it open a while longer.
        const Clock::time_point due = lastPlay_ + quiet_;
        if (changed_.wait_until(lock, due, [&] { return ending_ || lastPlay_ + quiet_ != due; }))
            continue;
        if (Mix_Playing(-1) == 0)
            device_->Suspend();
        else
            lastPlay_ = Clock::now();
    }
}

void SdlBackgroundSound::WaitStarted() const {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return started_; });
}

bool SdlBackgroundSound::Open() const {
    WaitStarted();
    std::lock_guard lock(mutex_);
    return device_ && device_->Open();
}

bool SdlBackgroundSound::Sounding() const {
    WaitStarted();
    std::lock_guard lock(mutex_);
    return device_ && device_->Open() && !device_->Suspended();
}

int SdlBackgroundSound::Playing() const {
    WaitStarted();
    std::lock_guard lock(mutex_);
    return device_ && device_->Open() && !device_->Suspended() ? Mix_Playing(-1) : 0;
}

void SdlBackgroundSound::PlayWave(int item) {
    WaitStarted();
    std::unique_lock lock(mutex_);
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
    if (!waves_ || !device_->Open()) return;
    if (device_->Suspended()) {
        queued_.push_back(item);
        lock.unlock();
        changed_.notify_all();
        return;
    }
    waves_->PlayWave(item);
    lastPlay_ = Clock::now();
    lock.unlock();
    changed_.notify_all();
}

}  // namespace quarnel
