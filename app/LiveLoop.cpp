/*
 * Drives the live game one Turn at a time. Each Turn handles window events, watch commands and
 * signals, runs at most one due tick, and then brings the watch display, the overlay notes and the
 * sound up to date. FollowRunning starts or stops the timer from focus, pause and a watch's
 * running state. A tick either plays the form, recording input to the tape and recorder and
 * keeping finished games, or advances the watch. ticks_, lastStates_ and the shown overlay and
 * watch status carry over from Turn to Turn.
 */
#include "app/LiveLoop.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include "base/Report.h"

namespace quarnel {
namespace {

using Clock = TickTimer::Clock;
// Ticks in one second of the timer's interval; Tick uses it to flush the recording about once a
// second.
constexpr uint64_t TicksPerSecond = std::chrono::seconds(1) / TickTimer::Interval;

}  // namespace

// Returns how long the caller may wait: the sooner of the next tick and the sound's next rest.
// Note changes count only while the window draws overlay words.
Clock::duration LiveLoop::TimeToNext(Clock::time_point now) const {
    // The next tick, or the sound output's next rest, or the notes' next change.
    const Clock::duration tick = std::min(form_.Timer.TimeToNext(now), form_.Sound.TimeToNext(now));
    const Clock::time_point change =
        window_.DrawsOverlayWords() ? notes_.NextChange(now) : Clock::time_point::max();
    if (change == Clock::time_point::max()) return tick;
    // A change already past gives zero, so the caller wakes at once.
    return std::min(tick, std::max(change - now, Clock::duration::zero()));
}

void LiveLoop::KeepBest(const PlayerBest& best, std::FILE* err) {
    best_ = best;
    err_ = err;
    // The load error is reported once, here, and only when there is a stream for it.
    if (best_.LoadError() && err_) Report(err_, *best_.LoadError());
}

void LiveLoop::KeepGames(GameKeeper* keeper, std::function<bool()> playerHas, std::string day) {
    keeper_ = keeper;
    playerHas_ = std::move(playerHas);
    day_ = std::move(day);
}

void LiveLoop::SetWatch(Watch* watch, WatchCommands* commands, std::string keys) {
    watch_ = watch;
    commands_ = commands;
    watchKeys_ = std::move(keys);
    // Brings the timer and the watch display up to date with the new watch at once, before the
    // next Turn.
    FollowRunning();
    FollowWatch();
}

// Returns false when the loop should end: a close that went through, or a signal.
bool LiveLoop::Turn(std::span<const WindowEvent> events) {
    // Events are handled in order; once a close goes through, the rest are not handled.
    for (const WindowEvent event : events)
        if (!Handle(event)) return false;
    if (commands_)
        for (const WatchCommand command : commands_->Take())
            Command(command);
    if (signals_.Received()) {
        Close(TForm1::CloseSource::System);
        return false;
    }
    const auto now = Clock::now();
    // At most one tick per Turn, even when the timer is late by more.
    if (form_.Timer.Due(now)) Tick(now);
    FollowWatch();
    // The time is read again because the tick itself takes time.
    FollowNotes(Clock::now());
    FollowSound();
    return true;
}

void LiveLoop::FollowNotes(Clock::time_point now) {
    Overlay overlay = notes_.Current(now);
    // An unchanged overlay is not sent to the window again.
    if (overlay == shown_) return;
    shown_ = std::move(overlay);
    window_.ShowOverlay(shown_);
}

void LiveLoop::FollowSound() {
    form_.Sound.Follow(Clock::now());
    // Drains every finished switch into the log, not just one.
    while (const std::optional<SoundSwitch> done = form_.Sound.NextSwitch())
        log_.Sound(done->on, done->asked, done->done);
}

bool LiveLoop::Handle(WindowEvent event) {
    switch (event) {
        case WindowEvent::Close:
            // A close abandoned after a first failed save keeps the loop running.
            return !Close(TForm1::CloseSource::Player);
        // Ticks run only while the game is the active application.
        case WindowEvent::FocusGained:
        case WindowEvent::FocusLost:
            focused_ = event == WindowEvent::FocusGained;
            FollowRunning();
            return true;
        case WindowEvent::PauseSwitch:
            // A watch's pause keeps its frame clear, and says where it stands instead.
            if (Watching()) {
                Command({WatchAction::PlayPause});
                return true;
            }
            // Outside a watch, pausing flips the game's own pause and tells the notes.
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
        case WindowEvent::Suspend:
            // Saved as at a close, and the game goes on if it comes back.
            (void)recorder_.Flush();
            (void)form_.FormClose(TForm1::CloseSource::System);
            return true;
    }
    return true;
}

void LiveLoop::FollowRunning() {
    // Ticks run only with focus, no pause and, while watching, only while the watch itself runs.
    const bool running = focused_ && !paused_ && (!Watching() || watch_->Running());
    notes_.SetRunning(running, Clock::now());
    // The timer is started or stopped only on a change, so the log gets one resume or pause for
    // each change.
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
    // The status records a failed save even when the close is abandoned.
    status_ = result.saved ? 0 : 1;
    return result.closes;
}

void LiveLoop::Tick(Clock::time_point due) {
    if (Watching()) {
        WatchTick(due);
        return;
    }
    // Phase and generator state are read before the tick, so the tape keeps the state each tick
    // started from.
    const uint8_t phase = game_.Phase;
    const uint32_t random = form_.RandomState();
    form_.TimerTimer();
    const InputStates states = gameInput_.States();
    tape_.Add(states, phase == psTitle, random);
    FollowGames(phase);
    form_.Timer.Ticked(due);
    ++ticks_;
    log_.Tick(ticks_, Clock::now(), window_.CaptionText());
    recorder_.Add(states);
    // A pad's button or a key pressed anew, as the tick read it.
    if ((states.Bits() & ~lastStates_.Bits()) != 0) notes_.KeyPressed(due);
    lastStates_ = states;
    // The recording is flushed every TicksPerSecond ticks.
    if (ticks_ % TicksPerSecond == 0) (void)recorder_.Flush();
}

void LiveLoop::FollowGames(uint8_t before) {
    // Only a change of phase during the tick matters here.
    if (game_.Phase == before) return;
    // The score stands as the game reached it until the shutter has closed over the well.
    const auto now = Clock::now();
    if (game_.Phase == psGameOver) {
        // The game is kept only with a keeper, and only when playerHas_ is unset or says yes.
        if (keeper_ && (!playerHas_ || playerHas_()))
            keeper_->Keep(MakeFinishedGame(tape_.Game(), game_.Score,
                                           UtcText(std::chrono::system_clock::now()), day_));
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

void LiveLoop::WatchTick(Clock::time_point due) {
    // Each tick the watch shows is logged with the watch's own caption.
    watch_->Advance(
        [this](uint64_t tick) { log_.Tick(tick, Clock::now(), watch_->CaptionText()); });
    form_.Timer.Ticked(due);
    ++ticks_;
    // A watch that stops by itself, e.g. at its end, stops the timer too.
    if (!watch_->Running()) FollowRunning();
}

void LiveLoop::Command(WatchCommand command) {
    if (!Watching()) return;
    Watch& watch = *watch_;
    // Seeks and steps log and count each tick they show.
    const Watch::Shown shown = [this](uint64_t tick) {
        log_.Tick(tick, Clock::now(), watch_->CaptionText());
        ++ticks_;
    };
    switch (command.action) {
        case WatchAction::PlayPause:
            watch.SetPaused(!watch.Paused());
            break;
        case WatchAction::Speed:
            watch.SetSpeed(command.arg);
            break;
        case WatchAction::Faster:
            watch.Faster();
            break;
        case WatchAction::Slower:
            watch.Slower();
            break;
        case WatchAction::Seek:
            watch.Seek(command.arg, shown);
            break;
        case WatchAction::SeekBy:
            // A relative seek in signed numbers: at tick 100, an argument of -30 seeks to 70.
            watch.Seek(static_cast<int64_t>(watch.Tick()) + command.arg, shown);
            break;
        case WatchAction::StepForward:
            watch.StepForward(shown);
            break;
        case WatchAction::StepBack:
            watch.StepBack(shown);
            break;
        case WatchAction::PlayFromHere:
            TakeOver(false);
            break;
        case WatchAction::PlayThesePieces:
            TakeOver(true);
            break;
    }
    // Any command may change whether ticks should run, so running is checked after each one.
    FollowRunning();
}

// From the start the tick count restarts. From here, the recorder first gets the ticks shown so
// far, so the recording replays exactly.
void LiveLoop::TakeOver(bool fromStart) {
    if (fromStart) {
        watch_->PlayThesePieces();
        ticks_ = 0;
    } else {
        watch_->PlayFromHere();
        // The recording as far as it was shown, then the player's ticks: it replays exactly.
        ticks_ = watch_->Tick();
        for (const InputStates states : tape_.Ticks())
            recorder_.Add(states);
    }
    (void)recorder_.Flush();
    // Cleared, so keys held at the takeover count as new presses on the first tick.
    lastStates_ = InputStates();
}

void LiveLoop::FollowWatch() {
    if (!watch_) return;
    const WatchStatus status = watch_->Status();
    // Only a change of status reaches the window and the notes.
    if (watchShown_ && *watchShown_ == status) return;
    watchShown_ = status;
    window_.ShowWatch(status);
    std::vector<std::string> note;
    // The note is shown only while paused or at the end: at tick 500 of 500 it reads "Tick 500 of
    // 500: the end". An empty note clears it.
    if (status.watching && (status.paused || status.tick >= status.lastTick)) {
        note.push_back("Tick " + std::to_string(status.tick) + " of " +
                       std::to_string(status.lastTick) +
                       (status.tick >= status.lastTick ? ": the end" : ", paused"));
        if (!watchKeys_.empty()) note.push_back(watchKeys_);
    }
    notes_.SetWatchNote(note);
}

}  // namespace quarnel
