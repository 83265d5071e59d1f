#pragma once

// Frames composed the way the game composed them before: SDL's own fill of the whole surface,
// then every draw, in the order asked, as SDL's run-length encoded colour-keyed blit. Kept
// only to measure the game's composition against.

#include <SDL.h>

#include <stdexcept>
#include <vector>

#include "platform/devices/Surface.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/SdlSurface.h"
#include "render/PictureCatalogue.h"

namespace quarnel::bench {

class SdlBlitPictures final : public Surface, public ImageList {
  public:
    SdlBlitPictures()
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, ScreenWidth, ScreenHeight, 16, ScreenFormat)) {
        if (!surface_) throw std::runtime_error(SDL_GetError());
        for (const PictureSource& source : PictureSources()) {
            SurfacePtr decoded(SDL_LoadBMP_RW(
                SDL_RWFromConstMem(source.bmp.data(), static_cast<int>(source.bmp.size())), 1));
            if (!decoded) throw std::runtime_error(SDL_GetError());
            SurfacePtr pixels(SDL_ConvertSurface(decoded.get(), surface_->format, 0));
            if (!pixels) throw std::runtime_error(SDL_GetError());
            const uint32_t rgb = source.transparentRgb;
            SDL_SetColorKey(
                pixels.get(), SDL_TRUE,
                SDL_MapRGB(pixels->format, (rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff));
            SDL_SetSurfaceRLE(pixels.get(), 1);
            // SDL encodes the runs at the first blit.
            SDL_BlitSurface(pixels.get(), nullptr, surface_.get(), nullptr);
            const PatternGrid grid =
                CutIntoPatterns(pixels->w, pixels->h, source.patternWidth, source.patternHeight);
            items_.push_back({std::move(pixels), grid});
        }
    }

    void FillSurface(uint16_t colour) override { SDL_FillRect(surface_.get(), nullptr, colour); }
    void FlipSurface() override {}
    void DrawPattern(int item, int x, int y, int pattern) override {
        if (item < 0 || item >= static_cast<int>(items_.size())) return;
        const Item& it = items_[item];
        if (!it.grid.Has(pattern)) return;
        SDL_Rect from{it.grid.Left(pattern), it.grid.Top(pattern), it.grid.width, it.grid.height};
        SDL_Rect to{x, y, it.grid.width, it.grid.height};
        SDL_BlitSurface(it.pixels.get(), &from, surface_.get(), &to);
    }

    const SDL_Surface& Pixels() const { return *surface_; }

  private:
    struct Item {
        SurfacePtr pixels;
        PatternGrid grid;
    };
    SurfacePtr surface_;
    std::vector<Item> items_;
};

}  // namespace quarnel::bench
