// The three font sheets of big letters. Each letter is a white face with a cyan edge and a
// magenta shadow on black, set narrow enough that its ink stays clear of the two columns the
// next letter of a banner covers, on one baseline for letters, digits and signs alike.
#include <algorithm>
#include <fstream>
#include <set>
#include <stdexcept>

#include "tools/pictures/pictures.h"

namespace pictures {

namespace {

// Where a letter's parts may go inside its 29x51 cell.
constexpr int kFaceLeft = 2;        // face columns 2-23: the edge adds one each side, the shadow
constexpr int kFaceRight = 23;      // one more on the right, so ink ends at column 25 and
constexpr int kInkRightLimit = 25;  // column 26 stays clear before the next letter begins
constexpr int kFaceTop = 1;
constexpr int kFaceBottom = 48;
constexpr int kBaselineRow = 40;  // the first row below the baseline
constexpr double kCapHeight = 34;
constexpr double kWidthScale = 0.62;
constexpr double kEmbolden = 1.0;

constexpr int kFace = 3, kEdge = 1, kShadow = 2;

struct Glyph {
  std::array<std::array<std::uint8_t, kGlyphWidth>, kGlyphHeight> colour{};
};

Glyph MakeGlyph(const Lettering& font, char ch) {
  TextStyle style{kCapHeight, kWidthScale, kEmbolden, 0};
  Mask face;
  for (int attempt = 0; attempt < 8; ++attempt) {
    face = font.Render(std::string(1, ch), style);
    if (face.width <= kFaceRight - kFaceLeft + 1) break;
    // Too wide for the cell: narrow this letter alone until it fits, with lighter strokes so
    // that its counters stay open.
    style.widthScale *= double(kFaceRight - kFaceLeft + 1) / (face.width + 0.5);
    style.emboldenPixels = 0;
  }
  if (face.width > kFaceRight - kFaceLeft + 1)
    throw std::runtime_error(std::string("the big letter '") + ch + "' does not fit its cell");

  // Onto the cell: centred across the face columns, baseline on kBaselineRow.
  Mask placed{kGlyphWidth, kGlyphHeight, kBaselineRow, {}};
  placed.ink.assign(kGlyphWidth * kGlyphHeight, 0);
  const int left = kFaceLeft + (kFaceRight - kFaceLeft + 1 - face.width) / 2;
  for (int y = 0; y < face.height; ++y)
    for (int x = 0; x < face.width; ++x)
      if (face.At(x, y)) {
        const int cy = y - face.baselineRow + kBaselineRow;
        if (cy < kFaceTop || cy > kFaceBottom)
          throw std::runtime_error(std::string("the big letter '") + ch + "' is too tall");
        placed.Set(left + x, cy);
      }

  // Edge and shadow go round the outside only: the counters of A, B, 0 ... stay black and open.
  const Mask outside = Outside(placed);
  const Mask edge = Intersection(Ring(placed), outside);
  const Mask body = Union(placed, edge);
  const Mask shadow =
      Intersection(Minus(Union(Shifted(body, 1, 1), Shifted(body, 0, 1)), body), outside);
  Glyph glyph;
  for (int y = 0; y < kGlyphHeight; ++y)
    for (int x = 0; x < kGlyphWidth; ++x)
      glyph.colour[y][x] = placed.At(x, y) ? kFace : edge.At(x, y) ? kEdge
                           : shadow.At(x, y) ? kShadow : 0;
  return glyph;
}

}  // namespace

SheetLayout ReadSheetLayout(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  SheetLayout layout;
  std::size_t count = 0;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line.rfind("# ", 0) == 0) continue;  // comment
    if (line.size() != kSheetColumns)
      throw std::runtime_error(path + ": a row of cells must have " +
                               std::to_string(kSheetColumns) + " characters: \"" + line + "\"");
    if (count == layout.size()) throw std::runtime_error(path + ": more than nine rows of cells");
    layout[count++] = line;
  }
  if (count != layout.size()) throw std::runtime_error(path + ": fewer than nine rows of cells");
  return layout;
}

std::array<Canvas, kSheetCount> DrawFontSheets(const Lettering& font, const SheetLayout& layout) {
  std::array<Canvas, kSheetCount> sheets{};
  for (int s = 0; s < kSheetCount; ++s)
    for (int r = 0; r < kSheetRows; ++r)
      for (int c = 0; c < kSheetColumns; ++c) {
        const char ch = layout[s * kSheetRows + r][c];
        if (ch == kEmptyCell) continue;
        const Glyph glyph = MakeGlyph(font, ch);
        for (int y = 0; y < kGlyphHeight; ++y)
          for (int x = 0; x < kGlyphWidth; ++x)
            sheets[s].Set(GlyphCellX(c) + x, GlyphCellY(r) + y, glyph.colour[y][x]);
      }
  return sheets;
}

std::vector<std::string> CheckFontSheets(const std::array<Canvas, kSheetCount>& sheets,
                                         const SheetLayout& layout) {
  std::vector<std::string> problems;
  std::set<char> drawn;
  for (int s = 0; s < kSheetCount; ++s)
    for (int r = 0; r < kSheetRows; ++r)
      for (int c = 0; c < kSheetColumns; ++c) {
        const char ch = layout[s * kSheetRows + r][c];
        const std::string where = "sheet " + std::to_string(s + 1) + " row " +
                                  std::to_string(r) + " cell " + std::to_string(c);
        int inkCount = 0, inkPastLimit = 0;
        for (int y = 0; y < kGlyphHeight; ++y)
          for (int x = 0; x < kGlyphWidth; ++x)
            if (sheets[s].At(GlyphCellX(c) + x, GlyphCellY(r) + y) != 0) {
              ++inkCount;
              if (x > kInkRightLimit) ++inkPastLimit;
            }
        if (ch == kEmptyCell) {
          if (inkCount) problems.push_back(where + " should be empty (it names the blank)");
          continue;
        }
        if (ch < 33 || ch > 90) problems.push_back(where + " holds a character outside ! to Z");
        if (!drawn.insert(ch).second) problems.push_back(where + ": '" + ch + "' drawn twice");
        if (inkCount == 0) problems.push_back(where + ": '" + ch + "' is blank");
        if (inkPastLimit)
          problems.push_back(where + ": '" + ch + "' has ink where the next banner letter goes");
      }
  for (char ch = 33; ch <= 90; ++ch)
    if (!drawn.count(ch)) problems.push_back(std::string("no big letter for '") + ch + "'");
  return problems;
}

Canvas SampleBanner(const std::array<Canvas, kSheetCount>& sheets, const SheetLayout& layout,
                    const std::string& text) {
  Canvas banner;
  FrameBox(banner, 0, 0, 319, 178, 1, 3);
  for (int i = 1; i <= 10; ++i)
    for (int line = 0; line < 3; ++line) {
      const std::size_t p = std::size_t(i - 1 + 10 * line);
      const char ch = p < text.size() ? text[p] : ' ';
      const int x0 = kBannerPitch * i - 7, y0 = 4 + 60 * line;
      // A blank, or anything not on the sheets, shows as an empty cell.
      FillBox(banner, x0, y0, x0 + kGlyphWidth - 1, y0 + kGlyphHeight - 1, 0);
      for (int s = 0; s < kSheetCount; ++s)
        for (int r = 0; r < kSheetRows; ++r) {
          const std::size_t c = layout[s * kSheetRows + r].find(ch);
          if (ch == kEmptyCell || c == std::string::npos) continue;
          for (int y = 0; y < kGlyphHeight; ++y)
            for (int x = 0; x < kGlyphWidth; ++x)
              banner.Set(x0 + x, y0 + y, sheets[s].At(GlyphCellX(int(c)) + x, GlyphCellY(r) + y));
        }
    }
  return banner;
}

}  // namespace pictures
