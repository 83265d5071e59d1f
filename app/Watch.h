#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "app/Form1.h"
#include "game/GameState.h"
#include "platform/devices/Caption.h"
#include "platform/devices/Surface.h"
#include "platform/devices/Watching.h"
#include "platform/devices/WaveList.h"
#include "replay/GameTape.h"
#include "replay/ReplayThenPlayer.h"

namespace quarnel {

// The devices a form draws, sounds and captions through, each of which can be shut for a
// while: a seek plays the game again without a frame, a sound or a caption, and a fast watch
// draws only the last of the ticks it shows at once. Open, each passes everything on.
class WatchGates {
  public:
    WatchGates(Surface& surface, ImageList& pictures, WaveList& waves, Caption& caption)
        : surface_(surface), pictures_(pictures), waves_(waves), caption_(caption) {}

    bool frames = true;
    bool sounds = true;
    bool captions = true;

    Surface& Screen() { return screen_; }
    ImageList& Pictures() { return list_; }
    WaveList& Waves() { return sound_; }
    Caption& Captions() { return title_; }
    // The last caption set, shut or not.
    const std::string& CaptionText() const { return title_.text; }

  private:
    struct GatedSurface final : Surface {
        explicit GatedSurface(WatchGates& g) : gates(g) {}
        void FillSurface(uint16_t color) override { gates.surface_.FillSurface(color); }
        void FlipSurface() override { gates.surface_.FlipSurface(); }
        bool Unseen() const override { return !gates.frames || gates.surface_.Unseen(); }
        WatchGates& gates;
    };
    struct List final : ImageList {
        explicit List(WatchGates& g) : gates(g) {}
        void DrawPattern(int item, int x, int y, int pattern) override {
            gates.pictures_.DrawPattern(item, x, y, pattern);
        }
        bool Unseen() const override { return !gates.frames || gates.pictures_.Unseen(); }
        WatchGates& gates;
    };
    struct Sound final : WaveList {
        explicit Sound(WatchGates& g) : gates(g) {}
        void PlayWave(int item) override {
            if (gates.sounds) gates.waves_.PlayWave(item);
        }
        WatchGates& gates;
    };
    struct Title final : Caption {
        explicit Title(WatchGates& g) : gates(g) {}
        void SetCaption(std::string_view t) override {
            text.assign(t);
            if (gates.captions) gates.caption_.SetCaption(t);
        }
        WatchGates& gates;
        std::string text;
    };

    Surface& surface_;
    ImageList& pictures_;
    WaveList& waves_;
    Caption& caption_;
    GatedSurface screen_{*this};
    List list_{*this};
    Sound sound_{*this};
    Title title_{*this};
};

// A recorded game watched: played at a speed, paused, stepped, sought to any tick by playing it
// again from its start without a frame or a sound, and handed to the player at the tick shown
// or from its start. Every tick shown has the recording's frame, caption and sounds; the form
// must draw, sound and caption through `gates`, and read `input`, which holds the recording.
class Watch {
  public:
    struct Parts {
        TForm1& form;
        GameState& game;
        ReplayThenPlayer& input;
        WatchGates& gates;
    };
    // Takes the game as it stands, just created, as the start every seek goes back to. `tape`,
    // if given, is kept to hold the ticks from that start to the one shown.
    Watch(Parts parts, uint64_t lastTick, int speed, GameTape* tape = nullptr);

    // Called after each tick shown, with its number.
    using Shown = std::function<void(uint64_t tick)>;

    bool Watching() const { return watching_; }
    // Whether the ticks are to go on by themselves.
    bool Running() const { return watching_ && !paused_ && tick_ < last_; }
    uint64_t Tick() const { return tick_; }
    uint64_t LastTick() const { return last_; }
    WatchStatus Status() const;
    // The caption of the tick shown last, drawn or not.
    const std::string& CaptionText() const { return parts_.gates.CaptionText(); }

    // One tick's time: as many ticks as the speed, up to the recording's end; each captions and
    // sounds as recorded, the last is drawn.
    void Advance(const Shown& shown);
    void SetPaused(bool paused) { paused_ = paused; }
    bool Paused() const { return paused_; }
    // Not one of WatchSpeeds: no change.
    void SetSpeed(int64_t speed);
    int Speed() const { return speed_; }
    // The next speed up, or down, while there is one.
    void Faster();
    void Slower();
    // Shows tick `tick`, brought within 1 and the last: the game again from its start, without
    // frame, sound or caption up to the tick before, then that tick's frame and caption.
    void Seek(int64_t tick, const Shown& shown);
    // The next tick, sounds and all; paused.
    void StepForward(const Shown& shown);
    // The tick before, as a seek; paused.
    void StepBack(const Shown& shown);
    // The player has the game from the tick shown on.
    void PlayFromHere();
    // A new game of the same seed, the player's from its start; the tape starts again.
    void PlayThesePieces();

  private:
    void Restart();
    void RunTick();

    Parts parts_;
    GameTape* tape_;
    GameState start_;
    uint32_t startRandom_;
    uint64_t last_;
    uint64_t tick_ = 0;
    int speed_ = 1;
    bool paused_ = false;
    bool watching_ = true;
    int32_t score_ = 0;  // as the status caption of the tick shown says it
};

}  // namespace quarnel
