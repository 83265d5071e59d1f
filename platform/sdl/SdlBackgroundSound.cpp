#include "platform/sdl/SdlBackgroundSound.h"

#include <utility>

#include "base/Report.h"
#include "platform/sdl/PageHooks.h"
#include "platform/sdl/SdlSide.h"

namespace quarnel {

SdlBackgroundSound::SdlBackgroundSound(std::span<const std::span<const uint8_t>> waves,
                                       std::FILE* told) {
    std::vector<std::span<const uint8_t>> files(waves.begin(), waves.end());
    auto start = [this, files = std::move(files), told] {
        try {
            device_.emplace();
            if (!device_->Open()) Report(told, "no sound, playing silently: " + device_->Failure());
            {
                const std::lock_guard lock(muting_);
                if (muted_) device_->SetMuted(true);
                up_ = true;
            }
            waves_.emplace(*device_, files);
        } catch (...) {
            failure_ = std::current_exception();
        }
    };
    // A page, with its one thread, opens its audio at once: it plays only after the player's
    // first key anyway.
    starter_ = side::StartAside(std::move(start));
}

SdlBackgroundSound::~SdlBackgroundSound() {
    if (starter_.joinable()) starter_.join();
}

void SdlBackgroundSound::Started() const {
    if (starter_.joinable()) starter_.join();
}

bool SdlBackgroundSound::Open() const {
    Started();
    return device_ && device_->Open();
}

void SdlBackgroundSound::SetMuted(bool muted) {
    const std::lock_guard lock(muting_);
    muted_ = muted;
    if (up_) device_->SetMuted(muted);
    if (PageHooks* page = ThePage()) page->ShowMuted(muted);
}

void SdlBackgroundSound::PlayWave(int item) {
    Started();
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
    if (waves_) waves_->PlayWave(item);
}

}  // namespace quarnel
