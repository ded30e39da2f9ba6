// The big letters: glyph images cut once out of the three font sheets into the big font, and the
// banner that shows a text of thirty characters as three lines of ten big letters in a frame.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "app/gamestate.h"
#include "board/board.h"
#include "gfx/gfx.h"
#include "pc/machine.h"
#include "sound/effects.h"

namespace game {

namespace {

constexpr int kLastShownSlot = 58;     // "Z"; slot 59 is never shown
constexpr int kSheetRows = 3;
constexpr int kSheetColumns = 10;
constexpr int kBannerLines = 3;
constexpr int kBannerColumns = 10;
constexpr int kBannerPitch = 27;
constexpr int kBannerLineY[kBannerLines] = {4, 64, 124};
const char* const kFontSheets[] = {"quib1.drw", "quib2.drw", "quib3.drw"};

// A glyph cell of a font sheet, both corners included.
int CellLeft(int column) { return 13 + 30 * column; }
int CellRight(int column) { return 41 + 30 * column; }
int CellTop(int row) { return 11 + 64 * row; }
int CellBottom(int row) { return 61 + 64 * row; }

// Bytes of a block image of the rectangle (x1, y1)-(x2, y2) at `bitsPerPixel` in `planes`.
int BlockImageBytes(int x1, int y1, int x2, int y2, int bitsPerPixel, int planes) {
  return 4 + ((x2 - x1 + 1) * bitsPerPixel + 7) / 8 * planes * (y2 - y1 + 1);
}

BigFont bigFont;

}  // namespace

void CutBigFont(BigFont& font, const std::function<std::int16_t()>& nextSlot) {
  // The size of one glyph image, from the sample cell (13, 139)-(41, 189): 412 bytes.
  const int imageBytes = BlockImageBytes(13, 139, 41, 189, 2, 1);
  for (pc::BlockImage& slot : font) slot.assign(std::size_t(imageBytes), 0);

  for (const char* sheet : kFontSheets) {
    pc::LoadPicture(sheet);
    for (int r = 0; r < kSheetRows; ++r)
      for (int c = 0; c < kSheetColumns; ++c) {
        const std::int16_t slot = nextSlot();
        if (slot < 0 || slot >= kBigFontSlots) throw pc::RunTimeError("Subscript out of range");
        font[std::size_t(slot)] = pc::GrabImage(CellLeft(c), CellTop(r), CellRight(c), CellBottom(r));
      }
  }
}

void LoadBigFont() { CutBigFont(bigFont, ReadGlyphIndexEntry); }

void ShowBanner() {
  pc::ResetViewport();
  pc::ClearScreen();
  BannerSound();
  DrawBanner(game.bannerText, bigFont);
}

void DrawBanner(const std::string& text, const BigFont& font) {
  pc::DrawLine(0, 0, 319, 0, 3);
  pc::DrawLine(319, 0, 319, 178, 3);
  pc::DrawLine(319, 178, 0, 178, 3);
  pc::DrawLine(0, 178, 0, 0, 3);

  // Column by column, so each letter covers the two rightmost columns of the one to its left.
  for (int i = 1; i <= kBannerColumns; ++i)
    for (int line = 0; line < kBannerLines; ++line) {
      const std::size_t position = std::size_t(i - 1 + kBannerColumns * line);
      // Past the end of a short text the banner shows blanks.
      int slot = 0;
      if (position < text.size())
        slot = int(static_cast<unsigned char>(text[position])) - 32;
      if (slot < 0 || slot > kLastShownSlot) slot = 0;
      pc::DrawImage(kBannerPitch * i - 7, kBannerLineY[line], font[std::size_t(slot)],
                    pc::Combine::Pset);
    }
}

}  // namespace game
