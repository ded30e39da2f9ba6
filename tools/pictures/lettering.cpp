// Setting text with FreeType: hinted two-level rendering at the size the pictures need, so
// strokes come out crisp without any grey to round off.
#include "tools/pictures/lettering.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace pictures {

bool Mask::Empty() const {
  return std::find(ink.begin(), ink.end(), std::uint8_t{1}) == ink.end();
}

// The bounds are inclusive and start out inverted, so a mask without ink comes back with x2 = -1,
// below x1. Render uses that to recognise blank text.
void Mask::InkBounds(int& x1, int& y1, int& x2, int& y2) const {
  x1 = width, y1 = height, x2 = -1, y2 = -1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (At(x, y)) {
        x1 = std::min(x1, x), x2 = std::max(x2, x);
        y1 = std::min(y1, y), y2 = std::max(y2, y);
      }
}

struct Lettering::Impl {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  // Height of a capital in font units; Render divides by it to turn a wanted capital height into
  // an em size.
  double capHeightUnits = 0;
};

Lettering::Lettering(const std::string& fontPath) : impl_(std::make_unique<Impl>()) {
  if (FT_Init_FreeType(&impl_->library)) throw std::runtime_error("FreeType does not start");
  if (FT_New_Face(impl_->library, fontPath.c_str(), 0, &impl_->face))
    throw std::runtime_error("cannot open the font " + fontPath);
  // The font's own capital height is used when its OS/2 table gives a positive one; otherwise 0.73
  // of the em stands in, which is 730 for a 1000-unit em.
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(impl_->face, FT_SFNT_OS2));
  impl_->capHeightUnits = (os2 && os2->sCapHeight > 0) ? os2->sCapHeight
                                                       : 0.73 * impl_->face->units_per_EM;
}

Lettering::~Lettering() {
  // The face goes first, because closing the library also destroys the faces opened from it.
  if (impl_->face) FT_Done_Face(impl_->face);
  if (impl_->library) FT_Done_FreeType(impl_->library);
}

// Draws the letters one after another onto an oversized mask, then trims the empty columns. Though
// const, it sets the size and refills the glyph slot of the one shared face, so calls on the same
// Lettering must not run at the same time.
Mask Lettering::Render(const std::string& text, const TextStyle& style) const {
  FT_Face face = impl_->face;
  // With the 0.73 fallback, a capital height of 18 needs an em of 18 / 0.73, about 24.66 pixels.
  const double emPixels = style.capHeightPixels * face->units_per_EM / impl_->capHeightUnits;
  // Sizes are in 1/64 point, and at 72 dpi a point is a pixel. The width scale applies across
  // only, so narrowing a text keeps its height.
  FT_Set_Char_Size(face, FT_F26Dot6(std::lround(emPixels * style.widthScale * 64)),
                   FT_F26Dot6(std::lround(emPixels * 64)), 72, 72);
  const FT_Pos embolden = FT_Pos(std::lround(style.emboldenPixels * 64));

  // Generous room around the line; cut down afterwards.
  const int margin = int(emPixels) + 8;
  Mask line;
  // For an em of 24.66 the margin is 32, the height 49 + 64 = 113 and the baseline row 32 + 24 =
  // 56.
  line.height = int(emPixels * 2) + 2 * margin;
  line.baselineRow = margin + int(emPixels);
  line.width = int(text.size() * (emPixels * style.widthScale + style.letterGapPixels + 8)) +
               2 * margin;
  line.ink.assign(std::size_t(line.width) * line.height, 0);

  FT_Pos penX = FT_Pos(margin) * 64;
  // Each byte is taken as one character code; unsigned keeps codes above 127 from turning
  // negative.
  for (unsigned char ch : text) {
    // Embedded bitmaps are refused because the emboldening below needs an outline.
    if (FT_Load_Char(face, ch, FT_LOAD_NO_BITMAP | (style.gridFitAcross ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_LIGHT)))
      throw std::runtime_error(std::string("the font has no glyph for '") + char(ch) + "'");
    FT_GlyphSlot slot = face->glyph;
    // This must come before rendering, which turns the outline in the slot into a bitmap.
    if (embolden) FT_Outline_Embolden(&slot->outline, embolden);
    // Fully hinted glyphs come out two-level; lightly hinted ones are rendered in grey and cut
    // at half coverage, which keeps their shapes even at narrow widths.
    const FT_Render_Mode mode = style.gridFitAcross ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL;
    if (FT_Render_Glyph(slot, mode))
      throw std::runtime_error(std::string("cannot render '") + char(ch) + "'");
    const FT_Bitmap& bitmap = slot->bitmap;
    // The pen is rounded to the nearest pixel only here: 2080/64 = 32.5 becomes 33. bitmap_top
    // counts upwards from the baseline while mask rows count down, hence the subtraction below.
    const int left = int((penX + 32) >> 6) + slot->bitmap_left;
    const int top = line.baselineRow - slot->bitmap_top;
    for (unsigned row = 0; row < bitmap.rows; ++row)
      for (unsigned col = 0; col < bitmap.width; ++col) {
        // Rows are `pitch` bytes apart, which can be more than the pixels need. In the one-bit
        // format the leftmost pixel is the high bit: column 10 is bit 0x20 of byte 1.
        const std::uint8_t* bits = bitmap.buffer + row * bitmap.pitch;
        const bool ink = bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? (bits[col / 8] & (0x80 >> (col % 8))) != 0
                                                                 : bits[col] >= 128;
        if (ink) line.Set(left + int(col), top + int(row));
      }
    // The pen keeps its fraction, so rounding errors do not add up along the line. The advance
    // grows by the emboldening to make room for the thicker strokes.
    penX += slot->advance.x + embolden + FT_Pos(style.letterGapPixels) * 64;
  }

  // Cut to the ink left and right; keep the rows so the baseline stays put.
  int x1, y1, x2, y2;
  line.InkBounds(x1, y1, x2, y2);
  // Text without ink, such as a lone space, gives width 0 but keeps its height and baseline.
  if (x2 < x1) return Mask{0, line.height, line.baselineRow, {}};
  Mask cut;
  cut.width = x2 - x1 + 1;
  cut.height = line.height;
  cut.baselineRow = line.baselineRow;
  cut.ink.assign(std::size_t(cut.width) * cut.height, 0);
  for (int y = 0; y < cut.height; ++y)
    for (int x = 0; x < cut.width; ++x)
      if (line.At(x1 + x, y)) cut.Set(x, y);
  return cut;
}

// Tests the source mask rather than the growing ring, so the ring stays one pixel wide; diagonal
// neighbours count. The result has the size of the input, so ink on the mask's edge gets no ring
// beyond it.
Mask Ring(const Mask& mask) {
  Mask ring = mask;
  std::fill(ring.ink.begin(), ring.ink.end(), 0);
  for (int y = 0; y < mask.height; ++y)
    for (int x = 0; x < mask.width; ++x) {
      if (mask.At(x, y)) continue;
      bool touches = false;
      for (int dy = -1; dy <= 1 && !touches; ++dy)
        for (int dx = -1; dx <= 1 && !touches; ++dx) touches = mask.At(x + dx, y + dy);
      if (touches) ring.Set(x, y);
    }
  return ring;
}

// Size and baselineRow stay the same, so the result can be combined with the original pixel by
// pixel.
Mask Shifted(const Mask& mask, int dx, int dy) {
  Mask moved = mask;
  std::fill(moved.ink.begin(), moved.ink.end(), 0);
  for (int y = 0; y < mask.height; ++y)
    for (int x = 0; x < mask.width; ++x)
      if (mask.At(x, y)) moved.Set(x + dx, y + dy);
  return moved;
}

// Pixels are matched by column and row from the top left; baselineRow plays no part in this or in
// the two functions below.
Mask Minus(const Mask& a, const Mask& b) {
  Mask result = a;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (b.At(x, y)) result.ink[y * a.width + x] = 0;
  return result;
}

// The result has the size of `a`, so ink of `b` beyond that size is lost.
Mask Union(const Mask& a, const Mask& b) {
  Mask result = a;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (b.At(x, y)) result.Set(x, y);
  return result;
}

Mask Intersection(const Mask& a, const Mask& b) {
  Mask result = a;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (!b.At(x, y)) result.ink[y * a.width + x] = 0;
  return result;
}

// Fills inwards from all four edges through ink-free pixels, moving only across and down or up.
// Closed counters are never reached: in a 3x3 mask with ink everywhere but the centre, the centre
// is not outside.
Mask Outside(const Mask& mask) {
  Mask outside = mask;
  std::fill(outside.ink.begin(), outside.ink.end(), 0);
  std::vector<std::pair<int, int>> stack;
  auto visit = [&](int x, int y) {
    if (x < 0 || x >= mask.width || y < 0 || y >= mask.height) return;
    if (mask.At(x, y) || outside.At(x, y)) return;
    // Marking before pushing keeps a pixel from being queued again by its other neighbours.
    outside.Set(x, y);
    stack.push_back({x, y});
  };
  for (int x = 0; x < mask.width; ++x) visit(x, 0), visit(x, mask.height - 1);
  for (int y = 0; y < mask.height; ++y) visit(0, y), visit(mask.width - 1, y);
  while (!stack.empty()) {
    auto [x, y] = stack.back();
    stack.pop_back();
    visit(x + 1, y), visit(x - 1, y), visit(x, y + 1), visit(x, y - 1);
  }
  return outside;
}

Mask Padded(const Mask& mask, int margin) {
  Mask padded;
  padded.width = mask.width + 2 * margin;
  padded.height = mask.height + 2 * margin;
  // The baseline moves down with the ink, so text placed by its baseline stays at the same height.
  padded.baselineRow = mask.baselineRow + margin;
  padded.ink.assign(std::size_t(padded.width) * padded.height, 0);
  for (int y = 0; y < mask.height; ++y)
    for (int x = 0; x < mask.width; ++x)
      if (mask.At(x, y)) padded.Set(x + margin, y + margin);
  return padded;
}

}  // namespace pictures
