#include "platform/compose/PausedPicture.h"

#include <array>
#include <cstddef>

namespace quarnel {
namespace {

// The letters of PAUSED, 5 x 7, one row of five bits each, the leftmost the highest.
using Glyph = std::array<uint8_t, 7>;
constexpr std::array<Glyph, 6> Word = {{
    {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10},  // P
    {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11},  // A
    {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E},  // U
    {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E},  // S
    {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F},  // E
    {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E},  // D
}};
constexpr int Dot = 8;  // screen pixels a side for each pixel of a letter
constexpr int Advance = 6;
constexpr uint16_t White = 0xFFFF;
constexpr uint16_t Black = 0x0000;

uint16_t* Row(void* pixels, int pitch, int y) {
    return reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(pixels) +
                                       static_cast<std::ptrdiff_t>(y) * pitch);
}

void FillSquare(void* pixels, int pitch, int width, int height, int x0, int y0, uint16_t colour) {
    for (int y = y0; y < y0 + Dot; ++y)
        if (y >= 0 && y < height)
            for (int x = x0; x < x0 + Dot; ++x)
                if (x >= 0 && x < width) Row(pixels, pitch, y)[x] = colour;
}

void PaintWord(void* pixels, int pitch, int width, int height, int left, int top, uint16_t colour) {
    for (std::size_t letter = 0; letter < Word.size(); ++letter)
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if ((Word[letter][row] >> (4 - col)) & 1)
                    FillSquare(pixels, pitch, width, height,
                               left + (static_cast<int>(letter) * Advance + col) * Dot,
                               top + row * Dot, colour);
}

}  // namespace

void PaintPaused(void* pixels, int pitch, int width, int height) {
    for (int y = 0; y < height; ++y) {
        uint16_t* row = Row(pixels, pitch, y);
        // Each of red, green and blue halved: shifted down with the bit each lends the next
        // cleared.
        for (int x = 0; x < width; ++x)
            row[x] = static_cast<uint16_t>((row[x] >> 1) & 0x7BEF);
    }
    const int wordWidth = (static_cast<int>(Word.size()) * Advance - 1) * Dot;
    const int left = (width - wordWidth) / 2;
    const int top = (height - 7 * Dot) / 2;
    // A shadow a dot down and right, so the word reads over any colour.
    PaintWord(pixels, pitch, width, height, left + Dot / 2, top + Dot / 2, Black);
    PaintWord(pixels, pitch, width, height, left, top, White);
}

}  // namespace quarnel
