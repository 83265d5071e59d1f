#include "app/LiveRun.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>
#include <future>
#include <string>
#include <string_view>

#include "app/Application.h"
#include "app/Form1.h"
#include "app/KeyBindings.h"
#include "app/ReplayRecorder.h"
#include "app/ReplayThenPlayer.h"
#include "app/TickLog.h"
#include "platform/StopSignals.h"
#include "platform/sdl/SdlBackgroundSound.h"
#include "platform/sdl/SdlErrorBox.h"
#include "platform/sdl/SdlIcon.h"
#include "platform/sdl/SdlImageList.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlSurface.h"
#include "platform/sdl/SdlWindow.h"
#include "render/AppIcon.h"
#include "render/PictureCatalogue.h"
#include "render/SoundCatalogue.h"

namespace quarnel {
namespace {

using Clock = TickTimer::Clock;

// SDL's video for the length of the run; the joystick only if it can be had.
class SdlSession {
  public:
    SdlSession() {
        SDL_SetHint(SDL_HINT_APP_NAME, "Quarnel");
        // The game's own handlers take the stop signals, so that they save the best score.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        ok_ = SDL_Init(SDL_INIT_VIDEO) == 0;
        if (ok_ && ShowsNothing()) {
            ok_ = false;
            SDL_SetError("no X11 or Wayland display is available");
        }
        // The joystick too, with SDL's game-controller mappings for the pads it knows.
        if (ok_) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    ~SdlSession() { SDL_Quit(); }
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
    bool Ok() const { return ok_; }

  private:
    // With no display SDL falls back on drivers that draw into memory only: the game would
    // run on unseen. They are used only when asked for by name.
    static bool ShowsNothing() {
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        if (asked && *asked) return false;
        const std::string_view driver = SDL_GetCurrentVideoDriver();
        return driver == "offscreen" || driver == "dummy";
    }

    bool ok_ = false;
};

// Milliseconds to wait for an event, rounded up so the wait never ends before the deadline.
// Never more than a second, also while no tick is due: a stop signal that reached another of
// the process's threads has not woken the wait, and is seen when it ends.
int WaitMilliseconds(Clock::duration untilTick) {
    if (untilTick == Clock::duration::max()) return 1000;
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(untilTick).count();
    return static_cast<int>(std::min<int64_t>(ms, 1000));
}

// The message loop: events between ticks, a tick when one is due and the window is active.
class MessageLoop {
  public:
    MessageLoop(TForm1& form, SdlWindow& window, SdlInput& devices, InputDevice& gameInput,
                ReplayRecorder& recorder, TickLog& log, const StopSignals& signals)
        : form_(form),
          window_(window),
          devices_(devices),
          gameInput_(gameInput),
          recorder_(recorder),
          log_(log),
          signals_(signals) {}

    // Runs until the game has been closed; returns 0 when the best score was saved, else 1.
    int Run() {
        for (;;) {
            SDL_Event event;
            if (SDL_WaitEventTimeout(&event,
                                     WaitMilliseconds(form_.Timer.TimeToNext(Clock::now()))))
                do {
                    if (!Handle(event)) return status_;
                } while (SDL_PollEvent(&event));
            if (signals_.Received()) {
                Close(TForm1::CloseSource::System);
                return status_;
            }
            FollowFocus();
            // A pad's Back and Start, held, are the close command as Alt+F4 is.
            if (devices_.CloseRequested(Clock::now()) && Close(TForm1::CloseSource::Player))
                return status_;
            const auto now = Clock::now();
            if (form_.Timer.Due(now)) Tick(now);
        }
    }

  private:
    // False once the program is to end.
    bool Handle(const SDL_Event& event) {
        devices_.HandleEvent(event);
        switch (event.type) {
            case SDL_QUIT:
                return !Close(TForm1::CloseSource::Player);
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    window_.Redraw();
                return true;
            case SDL_KEYDOWN:
                if (IsFullScreenSwitch(event.key)) window_.ToggleFullScreen();
                // Where no window manager takes Alt+F4 for itself, it is still the close command.
                if (event.key.keysym.sym == SDLK_F4 && (event.key.keysym.mod & KMOD_ALT) &&
                    !event.key.repeat)
                    return !Close(TForm1::CloseSource::Player);
                return true;
            default:
                return true;
        }
    }

    // The close command: true when the program is to end, with its exit status set.
    bool Close(TForm1::CloseSource source) {
        const TForm1::CloseResult result = form_.FormClose(source);
        status_ = result.saved ? 0 : 1;
        return result.closes;
    }

    // Ticks run only while the window has the focus.
    void FollowFocus() {
        const bool active = (SDL_GetWindowFlags(window_.Handle()) & SDL_WINDOW_INPUT_FOCUS) != 0;
        if (active && !form_.Timer.Enabled()) {
            form_.Timer.Start(Clock::now());
            log_.Resume(Clock::now());
        }
        if (!active && form_.Timer.Enabled()) {
            form_.Timer.Stop();
            (void)recorder_.Flush();  // a failure is reported when the recording closes
            log_.Pause(Clock::now());
        }
    }

    void Tick(Clock::time_point due) {
        form_.TimerTimer();
        form_.Timer.Ticked(due);
        ++ticks_;
        log_.Tick(ticks_, Clock::now(), window_.CaptionText());
        recorder_.Add(gameInput_.States());
        if (ticks_ % kTicksPerSecond == 0) (void)recorder_.Flush();
    }

    static constexpr uint64_t kTicksPerSecond = std::chrono::seconds(1) / TickTimer::Interval;

    TForm1& form_;
    SdlWindow& window_;
    SdlInput& devices_;
    InputDevice& gameInput_;
    ReplayRecorder& recorder_;
    TickLog& log_;
    const StopSignals& signals_;
    uint64_t ticks_ = 0;
    int status_ = 0;
};

}  // namespace

int RunLive(const CommandLine& options, const std::filesystem::path& highScoreFile,
            std::FILE* err) {
    TickLog log;
    if (options.tickLog) {
        if (const auto opened = log.Open(*options.tickLog); !opened) {
            std::fprintf(err, "quarnel: %s\n", opened.error().c_str());
            return 2;
        }
    }
    log.Start(Clock::now());
    Replay replay;
    if (options.replay) {
        auto loaded = LoadReplayFile(*options.replay);
        if (!loaded) {
            std::fprintf(err, "quarnel: %s\n", loaded.error().c_str());
            return 2;
        }
        replay = std::move(*loaded);
    }
    const uint32_t seed = options.seed.value_or(replay.seed.value_or(SeedFromTimeOfDay()));

    ReplayRecorder recorder;
    if (options.record) {
        if (const auto opened = recorder.Open(*options.record, seed); !opened) {
            std::fprintf(err, "quarnel: %s\n", opened.error().c_str());
            return 2;
        }
    }
    // Before SDL or anything else starts threads, so that they are made with the handlers in
    // place.
    StopSignals signals;
    // The pictures are decoded while SDL's video starts.
    auto decoding = std::async(std::launch::async, [] { return LoadPictures(PictureSources()); });
    SdlSession sdl;
    if (!sdl.Ok()) {
        std::fprintf(err, "quarnel: cannot open the display: %s\n", SDL_GetError());
        return 1;
    }
    int status = 0;
    try {
        // The sound device and its waves come up in the background while the rest does.
        SdlBackgroundSound sound(WaveFiles(), [err](const std::string& why) {
            std::fprintf(err, "quarnel: no sound, playing silently: %s\n", why.c_str());
        });
        // The components, in the main form's order.
        SdlSurface surface;
        SdlWindow window(ScreenWidth, ScreenHeight, ApplicationTitle, !options.window);
        window.SetIntegerScale(options.scale == ssInteger);
        surface.SetPresenter(&window);
        log.Renderer(window.RendererDescription());
        SdlImageList pictures(surface, decoding.get());
        if (const SurfacePtr icon = PaintIcon(pictures, AppIcon)) window.SetIcon(*icon);
        TickTimer timer;
        SdlInput devices(KeyboardAssigns, window.Handle());
        ReplayThenPlayer input(devices, options.replay ? &replay : nullptr);

        SdlErrorBox errors(window.Handle());
        StderrErrorBox console;
        GameState game{};
        TForm1 form(game, {surface, pictures, timer, input, sound, sound},
                    {window, errors, console}, highScoreFile);
        form.FormCreate(seed);
        window.Show();
        SDL_ShowCursor(SDL_DISABLE);
        status = MessageLoop(form, window, devices, input, recorder, log, signals).Run();
    } catch (const std::exception& e) {
        std::fprintf(err, "quarnel: %s\n", e.what());
        return 1;
    }
    if (const auto closed = recorder.Close(); !closed) {
        std::fprintf(err, "quarnel: the recording is incomplete: %s\n", closed.error().c_str());
        return 1;
    }
    return status;
}

}  // namespace quarnel
