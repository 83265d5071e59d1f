/*
 * Brings the sound device and its waves up on a thread aside; on a desktop, that thread later
 * opens and closes the device as the idle timer asks. Main-thread calls record under mutex_ what
 * is wanted. Switch, aside, works until the device matches, plays the sounds queued meanwhile and
 * logs each change for NextSwitch. Started joins only the first thread, so later switches never
 * hold up a tick.
 */
#include "platform/sdl/SdlBackgroundSound.h"

#include <chrono>
#include <utility>

#include "base/Report.h"
#include "platform/sdl/PageHooks.h"
#include "platform/sdl/SdlSide.h"

namespace quarnel {

SdlBackgroundSound::SdlBackgroundSound(std::span<const std::span<const uint8_t>> waves,
                                       std::FILE* told)
    : rests_(ThePage() == nullptr), told_(told) {
    // The lambda runs after the constructor returns, so it keeps its own copy of the wave spans.
    std::vector<std::span<const uint8_t>> files(waves.begin(), waves.end());
    auto start = [this, files = std::move(files)] {
        try {
            device_.emplace();
            if (!device_->Open())
                Report(told_, "no sound, playing silently: " + device_->Failure());
            waves_.emplace(*device_, files);
        } catch (...) {
            failure_ = std::current_exception();
        }
        {
            const std::lock_guard lock(mutex_);
            // A device never made or never opened counts as lost from the start, so later switches
            // and sounds are skipped.
            on_ = device_ && device_->Open();
            lost_ = !on_;
            if (muted_ && on_) device_->SetMuted(true);
            up_ = true;
        }
        // Rest or the mute may have been asked for meanwhile.
        Switch();
    };
    if (rests_) timer_.Started(Clock::now());
    // A page, with its one thread, opens its audio at once: it plays only after the player's
    // first key anyway.
    aside_ = side::StartAside(std::move(start));
}

SdlBackgroundSound::~SdlBackgroundSound() {
    if (aside_.joinable()) aside_.join();
}

void SdlBackgroundSound::Started() const {
    // Once the first start is joined, later threads are switches, which no caller waits for.
    if (startSeen_) return;
    if (aside_.joinable()) aside_.join();
    startSeen_ = true;
}

bool SdlBackgroundSound::Open() const {
    Started();
    const std::lock_guard lock(mutex_);
    return !lost_;
}

void SdlBackgroundSound::SetMuted(bool muted) {
    if (PageHooks* page = ThePage()) page->ShowMuted(muted);
    if (rests_) {
        if (timer_.SetMuted(muted)) Want(false, Clock::now());
        return;
    }
    const std::lock_guard lock(mutex_);
    muted_ = muted;
    if (up_) device_->SetMuted(muted);
}

void SdlBackgroundSound::PlayWave(int item) {
    Started();
    // std::exchange clears the failure so it is thrown once; waves_ stays empty and later calls
    // just return.
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
    if (!waves_) return;
    if (!rests_) {
        waves_->PlayWave(item);
        return;
    }
    const Clock::time_point now = Clock::now();
    // E.g. a wave of Rate / 2 frames lasts 500000 µs.
    const auto length =
        std::chrono::microseconds(int64_t{waves_->Frames(item)} * 1'000'000 / SdlSoundDevice::Rate);
    const bool start = timer_.Play(now, length);
    std::unique_lock lock(mutex_);
    if (lost_ || timer_.Muted()) return;
    // During a switch the device may be closing, so the sound is queued for Switch to start once
    // open.
    if (on_ && !switching_) {
        waves_->PlayWave(item);
        return;
    }
    waiting_.push_back(item);
    lock.unlock();
    if (start) Want(true, now);
}

void SdlBackgroundSound::Follow(Clock::time_point now) {
    // The switch is dated when rest began by the timer's account, not now.
    if (rests_ && timer_.Idle(now)) Want(false, timer_.RestsAt());
}

SoundDevice::Clock::duration SdlBackgroundSound::TimeToNext(Clock::time_point now) const {
    return rests_ ? timer_.TimeToNext(now) : Clock::duration::max();
}

std::optional<SoundSwitch> SdlBackgroundSound::NextSwitch() {
    const std::lock_guard lock(mutex_);
    if (switches_.empty()) return std::nullopt;
    const SoundSwitch next = switches_.front();
    switches_.pop_front();
    return next;
}

void SdlBackgroundSound::Want(bool on, Clock::time_point asked) {
    std::unique_lock lock(mutex_);
    wantOn_ = on;
    asked_ = asked;
    if (!on) waiting_.clear();
    // A running Switch rereads wantOn_ before ending, so only an idle aside needs a new thread.
    if (switching_ || lost_ || on_ == on) return;
    switching_ = true;
    lock.unlock();
    // The thread before has done all it will.
    if (aside_.joinable()) aside_.join();
    startSeen_ = true;
    aside_ = side::StartAside([this] { Switch(); });
}

void SdlBackgroundSound::Switch() {
    std::unique_lock lock(mutex_);
    // Device calls run unlocked so the main thread can queue sounds or change wantOn_ meanwhile;
    // the loop repeats until they agree.
    while (!lost_ && wantOn_ != on_) {
        const bool on = wantOn_;
        const Clock::time_point asked = asked_;
        lock.unlock();
        bool done = true;
        if (on)
            done = device_->Start();
        else
            device_->Stop();
        lock.lock();
        if (!done) {
            lost_ = true;
            waiting_.clear();
            // Said once: lost_ ends this loop and stops every later Want from starting a thread.
            Report(told_, "no sound, playing silently: " + device_->Failure());
            break;
        }
        on_ = on;
        if (on_)
            for (const int item : waiting_)
                waves_->PlayWave(item);
        waiting_.clear();
        // Logged with when it was asked and when it took effect, for NextSwitch to hand out in
        // order.
        switches_.push_back({on, asked, Clock::now()});
    }
    switching_ = false;
}

}  // namespace quarnel
