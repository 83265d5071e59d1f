#pragma once

#include <SDL.h>

#include <string>

namespace quarnel {

// How the window puts a frame on screen, scaled to fit with its aspect kept and black bars
// around it: through one of SDL's renderers, or straight into the window's own pixels.
class WindowPicture {
  public:
    virtual ~WindowPicture() = default;
    // Shows a frame whose pixels may differ from those shown before.
    virtual void Show(const SDL_Surface& frame) = 0;
    // Draws the whole window again, as after it was uncovered or resized; black until a frame
    // has been shown.
    virtual void Redraw() = 0;
    // What draws, for the tick log: the renderer, with "vsync" or "no vsync", or the window.
    virtual std::string Description() const = 0;
    // Scales by the largest whole multiple that fits, for even pixels, instead of as large as
    // fits; where not even one multiple fits, the picture is fitted rather than cut off.
    virtual void SetIntegerScale(bool on) = 0;
};

// The rectangle a picture of width x height takes in an output of w x h when scaled to fit
// with its aspect kept: centred, the bars left over on two sides. With `wholeMultiple`, the
// largest whole multiple that fits, centred, unless not even one does.
SDL_Rect FitInto(int width, int height, int w, int h, bool wholeMultiple = false);

}  // namespace quarnel
