#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/devices/Caption.h"
#include "platform/devices/ErrorBox.h"
#include "platform/devices/InputDevice.h"
#include "platform/devices/SoundDevice.h"
#include "platform/devices/Surface.h"
#include "platform/devices/WaveList.h"

namespace quarnel {

// Input from a script: Hold sets what the next Update samples.
class ScriptedInput final : public InputDevice {
  public:
    void Hold(InputStates states) { pending_ = states; }
    void Update() override { current_ = pending_; }
    InputStates States() const override { return current_; }

  private:
    InputStates pending_;
    InputStates current_;
};

// Remembers the waves started since the last Clear, in order.
class RecordingWaveList final : public WaveList {
  public:
    void PlayWave(int item) override { played_.push_back(item); }
    const std::vector<int>& Played() const { return played_; }
    void Clear() { played_.clear(); }

  private:
    std::vector<int> played_;
};

class RecordingCaption final : public Caption {
  public:
    void SetCaption(std::string_view text) override { text_.assign(text); }
    const std::string& Text() const { return text_; }

  private:
    std::string text_;
};

// With no window to put a box in, errors go to stderr as "title: text".
class StderrErrorBox final : public ErrorBox {
  public:
    void ShowError(std::string_view title, std::string_view text) override;
};

// A surface that is never shown and pictures that are never drawn.
class NullSurface final : public Surface {
  public:
    void FillSurface(uint16_t) override {}
    void FlipSurface() override {}
    bool Unseen() const override { return true; }
};

class SilentSoundDevice final : public SoundDevice {
  public:
    bool Open() const override { return false; }
    void SetMuted(bool) override {}
};

class NullImageList final : public ImageList {
  public:
    void DrawPattern(int, int, int, int) override {}
    bool Unseen() const override { return true; }
};

}  // namespace quarnel
