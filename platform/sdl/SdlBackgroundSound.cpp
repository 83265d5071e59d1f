#include "platform/sdl/SdlBackgroundSound.h"

#include <utility>

namespace quarnel {

SdlBackgroundSound::SdlBackgroundSound(std::span<const std::span<const uint8_t>> waves,
                                       std::function<void(const std::string&)> silent) {
    std::vector<std::span<const uint8_t>> files(waves.begin(), waves.end());
    auto start = [this, files = std::move(files), silent = std::move(silent)] {
        try {
            device_.emplace();
            if (!device_->Open() && silent) silent(device_->Failure());
            waves_.emplace(*device_, files);
        } catch (...) {
            failure_ = std::current_exception();
        }
    };
#ifdef __EMSCRIPTEN__
    // A page has the one thread, and opens its audio at once anyway: it plays only after the
    // player's first key.
    start();
#else
    starter_ = std::thread([start = std::move(start)] {
        start();
        // SDL frees its data for a thread only on threads of its own making.
        SDL_TLSCleanup();
    });
#endif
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

void SdlBackgroundSound::PlayWave(int item) {
    Started();
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
    if (waves_) waves_->PlayWave(item);
}

}  // namespace quarnel
