/*
 * Paints a text overlay onto a 16-bit frame. It uses a 5 by 9 dot font that is parsed at compile
 * time from a text sheet into one bit pattern per row. Lines are grouped by place (top, middle,
 * bottom), broken at spaces to fit between the margins, centred, and drawn in white over a black
 * shadow. Each dot is scaled to a square of pixels. When paused the whole frame is dimmed first;
 * otherwise a darker band is dimmed behind each block of text.
 */
#include "platform/compose/OverlayPicture.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

namespace quarnel {
namespace {

// The letters, 5 dots wide and 9 high: 7 above the line, 2 below for g, j, p, q, y and the
// comma. Sixteen to a block, each headed by its characters, ASCII 32 to 126 in order.
constexpr std::string_view Sheet = R"(
      !     "     #     $     %     &     '     (     )     *     +     ,     -     .     /
..... ..#.. .#.#. .#.#. ..#.. ##... .##.. ..#.. ...#. .#... ..... ..... ..... ..... ..... .....
..... ..#.. .#.#. .#.#. .#### ##..# #..#. ..#.. ..#.. ..#.. ..#.. ..#.. ..... ..... ..... ....#
..... ..#.. .#.#. ##### #.#.. ...#. #.#.. ..#.. .#... ...#. #.#.# ..#.. ..... ..... ..... ...#.
..... ..#.. ..... .#.#. .###. ..#.. .#... ..... .#... ...#. .###. ##### ..... ##### ..... ..#..
..... ..#.. ..... ##### ..#.# .#... #.#.# ..... .#... ...#. #.#.# ..#.. ..... ..... ..... .#...
..... ..... ..... .#.#. ####. #..## #..#. ..... ..#.. ..#.. ..#.. ..#.. ..##. ..... .##.. #....
..... ..#.. ..... .#.#. ..#.. ...## .##.# ..... ...#. .#... ..... ..... ..##. ..... .##.. .....
..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..#.. ..... ..... .....
..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... .#... ..... ..... .....
0     1     2     3     4     5     6     7     8     9     :     ;     <     =     >     ?
.###. ..#.. .###. ##### ...#. ##### ..##. ##### .###. .###. ..... ..... ...#. ..... .#... .###.
#...# .##.. #...# ...#. ..##. #.... .#... ....# #...# #...# .##.. .##.. ..#.. ..... ..#.. #...#
#..## ..#.. ....# ..#.. .#.#. ####. #.... ...#. #...# #...# .##.. .##.. .#... ##### ...#. ....#
#.#.# ..#.. ...#. ...#. #..#. ....# ####. ..#.. .###. .#### ..... ..... #.... ..... ....# ...#.
##..# ..#.. ..#.. ....# ##### ....# #...# .#... #...# ....# .##.. .##.. .#... ##### ...#. ..#..
#...# ..#.. .#... #...# ...#. #...# #...# .#... #...# ...#. .##.. .##.. ..#.. ..... ..#.. .....
.###. .###. ##### .###. ...#. .###. .###. .#... .###. .##.. ..... .#... ...#. ..... .#... ..#..
..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... .....
..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... .....
@     A     B     C     D     E     F     G     H     I     J     K     L     M     N     O
.###. .###. ####. .###. ####. ##### ##### .###. #...# .###. ..### #...# #.... #...# #...# .###.
#...# #...# #...# #...# #...# #.... #.... #...# #...# ..#.. ...#. #..#. #.... ##.## #...# #...#
....# #...# #...# #.... #...# #.... #.... #.... #...# ..#.. ...#. #.#.. #.... #.#.# ##..# #...#
.##.# ##### ####. #.... #...# ####. ####. #.### ##### ..#.. ...#. ##... #.... #.#.# #.#.# #...#
#.#.# #...# #...# #.... #...# #.... #.... #...# #...# ..#.. ...#. #.#.. #.... #...# #..## #...#
#.#.# #...# #...# #...# #...# #.... #.... #...# #...# ..#.. #..#. #..#. #.... #...# #...# #...#
.###. #...# ####. .###. ####. ##### #.... .#### #...# .###. .##.. #...# ##### #...# #...# .###.
..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... .....
..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... .....
P     Q     R     S     T     U     V     W     X     Y     Z     [     \     ]     ^     _
####. .###. ####. .#### ##### #...# #...# #...# #...# #...# ##### .###. ..... .###. ..#.. .....
#...# #...# #...# #.... ..#.. #...# #...# #...# #...# #...# ....# .#... #.... ...#. .#.#. .....
#...# #...# #...# #.... ..#.. #...# #...# #...# .#.#. .#.#. ...#. .#... .#... ...#. #...# .....
####. #...# ####. .###. ..#.. #...# #...# #.#.# ..#.. ..#.. ..#.. .#... ..#.. ...#. ..... .....
#.... #.#.# #.#.. ....# ..#.. #...# #...# #.#.# .#.#. ..#.. .#... .#... ...#. ...#. ..... .....
#.... #..#. #..#. ....# ..#.. #...# .#.#. #.#.# #...# ..#.. #.... .#... ....# ...#. ..... .....
#.... .##.# #...# ####. ..#.. .###. ..#.. .#.#. #...# ..#.. ##### .###. ..... .###. ..... #####
..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... .....
..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... .....
`     a     b     c     d     e     f     g     h     i     j     k     l     m     n     o
.#... ..... #.... ..... ....# ..... ..##. ..... #.... ..#.. ...#. #.... .##.. ..... ..... .....
..#.. ..... #.... ..... ....# ..... .#..# ..... #.... ..... ..... #.... ..#.. ..... ..... .....
...#. .###. #.##. .###. .##.# .###. .#... .#### #.##. .##.. ..##. #..#. ..#.. ##.#. #.##. .###.
..... ....# ##..# #.... #..## #...# ###.. #...# ##..# ..#.. ...#. #.#.. ..#.. #.#.# ##..# #...#
..... .#### #...# #.... #...# ##### .#... #...# #...# ..#.. ...#. ##... ..#.. #.#.# #...# #...#
..... #...# #...# #...# #...# #.... .#... #..## #...# ..#.. ...#. #.#.. ..#.. #.#.# #...# #...#
..... .#### ####. .###. .#### .###. .#... .##.# #...# .###. ...#. #..#. .###. #.#.# #...# .###.
..... ..... ..... ..... ..... ..... ..... ....# ..... ..... #..#. ..... ..... ..... ..... .....
..... ..... ..... ..... ..... ..... ..... .###. ..... ..... .##.. ..... ..... ..... ..... .....
p     q     r     s     t     u     v     w     x     y     z     {     |     }     ~
..... ..... ..... ..... .#... ..... ..... ..... ..... ..... ..... ...#. ..#.. .#... .....
..... ..... ..... ..... .#... ..... ..... ..... ..... ..... ..... ..#.. ..#.. ..#.. .....
####. .#### #.##. .#### ###.. #...# #...# #...# #...# #...# ##### ..#.. ..#.. ..#.. .#...
#...# #...# ##..# #.... .#... #...# #...# #...# .#.#. #...# ...#. .#... ..#.. ...#. #.#.#
#...# #...# #.... .###. .#... #...# #...# #.#.# ..#.. #...# ..#.. ..#.. ..#.. ..#.. ...#.
##..# #..## #.... ....# .#..# #..## .#.#. #.#.# .#.#. #..## .#... ..#.. ..#.. ..#.. .....
#.##. .##.# #.... ####. ..##. .##.# ..#.. .#.#. #...# .##.# ##### ...#. ..#.. .#... .....
#.... ....# ..... ..... ..... ..... ..... ..... ..... ....# ..... ..... ..... ..... .....
#.... ....# ..... ..... ..... ..... ..... ..... ..... .###. ..... ..... ..... ..... .....
)";

// Character code of the sheet's first letter; codes from here to First + Count - 1 have glyphs.
constexpr int First = 32;
constexpr int Count = 95;
constexpr int Columns = 5;
constexpr int Rows = 9;
// Five dots of letter plus one of gap.
constexpr int Advance = 6;      // dots from one letter to the next
constexpr int LineHeight = 11;  // dots from one line to the next
constexpr int PerBlock = 16;

using Glyph = std::array<uint8_t, Rows>;  // a row each, the leftmost dot the highest bit

// Evaluated at compile time, so the sheet is parsed once and any out-of-range index fails the
// build.
constexpr std::array<Glyph, Count> Font = [] {
    std::array<Glyph, Count> font{};
    // The sheet's lines, the empty first one left out.
    std::array<std::string_view, (Count + PerBlock - 1) / PerBlock*(Rows + 1)> lines{};
    // Starting at 1 skips the newline that opens the raw string; every sheet line ends in a
    // newline, including the last.
    std::size_t start = 1, n = 0;
    while (start < Sheet.size() && n < lines.size()) {
        const std::size_t end = Sheet.find('\n', start);
        lines[n++] = Sheet.substr(start, end - start);
        start = end + 1;
    }
    for (int c = 0; c < Count; ++c) {
        // For c = 17, block is 1 and column is 6, the second letter of the second block.
        const int block = c / PerBlock, column = (c % PerBlock) * Advance;
        for (int row = 0; row < Rows; ++row) {
            const std::string_view line = lines[block * (Rows + 1) + 1 + row];
            uint8_t bits = 0;
            for (int x = 0; x < Columns; ++x)
                bits = static_cast<uint8_t>(bits << 1 | (line[column + x] == '#'));
            font[c][row] = bits;
        }
    }
    return font;
}();

const Glyph& GlyphOf(char c) {
    // Read as unsigned so bytes above 127 fall outside the range rather than becoming negative.
    const int code = static_cast<unsigned char>(c);
    // Any character without a glyph is drawn as the question mark.
    return Font[code >= First && code < First + Count ? code - First : '?' - First];
}

constexpr uint16_t White = 0xFFFF;
constexpr uint16_t Black = 0x0000;
constexpr int Margin = 8;  // pixels kept clear at the picture's edges

struct Target {
    void* pixels;
    int pitch, width, height;

    uint16_t* Row(int y) const {
        return reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(pixels) +
                                           static_cast<std::ptrdiff_t>(y) * pitch);
    }
    // Clamped to the frame; if x1 ends up left of x0, std::max makes each row's range empty, and
    // rows outside the frame are not visited.
    void Fill(int x0, int y0, int x1, int y1, uint16_t colour) const {
        x0 = std::max(x0, 0), y0 = std::max(y0, 0);
        x1 = std::min(x1, width), y1 = std::min(y1, height);
        for (int y = y0; y < y1; ++y)
            std::fill(Row(y) + x0, Row(y) + std::max(x0, x1), colour);
    }
    // Each of red, green and blue shifted down `by` bits, with the bits each lends the next
    // cleared: halved, or quartered.
    void Dim(int x0, int y0, int x1, int y1, int by) const {
        x0 = std::max(x0, 0), y0 = std::max(y0, 0);
        x1 = std::min(x1, width), y1 = std::min(y1, height);
        // Any `by` other than 1 takes the quartering mask.
        const uint16_t keep = by == 1 ? 0x7BEF : 0x39E7;
        for (int y = y0; y < y1; ++y) {
            uint16_t* row = Row(y);
            for (int x = x0; x < x1; ++x)
                row[x] = static_cast<uint16_t>((row[x] >> by) & keep);
        }
    }
    // Each dot becomes a size by size square and letters start Advance * size apart; at size 2,
    // letter i starts at left + 12i.
    void Text(std::string_view text, int left, int top, int size, uint16_t colour) const {
        for (std::size_t i = 0; i < text.size(); ++i) {
            const Glyph& glyph = GlyphOf(text[i]);
            const int x0 = left + static_cast<int>(i) * Advance * size;
            for (int row = 0; row < Rows; ++row)
                for (int col = 0; col < Columns; ++col)
                    if ((glyph[row] >> (Columns - 1 - col)) & 1)
                        Fill(x0 + col * size, top + row * size, x0 + (col + 1) * size,
                             top + (row + 1) * size, colour);
        }
    }
};

// A line as it stands on the picture: one row of text, of one size.
struct TextRow {
    std::string_view text;
    int size;
};

// `text` broken at spaces into rows of at most `fits` letters; a word longer than that is cut.
void Break(std::string_view text, int size, int fits, std::vector<TextRow>& rows) {
    // At least one letter per row, so each pass removes something and the loop ends.
    fits = std::max(fits, 1);
    while (text.size() > static_cast<std::size_t>(fits)) {
        // rfind searches positions up to `fits`, so a space just after `fits` letters still allows
        // a full row.
        std::size_t cut = text.rfind(' ', static_cast<std::size_t>(fits));
        // Breaking at a space drops that space; with none, or one at the front, the text is cut
        // hard at `fits`. For "ab cd ef" with fits 4, the rows are "ab", "cd", "ef".
        const std::size_t next = cut == std::string_view::npos || cut == 0 ? fits : cut + 1;
        if (cut == std::string_view::npos || cut == 0) cut = fits;
        rows.push_back({text.substr(0, cut), size});
        text.remove_prefix(next);
    }
    rows.push_back({text, size});
}

// The gap after the last letter is left out: "Hi" at size 2 is (12 - 1) * 2 = 22 pixels.
int Width(const TextRow& row) {
    return row.text.empty() ? 0 : (static_cast<int>(row.text.size()) * Advance - 1) * row.size;
}

}  // namespace

void PaintOverlay(void* pixels, int pitch, int width, int height, const Overlay& overlay) {
    const Target target{pixels, pitch, width, height};
    // Dimming happens before any text, so the letters keep full brightness.
    if (overlay.paused) target.Dim(0, 0, width, height, 1);
    // Lines of one place are gathered in their order in overlay.lines and laid out as one block.
    for (const OverlayLine::Place place :
         {OverlayLine::Place::Top, OverlayLine::Place::Middle, OverlayLine::Place::Bottom}) {
        std::vector<TextRow> rows;
        for (const OverlayLine& line : overlay.lines)
            if (line.place == place)
                Break(line.text, line.size, (width - 2 * Margin) / (Advance * line.size), rows);
        if (rows.empty()) continue;
        int total = 0, widest = 0;
        for (const TextRow& row : rows) {
            total += LineHeight * row.size;
            widest = std::max(widest, Width(row));
        }
        // The last row's spacing below it is no part of the block.
        total -= (LineHeight - Rows) * rows.back().size;
        // Middle blocks are centred vertically; top and bottom blocks sit a margin from their
        // edge.
        const int top = place == OverlayLine::Place::Top      ? Margin
                        : place == OverlayLine::Place::Bottom ? height - Margin - total
                                                       : (height - total) / 2;
        // Where the frame is not dimmed as a whole, a band of it is, darker, for the text to
        // read on whatever lies beneath.
        if (!overlay.paused)
            target.Dim((width - widest) / 2 - Margin, top - Margin / 2,
                       (width + widest) / 2 + Margin, top + total + Margin / 2, 2);
        int y = top;
        for (const TextRow& row : rows) {
            const int left = (width - Width(row)) / 2;
            // A shadow down and to the right, so the letters read over any colour.
            const int shadow = std::max(1, row.size / 2);
            // The shadow goes first so the white letters cover it where they overlap.
            target.Text(row.text, left + shadow, y + shadow, row.size, Black);
            target.Text(row.text, left, y, row.size, White);
            y += LineHeight * row.size;
        }
    }
}

}  // namespace quarnel
