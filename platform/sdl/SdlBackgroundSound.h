#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/SoundDevice.h"
#include "platform/WaveList.h"
#include "platform/sdl/SdlSound.h"

namespace quarnel {

// The sound device and its waves, looked after by a thread of their own. It brings them up
// while the window comes up, as finding and opening an audio device can take longer than
// showing the first frame; until they are up, a play waits for them, though none can be due
// before the second tick. Once nothing has sounded for a while it closes the output, whose
// feeding thread would otherwise wake dozens of times a second to mix silence, and opens it
// again for the next play, which starts as soon as it is open.
//
// Make it after SDL's video has started and end it before SDL ends: SDL's subsystems are
// started and ended on one thread at a time.
class SdlBackgroundSound final : public SoundDevice, public WaveList {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration DefaultQuiet = std::chrono::seconds(3);

    // `silent` is told, on the sound's thread, why there is no sound when no device opens.
    // The output closes once it has been `quiet` without a sound.
    SdlBackgroundSound(std::span<const std::span<const uint8_t>> waves,
                       std::function<void(const std::string&)> silent,
                       Clock::duration quiet = DefaultQuiet);
    ~SdlBackgroundSound();
    SdlBackgroundSound(const SdlBackgroundSound&) = delete;
    SdlBackgroundSound& operator=(const SdlBackgroundSound&) = delete;

    bool Open() const override;
    // Throws what loading the waves threw, as the list made at once would have.
    void PlayWave(int item) override;
    // Whether the output is open at this moment (closed while quiet).
    bool Sounding() const;
    // How many sounds are playing; the mixer is this object's to ask while it lives.
    int Playing() const;

  private:
    void Run(std::vector<std::span<const uint8_t>> files,
             std::function<void(const std::string&)> silent);
    void WaitStarted() const;

    const Clock::duration quiet_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool started_ = false;  // the device and the waves are made, or failed
    bool ending_ = false;
    std::vector<int> queued_;     // plays asked for while the output was closed
    Clock::time_point lastPlay_;  // or when the output last opened
    std::exception_ptr failure_;
    std::optional<SdlSoundDevice> device_;
    std::optional<SdlWaveList> waves_;  // made after the device, ended before it
    std::thread thread_;
};

}  // namespace quarnel
