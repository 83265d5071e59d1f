#include "app/LiveLoop.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include "base/Report.h"

namespace quarnel {
namespace {

using Clock = TickTimer::Clock;
constexpr uint64_t TicksPerSecond = std::chrono::seconds(1) / TickTimer::Interval;

}  // namespace

Clock::duration LiveLoop::TimeToNext(Clock::time_point now) const {
    // The next tick, or the sound output's next rest, or the notes' next change.
    const Clock::duration tick =
        std::min(form_.Timer.TimeToNext(now), form_.Sound.TimeToNext(now));
    const Clock::time_point change =
        window_.DrawsOverlayWords() ? notes_.NextChange(now) : Clock::time_point::max();
    if (change == Clock::time_point::max()) return tick;
    return std::min(tick, std::max(change - now, Clock::duration::zero()));
}

void LiveLoop::KeepBest(const PlayerBest& best, std::FILE* err) {
    best_ = best;
    err_ = err;
    if (best_.LoadError() && err_) Report(err_, *best_.LoadError());
}

bool LiveLoop::Turn(std::span<const WindowEvent> events) {
    for (const WindowEvent event : events)
        if (!Handle(event)) return false;
    if (signals_.Received()) {
        Close(TForm1::CloseSource::System);
        return false;
    }
    const auto now = Clock::now();
    if (form_.Timer.Due(now)) Tick(now);
    FollowNotes(Clock::now());
    FollowSound();
    return true;
}

void LiveLoop::FollowNotes(Clock::time_point now) {
    Overlay overlay = notes_.Current(now);
    if (overlay == shown_) return;
    shown_ = std::move(overlay);
    window_.ShowOverlay(shown_);
}

void LiveLoop::FollowSound() {
    form_.Sound.Follow(Clock::now());
    while (const std::optional<SoundSwitch> done = form_.Sound.NextSwitch())
        log_.Sound(done->on, done->asked, done->done);
}

bool LiveLoop::Handle(WindowEvent event) {
    switch (event) {
        case WindowEvent::Close:
            return !Close(TForm1::CloseSource::Player);
        // Ticks run only while the game is the active application.
        case WindowEvent::FocusGained:
        case WindowEvent::FocusLost:
            focused_ = event == WindowEvent::FocusGained;
            FollowRunning();
            return true;
        case WindowEvent::PauseSwitch:
            paused_ = !paused_;
            notes_.SetPaused(paused_);
            FollowRunning();
            return true;
        case WindowEvent::MuteSwitch:
            SetMuted(!muted_);
            notes_.SoundSwitched(muted_, Clock::now());
            return true;
        case WindowEvent::KeyPressed:
            notes_.KeyPressed(Clock::now());
            return true;
        case WindowEvent::FullScreenSwitch:
            window_.ToggleFullScreen();
            return true;
        case WindowEvent::Redraw:
            window_.Redraw();
            return true;
        case WindowEvent::SettingsSaved:
            if (applySettings_) applySettings_();
            return true;
        case WindowEvent::Suspend:
            // Saved as at a close, and the game goes on if it comes back.
            (void)recorder_.Flush();
            (void)form_.FormClose(TForm1::CloseSource::System);
            return true;
    }
    return true;
}

void LiveLoop::FollowRunning() {
    const bool running = focused_ && !paused_;
    notes_.SetRunning(running, Clock::now());
    if (running == form_.Timer.Enabled()) return;
    if (running) {
        form_.Timer.Start(Clock::now());
        log_.Resume(Clock::now());
    } else {
        form_.Timer.Stop();
        (void)recorder_.Flush();  // a failure is reported when the recording closes
        log_.Pause(Clock::now());
    }
}

void LiveLoop::SetMuted(bool muted) {
    muted_ = muted;
    form_.Sound.SetMuted(muted);
    FollowSound();
}

bool LiveLoop::Close(TForm1::CloseSource source) {
    const TForm1::CloseResult result = form_.FormClose(source);
    status_ = result.saved ? 0 : 1;
    return result.closes;
}

void LiveLoop::Tick(Clock::time_point due) {
    const uint8_t phase = game_.Phase;
    form_.TimerTimer();
    FollowGames(phase);
    form_.Timer.Ticked(due);
    ++ticks_;
    log_.Tick(ticks_, Clock::now(), window_.CaptionText());
    const InputStates states = gameInput_.States();
    recorder_.Add(states);
    // A pad's button or a key pressed anew, as the tick read it.
    if ((states.Bits() & ~lastStates_.Bits()) != 0) notes_.KeyPressed(due);
    lastStates_ = states;
    if (ticks_ % TicksPerSecond == 0) (void)recorder_.Flush();
}

void LiveLoop::FollowGames(uint8_t before) {
    if (game_.Phase == before) return;
    // The score stands as the game reached it until the shutter has closed over the well.
    const auto now = Clock::now();
    if (game_.Phase == psGameOver) {
        window_.ShowLastGame(game_.Score);
        const PlayerBest::GameEnd best = best_.GameEnded(game_.Score);
        if (best.saveError && err_) Report(err_, *best.saveError);
        notes_.GameEnded(game_.Score, best, now);
    }
    if (game_.Phase == psTitle) notes_.TitleReturned();
    if (game_.Phase == psStart) {
        window_.ShowLastGame(std::nullopt);
        notes_.TitleLeft();
    }
}

}  // namespace quarnel
