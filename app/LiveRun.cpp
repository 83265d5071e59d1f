#include "app/LiveRun.h"

#include <exception>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/Form1.h"
#include "app/LiveLoop.h"
#include "app/PlayerNotes.h"
#include "app/Watch.h"
#include "base/Report.h"
#include "link/GameLink.h"
#include "platform/input/KeyBindings.h"
#include "platform/os/StopSignals.h"
#include "platform/sdl/PageHooks.h"
#include "platform/sdl/SdlBackgroundSound.h"
#include "platform/sdl/SdlErrorBox.h"
#include "platform/sdl/SdlEventPump.h"
#include "platform/sdl/SdlIcon.h"
#include "platform/sdl/SdlImageList.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlMainLoop.h"
#include "platform/sdl/SdlSession.h"
#include "platform/sdl/SdlSurface.h"
#include "platform/sdl/SdlVirtualKeys.h"
#include "platform/sdl/SdlWatchKeys.h"
#include "platform/sdl/SdlWindow.h"
#include "render/AppIcon.h"
#include "render/PictureCatalogue.h"
#include "render/SoundCatalogue.h"
#include "replay/KeptGames.h"
#include "replay/ReplayRecorder.h"
#include "replay/ReplayThenPlayer.h"
#include "replay/TickLog.h"

namespace quarnel {

using Clock = TickTimer::Clock;

namespace {

// The games the player finishes, given to the page to keep in the browser.
class PageKeepsGames final : public GameKeeper {
  public:
    explicit PageKeepsGames(PageHooks& page) : page_(page) {}
    void Keep(const FinishedGame& game) override {
        page_.GameKept(game.text, game.score, game.ticks, game.day);
    }

  private:
    PageHooks& page_;
};

// All the live game is made of, in the order it is made. It lives on the heap: in a browser
// the page's loop goes on running it after RunLive has handed the page back its control, and
// it is never taken down there.
struct LiveParts {
    TickLog log;
    Replay replay;
    ReplayRecorder recorder;
    std::optional<StopSignals> signals;
    std::optional<SdlSession> sdl;
    std::optional<SdlBackgroundSound> sound;
    // The components, in the main form's order.
    std::optional<SdlSurface> surface;
    std::optional<SdlWindow> window;
    std::optional<SdlImageList> pictures;
    TickTimer timer;
    std::optional<SdlInput> devices;
    std::optional<ReplayThenPlayer> input;
    std::optional<SdlErrorBox> errors;
    StderrErrorBox console;
    GameState game{};
    std::optional<WatchGates> gates;
    std::optional<TForm1> form;
    std::optional<SdlEventPump> events;
    std::optional<LiveLoop> loop;
    std::optional<KeptGamesFolder> keptGames;
    std::optional<PageKeepsGames> pageKeeps;
    WatchCommands watchCommands;
    std::optional<Watch> watch;
};

}  // namespace

namespace {

// The keys that pause and go on, as the pause screen names them: the first two.
std::string PauseKeys(const KeyBindings& keys) {
    std::vector<std::string> names;
    for (const ActionKey& key : keys.keys[kaPause])
        if (names.size() < 2) names.push_back(KeyLabel(key));
    return KeysInWords(names);
}

}  // namespace

int RunLive(const CommandLine& options, const PlayerSettings& settings,
            const std::filesystem::path& highScoreFile,
            const std::optional<std::filesystem::path>& bestFile,
            const std::optional<std::filesystem::path>& gamesFolder, std::FILE* err) {
    const KeyBindings& keys = settings.keys;
    const auto parts = std::make_unique<LiveParts>();
    LiveParts& p = *parts;
    if (options.tickLog) {
        if (const auto opened = p.log.Open(*options.tickLog); !opened) {
            Report(err, opened.error());
            return 2;
        }
    }
    p.log.Start(Clock::now());
    if (options.replay) {
        auto loaded = LoadReplayOrLink(*options.replay);
        if (!loaded) {
            Report(err, loaded.error());
            return 2;
        }
        p.replay = std::move(*loaded);
    }
    const uint32_t seed = options.seed.value_or(p.replay.seed.value_or(SeedFromTimeOfDay()));

    if (options.record) {
        if (const auto opened = p.recorder.Open(*options.record, seed, options.day.value_or(""));
            !opened) {
            Report(err, opened.error());
            return 2;
        }
    }
    // Before SDL or anything else starts threads, so that they are made with the handlers in
    // place.
    p.signals.emplace();
    // The pictures are decoded while SDL's video starts.
    auto decoding = LoadPicturesAside(PictureSources(options.marks));
    try {
        p.sdl.emplace();
        // The sound device and its waves come up in the background while the rest does.
        SdlBackgroundSound& sound = p.sound.emplace(WaveFiles(), err);
        SdlSurface& surface = p.surface.emplace();
        SdlWindow& window =
            p.window.emplace(ScreenWidth, ScreenHeight, ApplicationTitle, !options.window);
        window.SetIntegerScale(options.scale == ssInteger);
        surface.SetPresenter(&window);
        p.log.Renderer(window.RendererDescription());
        SdlImageList& pictures = p.pictures.emplace(surface, decoding.get());
        if (const SurfacePtr icon = PaintIcon(pictures, AppIcon)) window.SetIcon(*icon);
        SdlInput& devices = p.devices.emplace(keys, window.Handle());
        devices.SetShortTaps(options.shortTaps);
        ReplayThenPlayer& input = p.input.emplace(devices, options.replay ? &p.replay : nullptr);

        SdlErrorBox& errors = p.errors.emplace(window.Handle());
        // Open, the gates pass everything on: only a watch ever shuts them.
        WatchGates& gates = p.gates.emplace(surface, pictures, sound, window);
        TForm1& form =
            p.form.emplace(p.game,
                           TForm1::Components{gates.Screen(), gates.Pictures(), p.timer, input,
                                              gates.Waves(), sound},
                           TForm1::Window{gates.Captions(), errors, p.console}, highScoreFile);
        form.FormCreate(seed);
        window.Show();
        p.sdl->HideCursor();
        p.events.emplace(window.Handle(), devices);
        p.loop.emplace(form, p.game, window, input, p.recorder, p.log, *p.signals);
        if (options.mute) p.loop->SetMuted(true);
        p.loop->KeepBest(PlayerBest(bestFile), err);
        GameKeeper* keeper = nullptr;
        if (PageHooks* page = ThePage())
            keeper = &p.pageKeeps.emplace(*page);
        else if (gamesFolder)
            keeper = &p.keptGames.emplace(*gamesFolder, err);
        p.loop->KeepGames(keeper, [&input] { return input.PlayerHas(); });
        if (options.watch) {
            p.watch.emplace(Watch::Parts{form, p.game, input, gates}, p.replay.TickCount(),
                            options.speed, &p.loop->Tape());
            const std::vector<WatchKey> watchKeys = ChooseWatchKeys(keys);
            p.events->SetWatch(&p.watchCommands, watchKeys);
            p.loop->SetWatch(&*p.watch, &p.watchCommands, WatchKeysInWords(watchKeys, keys));
        }
        PlayerNotes& notes = p.loop->Notes();
        notes = PlayerNotes(PauseKeys(keys));
        notes.SettingsSkipped(settings.fileName, settings.skipped, Clock::now());
        p.signals->OnSessionEnd([&p] {
            (void)p.loop->Turn({});  // sees the stop, and closes as for a signal
            (void)p.recorder.Close();
            return p.loop->ExitStatus();
        });
        RunMainLoop(*p.events, *p.loop);
        // What follows takes the loop down: a session's end from now on finds nothing to close.
        p.signals->OnSessionEnd(nullptr);
    } catch (const std::exception& e) {
        Report(err, e.what());
        return 1;
    }
    if (const auto closed = p.recorder.Close(); !closed) {
        Report(err, "the recording is incomplete: " + closed.error());
        return 1;
    }
    return p.loop->ExitStatus();
}

}  // namespace quarnel
