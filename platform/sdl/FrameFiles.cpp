#include "platform/sdl/FrameFiles.h"

#include <cstdio>

#include "base/Utf8Path.h"
#include "platform/compose/Rgb565.h"
#include "platform/os/File.h"

namespace quarnel {

bool FrameFiles::Encode(const SDL_Surface& frame, const std::filesystem::path& path) {
    // Widened to 32 bits exactly as the window widens it, so a frame file holds the very
    // colours shown on screen; SDL then stores it as a 24-bit BMP without further rounding.
    if (!wide_ || wide_->w != frame.w || wide_->h != frame.h)
        wide_.reset(
            SDL_CreateRGBSurfaceWithFormat(0, frame.w, frame.h, 32, SDL_PIXELFORMAT_RGB888));
    if (!wide_) {
        error_ = Utf8FromPath(path) + ": cannot widen the frame: " + SDL_GetError();
        return false;
    }
    WidenRgb565(frame.w, frame.h, frame.pixels, frame.pitch, wide_->pixels, wide_->pitch);

    // Encoded in memory first, so that a failed write is reported with the system's reason.
    const size_t rowBytes = (static_cast<size_t>(frame.w) * 3 + 3) & ~size_t{3};
    encoded_.resize(138 + rowBytes * frame.h);  // room for the largest BMP header SDL writes
    const RWopsPtr memory(SDL_RWFromMem(encoded_.data(), static_cast<int>(encoded_.size())));
    Sint64 size = -1;
    if (memory && SDL_SaveBMP_RW(wide_.get(), memory.get(), /*freedst=*/0) == 0)
        size = SDL_RWtell(memory.get());
    if (size <= 0) {
        error_ = Utf8FromPath(path) + ": cannot encode the frame: " + SDL_GetError();
        return false;
    }
    encodedSize_ = static_cast<size_t>(size);
    return true;
}

Expected<void, std::string> FrameFiles::Status() const {
    if (Failed()) return Unexpected(error_);
    return {};
}

void FrameFiles::Present(const SDL_Surface& frame, bool changed) {
    if (Failed()) return;
    char name[32];
    std::snprintf(name, sizeof name, "%06llu.bmp", static_cast<unsigned long long>(written_) + 1);
    const std::filesystem::path path = directory_ / name;

    // An unchanged frame is the file before it again.
    if (changed || encodedSize_ == 0) {
        encodedSize_ = 0;
        if (!Encode(frame, path)) return;
    }

    auto file = FileHandle::Create(path);
    if (!file) {
        error_ = Utf8FromPath(path) + ": " + file.error().Message();
        return;
    }
    auto wrote = file->WriteAll({reinterpret_cast<const char*>(encoded_.data()), encodedSize_});
    if (const auto closed = file->Close(); wrote && !closed) wrote = Unexpected(closed.error());
    if (!wrote) {
        error_ = Utf8FromPath(path) + ": " + wrote.error().Message();
        // A cut-off picture would pass for a frame of the game.
        (void)RemoveFile(path);
        return;
    }
    ++written_;
}

}  // namespace quarnel
