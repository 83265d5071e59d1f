#include "app/HeadlessRun.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/DisplayPath.h"
#include "app/DrawTrace.h"
#include "app/HeadlessProgram.h"
#include "app/ReplayFile.h"
#include "app/TraceLine.h"
#include "platform/sdl/FrameFiles.h"
#include "platform/sdl/SdlImageList.h"
#include "platform/sdl/SdlSurface.h"
#include "render/PictureCatalogue.h"

namespace quarnel {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// The trace goes to a file of its own or to standard output. Lines are written straight into
// one buffer, which goes out in large writes. Before Open it is off, and Add and Finish do
// nothing.
class TraceOutput {
  public:
    bool Open(const std::string& name, std::FILE* err) {
        name_ = name;
        if (name == "-") {
            file_ = stdout;
        } else {
            owned_.reset(std::fopen(name.c_str(), "wb"));
            file_ = owned_.get();
            if (!file_)
                std::fprintf(err, "quarnel: %s: %s\n", DisplayPath(name).c_str(),
                             std::strerror(errno));
        }
        buffer_.resize(kBlockSize);
        return file_ != nullptr;
    }

    bool On() const { return file_ != nullptr; }

    // `draws` is the frame's draw list, or null when the trace leaves it out.
    void Add(uint64_t tick, const HeadlessProgram& program, const DrawTrace* draws) {
        if (!On()) return;
        const std::string_view caption = program.caption.Text();
        const std::vector<int>& waves = program.waves.Played();
        const size_t bound = TraceLineBound(caption.size(), waves.size()) +
                             (draws ? kDrawField.size() + draws->Bound() : 0) + 1;
        if (buffer_.size() - used_ < bound) {
            Flush();
            if (buffer_.size() < bound) buffer_.resize(bound);
        }
        char* out = WriteTraceLine(buffer_.data() + used_, tick, caption, program.game, waves);
        if (draws) out = draws->Write(WriteText(out, kDrawField));
        *out++ = '\n';
        used_ = static_cast<size_t>(out - buffer_.data());
    }

    // Writes out what is left; false, with the reason on `err`, when any write failed.
    bool Finish(std::FILE* err) {
        if (!On()) return true;
        Flush();
        if (ok_ && std::fflush(file_) != 0) Fail();
        if (owned_ && std::fclose(owned_.release()) != 0 && ok_) Fail();
        if (!ok_)
            std::fprintf(err, "quarnel: %s: %s\n", DisplayName().c_str(), std::strerror(error_));
        return ok_;
    }

  private:
    static constexpr size_t kBlockSize = 1 << 18;
    static constexpr std::string_view kDrawField = " draw=";

    void Flush() {
        if (ok_ && used_ && std::fwrite(buffer_.data(), 1, used_, file_) != used_) Fail();
        used_ = 0;
    }
    void Fail() {
        ok_ = false;
        error_ = errno;
    }
    std::string DisplayName() const {
        return name_ == "-" ? "standard output" : DisplayPath(name_);
    }

    std::string name_;
    std::unique_ptr<std::FILE, FileCloser> owned_;
    std::FILE* file_ = nullptr;
    std::vector<char> buffer_;
    size_t used_ = 0;
    bool ok_ = true;
    int error_ = 0;
};

}  // namespace

int RunHeadless(const CommandLine& options, const std::filesystem::path& highScoreFile,
                std::FILE* err) {
    const auto loaded = LoadReplayFile(*options.replay);
    if (!loaded) {
        std::fprintf(err, "quarnel: %s\n", loaded.error().c_str());
        return 2;
    }
    const Replay& replay = *loaded;
    std::optional<FrameFiles> frames;
    if (options.frames) {
        std::error_code failed;
        std::filesystem::create_directories(*options.frames, failed);
        if (failed) {
            std::fprintf(err, "quarnel: %s: %s\n", DisplayPath(*options.frames).c_str(),
                         failed.message().c_str());
            return 2;
        }
        frames.emplace(*options.frames);
    }
    TraceOutput trace;
    if (options.trace && !trace.Open(*options.trace, err)) return 2;

    // Pixels are composed only for the frame files, exactly as on screen; the draw list needs
    // the draws alone, and the rest of the trace neither.
    NullSurface noSurface;
    NullImageList noPictures;
    std::optional<SdlSurface> surface;
    std::optional<SdlImageList> pictures;
    if (frames) {
        try {
            surface.emplace();
            pictures.emplace(*surface, PictureSources());
        } catch (const std::exception& e) {
            std::fprintf(err, "quarnel: %s\n", e.what());
            return 1;
        }
        surface->SetPresenter(&*frames);
    }
    Surface& drawOn = surface ? static_cast<Surface&>(*surface) : noSurface;
    ImageList& drawWith = pictures ? static_cast<ImageList&>(*pictures) : noPictures;
    DrawTrace drawn(drawWith);
    drawn.SetOn(options.traceDraws);
    ImageList& drawThrough = options.traceDraws ? static_cast<ImageList&>(drawn) : drawWith;

    StderrErrorBox errors;
    HeadlessProgram program(drawOn, drawThrough, errors, highScoreFile);
    program.form.FormCreate(options.seed.value_or(replay.seed.value_or(SeedFromTimeOfDay())));

    const uint64_t ticks = options.ticks.value_or(replay.TickCount());
    ReplayCursor cursor(replay);
    for (uint64_t n = 1; n <= ticks; ++n) {
        drawn.Clear();
        program.Tick(cursor.Next());
        trace.Add(n, program, options.traceDraws ? &drawn : nullptr);
    }

    const bool saved = program.form.FormClose(TForm1::CloseSource::System).saved;
    const bool traced = trace.Finish(err);
    const bool framesWritten = !frames || !frames->Failed();
    if (!framesWritten) std::fprintf(err, "quarnel: %s\n", frames->Error().c_str());
    return saved && traced && framesWritten ? 0 : 1;
}

}  // namespace quarnel
