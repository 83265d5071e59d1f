/*
 * Plays a recorded game with no window, sound or waiting, and reports how it went as an exit
 * status. It loads the replay, makes the frames directory and opens the trace when asked, then
 * wires a HeadlessProgram to real SDL drawing only when frame files are written. It feeds one
 * recorded input per tick and adds each tick to the trace, then closes as the system would.
 * Failures before play return 2, failing picture setup returns 1, and afterwards 1 means the save,
 * trace or frames failed.
 */
#include "app/HeadlessRun.h"

#include <optional>
#include <stdexcept>
#include <string>

#include "app/HeadlessProgram.h"
#include "base/DisplayPath.h"
#include "base/Report.h"
#include "base/Utf8Path.h"
#include "link/GameLink.h"
#include "platform/sdl/FrameFiles.h"
#include "platform/sdl/SdlImageList.h"
#include "platform/sdl/SdlSurface.h"
#include "render/PictureCatalogue.h"
#include "replay/DrawTrace.h"
#include "replay/ReplayFile.h"
#include "replay/TraceOutput.h"

namespace quarnel {

int RunHeadless(const CommandLine& options, const std::filesystem::path& highScoreFile,
                std::FILE* err) {
    // options.replay must be set when this is called; it is dereferenced unchecked.
    const auto loaded = LoadReplayOrLink(*options.replay);
    if (!loaded) {
        Report(err, loaded.error());
        return 2;
    }
    const Replay& replay = *loaded;
    std::optional<FrameFiles> frames;
    if (options.frames) {
        std::error_code failed;
        const std::filesystem::path framesDir = PathFromUtf8(*options.frames);
        // The error_code form reports a failure instead of throwing; a directory that already
        // exists is no failure.
        std::filesystem::create_directories(framesDir, failed);
        if (failed) {
            Report(err, DisplayPath(*options.frames) + ": " + failed.message());
            return 2;
        }
        frames.emplace(framesDir);
    }
    TraceOutput trace;
    if (options.trace) {
        if (const auto opened = trace.Open(*options.trace); !opened) {
            Report(err, opened.error());
            return 2;
        }
    }

    // Pixels are composed only for the frame files, exactly as on screen; the draw list needs
    // the draws alone, and the rest of the trace neither.
    NullSurface noSurface;
    NullImageList noPictures;
    std::optional<SdlSurface> surface;
    std::optional<SdlImageList> pictures;
    if (frames) {
        try {
            // The SDL surface and pictures are built only for frame files; their constructors
            // report failure by throwing.
            surface.emplace();
            pictures.emplace(*surface, PictureSources(options.marks));
        } catch (const std::exception& e) {
            Report(err, e.what());
            return 1;
        }
        surface->SetPresenter(&*frames);
    }
    Surface& drawOn = surface ? static_cast<Surface&>(*surface) : noSurface;
    ImageList& drawWith = pictures ? static_cast<ImageList&>(*pictures) : noPictures;
    // DrawTrace wraps the picture list and is drawn through only with --trace-draws.
    DrawTrace drawn(drawWith);
    drawn.SetOn(options.traceDraws);
    ImageList& drawThrough = options.traceDraws ? static_cast<ImageList&>(drawn) : drawWith;

    StderrErrorBox errors;
    HeadlessProgram program(drawOn, drawThrough, errors, highScoreFile);
    // The seed is the option's, then the replay's, then the time of day: with no --seed and a
    // replay seeded 42, the game runs on 42.
    program.form.FormCreate(options.seed.value_or(replay.seed.value_or(SeedFromTimeOfDay())));

    // Without --ticks the whole recording is played.
    const uint64_t ticks = options.ticks.value_or(replay.TickCount());
    ReplayCursor cursor(replay);
    for (uint64_t n = 1; n <= ticks; ++n) {
        // Cleared before each tick, so the trace gets only that tick's draws; ticks are numbered
        // from 1.
        drawn.Clear();
        program.Tick(cursor.Next());
        trace.Add(n, program.caption.Text(), program.game, program.waves.Played(),
                  options.traceDraws ? &drawn : nullptr);
    }

    // A system close never waits for an answer; only whether the score was saved is kept for the
    // status.
    const bool saved = program.form.FormClose(TForm1::CloseSource::System).saved;
    const auto traced = trace.Finish();
    if (!traced) Report(err, traced.error());
    const auto framesWritten = frames ? frames->Status() : Expected<void, std::string>();
    if (!framesWritten) Report(err, framesWritten.error());
    // Status 0 needs the save, the trace and the frame files all to have succeeded.
    return saved && traced && framesWritten ? 0 : 1;
}

}  // namespace quarnel
