#pragma once

#include <cstdint>
#include <cstdio>
#include <exception>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/devices/SoundDevice.h"
#include "platform/devices/WaveList.h"
#include "platform/sdl/SdlSound.h"

namespace quarnel {

// The sound device and its waves, brought up on a thread of their own while the window comes
// up, as finding and opening an audio device can take longer than showing the first frame.
// Until they are up, whatever asks for them waits for them; nothing is played before that
// anyway, as no sound can be due before the second tick.
//
// Start it after SDL's video, and end it before SDL: SDL's subsystems are started and ended
// on one thread at a time.
class SdlBackgroundSound final : public SoundDevice, public WaveList {
  public:
    // When no device opens, the game plays silently and says why, once, on `told`.
    SdlBackgroundSound(std::span<const std::span<const uint8_t>> waves, std::FILE* told);
    ~SdlBackgroundSound();
    SdlBackgroundSound(const SdlBackgroundSound&) = delete;
    SdlBackgroundSound& operator=(const SdlBackgroundSound&) = delete;

    bool Open() const override;
    // Does not wait for the device: one still coming up is muted as it opens.
    void SetMuted(bool muted) override;
    // Throws what loading the waves threw, as the list made at once would have.
    void PlayWave(int item) override;

  private:
    void Started() const;

    std::optional<SdlSoundDevice> device_;
    std::optional<SdlWaveList> waves_;  // made after the device, ended before it
    std::exception_ptr failure_;
    std::mutex muting_;  // between SetMuted and the device coming up
    bool muted_ = false;
    bool up_ = false;  // the device is made, open or not
    mutable std::thread starter_;
};

}  // namespace quarnel
