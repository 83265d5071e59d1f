#pragma once

namespace quarnel {

// The sound device the wave list plays on. A game without one runs silently.
class SoundDevice {
  public:
    virtual ~SoundDevice() = default;
    virtual bool Open() const = 0;
    // Silences the output, or lets it be heard again. The waves are played all the same, so
    // the game goes on exactly as it would with the sound on.
    virtual void SetMuted(bool muted) = 0;
};

}  // namespace quarnel
