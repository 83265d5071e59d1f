#include "app/LiveLoop.h"

#include <chrono>
#include <optional>

namespace quarnel {
namespace {

using Clock = TickTimer::Clock;
constexpr uint64_t TicksPerSecond = std::chrono::seconds(1) / TickTimer::Interval;

}  // namespace

bool LiveLoop::Turn(std::span<const WindowEvent> events) {
    for (const WindowEvent event : events)
        if (!Handle(event)) return false;
    if (signals_.Received()) {
        Close(TForm1::CloseSource::System);
        return false;
    }
    const auto now = Clock::now();
    if (form_.Timer.Due(now)) Tick(now);
    FollowSound();
    return true;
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
            window_.ShowPaused(paused_);
            FollowRunning();
            return true;
        case WindowEvent::MuteSwitch:
            SetMuted(!muted_);
            return true;
        case WindowEvent::FullScreenSwitch:
            window_.ToggleFullScreen();
            return true;
        case WindowEvent::Redraw:
            window_.Redraw();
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
    recorder_.Add(gameInput_.States());
    if (ticks_ % TicksPerSecond == 0) (void)recorder_.Flush();
}

void LiveLoop::FollowGames(uint8_t before) {
    if (game_.Phase == before) return;
    // The score stands as the game reached it until the shutter has closed over the well.
    if (game_.Phase == psGameOver) window_.ShowLastGame(game_.Score);
    if (game_.Phase == psStart) window_.ShowLastGame(std::nullopt);
}

}  // namespace quarnel
