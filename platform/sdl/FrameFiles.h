#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Expected.h"
#include "platform/sdl/FramePresenter.h"
#include "platform/sdl/SdlHandles.h"

namespace quarnel {

// Presents each frame by writing it to DIR/000001.bmp, DIR/000002.bmp, ... in turn. After a
// failed write it writes nothing more and keeps the reason.
class FrameFiles final : public FramePresenter {
  public:
    explicit FrameFiles(std::filesystem::path directory) : directory_(std::move(directory)) {}

    void Present(const SDL_Surface& frame, bool changed) override;

    // Whether every frame so far was written; the error reads "path: reason".
    Expected<void, std::string> Status() const;
    uint64_t Written() const { return written_; }

  private:
    bool Failed() const { return !error_.empty(); }
    // Widens and encodes the frame into encoded_; false, with the reason kept, on failure.
    bool Encode(const SDL_Surface& frame, const std::filesystem::path& path);

    std::filesystem::path directory_;
    uint64_t written_ = 0;
    std::string error_;
    SurfacePtr wide_;               // reused from frame to frame
    std::vector<uint8_t> encoded_;  // likewise
    size_t encodedSize_ = 0;        // of the last frame encoded; 0 before the first
};

}  // namespace quarnel
