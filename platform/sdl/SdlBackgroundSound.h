#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/devices/SoundDevice.h"
#include "platform/devices/SoundIdleTimer.h"
#include "platform/devices/WaveList.h"
#include "platform/sdl/SdlSound.h"

namespace quarnel {

// The sound device and its waves, brought up on a thread of their own while the window comes
// up, as finding and opening an audio device can take longer than showing the first frame.
// Until they are up, whatever asks for them waits for them; nothing is played before that
// anyway, as no sound can be due before the second tick.
//
// On a desktop the output then rests while nothing sounds (SoundIdleTimer says when): the
// device is closed, and opened again for the next sound, both on a thread aside, so that no
// tick waits on a device; a sound that comes meanwhile starts as soon as the device is open.
// Muted, the output stops at once. A device that will not open again is taken as none at all:
// the game says so, once, and plays silently from then on.
//
// Start it after SDL's video, and end it before SDL: SDL's subsystems are started and ended
// on one thread at a time, and after the start only this one's thread aside does.
class SdlBackgroundSound final : public SoundDevice, public WaveList {
  public:
    // When no device opens, the game plays silently and says why, once, on `told`.
    SdlBackgroundSound(std::span<const std::span<const uint8_t>> waves, std::FILE* told);
    ~SdlBackgroundSound();
    SdlBackgroundSound(const SdlBackgroundSound&) = delete;
    SdlBackgroundSound& operator=(const SdlBackgroundSound&) = delete;

    // Whether there is a device, open or resting; false once one would not open again.
    bool Open() const override;
    // Does not wait for the device: one still coming up is muted as it opens.
    void SetMuted(bool muted) override;
    // Throws what loading the waves threw, as the list made at once would have.
    void PlayWave(int item) override;
    void Follow(Clock::time_point now) override;
    Clock::duration TimeToNext(Clock::time_point now) const override;
    std::optional<SoundSwitch> NextSwitch() override;

  private:
    void Started() const;
    // Asks for the output on or off, the game having asked at `asked`.
    void Want(bool on, Clock::time_point asked);
    // Aside: opens or closes the device until it is as wanted.
    void Switch();

    const bool rests_;
    std::FILE* const told_;
    std::optional<SdlSoundDevice> device_;
    std::optional<SdlWaveList> waves_;  // made after the device, ended before it
    std::exception_ptr failure_;
    SoundIdleTimer timer_;  // the main thread's alone

    mutable std::mutex mutex_;  // between the main thread and the one aside
    bool muted_ = false;        // where muting is by volume
    bool up_ = false;           // the device is made, open or not
    bool wantOn_ = true;
    bool on_ = false;           // the device is open
    bool lost_ = false;         // no device, or one that would not open again
    bool switching_ = true;     // the thread aside is at work
    std::vector<int> waiting_;  // sounds to start once the device is open
    Clock::time_point asked_;
    std::deque<SoundSwitch> switches_;
    mutable std::thread aside_;
    mutable bool startSeen_ = false;  // the first start has been waited for
};

}  // namespace quarnel
