// The two board pictures: a title strip, six category plates and six by five value cells on a
// magenta board.
//
// A cell is drawn from the outside in: a black outline, a white ring two pixels wide, a second
// black outline, and a white face with the value in black below the cell's seed point. The game
// recolours the face by filling from the seed bounded by black, and marks a played cell by
// filling everything inside the white ring; the outer black outline keeps that fill from going
// further. The title plate left of the middle is one black-bounded shape that the clock line
// blanks in one fill.
#include <algorithm>
#include <stdexcept>

#include "tools/pictures/pictures.h"

namespace pictures {

namespace {

constexpr int kBlack = 0, kCyan = 1, kMagenta = 2, kWhite = 3;

// A cell's figure relative to its seed point (sx, sy): its outer black outline.
constexpr int kCellLeft = -40, kCellRight = 5, kCellTop = -9, kCellBottom = 19;
constexpr int kRingPixels = 2;
// The face (inside ring and outlines) and the value text's top row.
constexpr int kFaceLeft = kCellLeft + kRingPixels + 2, kFaceRight = kCellRight - kRingPixels - 2;
constexpr int kFaceTop = kCellTop + kRingPixels + 2, kFaceBottom = kCellBottom - kRingPixels - 2;
constexpr int kValueTop = 2;
constexpr double kValueCapHeight = 13;
// The slot a cell may use: 50x30 pixels around its seed, the slots of the grid side by side.
constexpr int kSlotLeft = -41, kSlotRight = 8, kSlotTop = -10, kSlotBottom = 19;

// Category plates (the labels go at x = 50k + 12 .. 50k + 51, y = 35 .. 42).
constexpr int kPlateTop = 32, kPlateBottom = 45;
// The clock strip left of the middle, and the points the game blanks it from.
constexpr int kStripLeft = 0, kStripRight = 159, kStripTop = 3, kStripBottom = 30;
constexpr int kClockLineX = 160;
constexpr int kClockPoints[5][2] = {{61, 15}, {107, 13}, {122, 15}, {134, 15}, {140, 20}};
// Where the clock text goes (20 .. 155 by 4 .. 27): blank once the strip is filled.
constexpr int kClockTextLeft = 20, kClockTextRight = 155, kClockTextTop = 4, kClockTextBottom = 27;

// The colours of the parts that are free to choose.
constexpr int kBoardColour = kBlack;
constexpr int kTitleField = kCyan, kTitleFace = kWhite, kTitleShadow = kMagenta;
constexpr int kRoundField = kWhite, kRoundFace = kMagenta, kRoundShadow = kCyan;
constexpr int kCategoryField = kCyan;

void Stamp(Canvas& canvas, const Mask& mask, int left, int baselineY, int colour) {
  for (int y = 0; y < mask.height; ++y)
    for (int x = 0; x < mask.width; ++x)
      if (mask.At(x, y)) canvas.Set(left + x, baselineY - mask.baselineRow + y, colour);
}

// Lettering with a shadow `depth` pixels right and down, centred in the box across (narrowed
// when it would not fit).
void ShadowedText(Canvas& canvas, const Lettering& font, const std::string& text,
                  TextStyle style, int boxLeft, int boxRight, int baselineY, int face,
                  int shadow, int depth) {
  const int room = boxRight - boxLeft + 1 - depth;
  Mask mask = font.Render(text, style);
  for (int attempt = 0; attempt < 8 && mask.width > room; ++attempt) {
    style.widthScale *= double(room) / (mask.width + 0.5);
    mask = font.Render(text, style);
  }
  if (mask.width > room) throw std::runtime_error("\"" + text + "\" does not fit its plate");
  const int left = boxLeft + (room - mask.width) / 2;
  for (int d = depth; d >= 1; --d) Stamp(canvas, mask, left + d, baselineY + d, shadow);
  Stamp(canvas, mask, left, baselineY, face);
}

// A plate: a black outline around a field of one colour.
void Plate(Canvas& canvas, int x1, int y1, int x2, int y2, int field) {
  FillBox(canvas, x1, y1, x2, y2, field);
  FrameBox(canvas, x1, y1, x2, y2, 1, kBlack);
}

// A value set to fit the face with two pixels to spare on each side.
Mask ValueText(const Lettering& font, int value) {
  const std::string text = std::to_string(value);
  TextStyle style{kValueCapHeight, 1.15, 0.4, 1, false};
  const int room = kFaceRight - kFaceLeft + 1 - 4;
  for (int attempt = 0; attempt < 8; ++attempt) {
    const Mask mask = font.Render(text, style);
    if (mask.width <= room) return mask;
    style.widthScale *= double(room) / (mask.width + 0.5);
  }
  throw std::runtime_error("the value " + text + " does not fit its cell");
}

}  // namespace

Canvas DrawBoard(const Lettering& font, bool doubleValues) {
  Canvas board;
  FillBox(board, 0, 0, kWidth - 1, kHeight - 1, kBoardColour);

  // Title strip: the name on the left (blanked under the clock line), the round on the right.
  Plate(board, kStripLeft + 1, kStripTop - 1, kStripRight - 1, kStripBottom + 1, kTitleField);
  ShadowedText(board, font, "QUIBBLEX", TextStyle{18, 1.2, 0.6, 3, false}, kStripLeft + 4,
               kStripRight - 4, 24, kTitleFace, kTitleShadow, 2);
  Plate(board, kClockLineX + 1, kStripTop - 1, kWidth - 2, kStripBottom + 1, kRoundField);
  ShadowedText(board, font, doubleValues ? "DOUBLE" : "SINGLE", TextStyle{15, 1.2, 0.4, 3, false},
               kClockLineX + 4, kWidth - 5, 24, kRoundFace, kRoundShadow, 1);

  for (int col = 1; col <= 6; ++col) {
    const int sx = SeedX(col);
    // Category plate; the label is printed on it in black.
    Plate(board, sx + kCellLeft, kPlateTop, sx + kCellRight, kPlateBottom, kCategoryField);

    for (int row = 1; row <= 5; ++row) {
      const int sy = SeedY(row);
      Plate(board, sx + kCellLeft, sy + kCellTop, sx + kCellRight, sy + kCellBottom, kWhite);
      FrameBox(board, sx + kCellLeft + kRingPixels + 1, sy + kCellTop + kRingPixels + 1,
               sx + kCellRight - kRingPixels - 1, sy + kCellBottom - kRingPixels - 1, 1, kBlack);
      const Mask value = ValueText(font, row * (doubleValues ? 200 : 100));
      const int left = sx + kFaceLeft + (kFaceRight - kFaceLeft + 1 - value.width) / 2;
      Stamp(board, value, left, sy + kValueTop + int(kValueCapHeight), kBlack);
    }
  }
  return board;
}

std::vector<std::string> CheckBoard(const Canvas& board) {
  std::vector<std::string> problems;
  auto inBox = [](int x, int y, int x1, int y1, int x2, int y2) {
    return x >= x1 && x <= x2 && y >= y1 && y <= y2;
  };

  for (int col = 1; col <= 6; ++col)
    for (int row = 1; row <= 5; ++row) {
      const int sx = SeedX(col), sy = SeedY(row);
      const std::string cell = "cell " + std::to_string(col) + "," + std::to_string(row);
      if (board.At(sx, sy) != kWhite) {
        problems.push_back(cell + ": the seed point is not white");
        continue;
      }
      // The face: white all over, closed off with black inside the cell's face box.
      const std::vector<bool> face = Reachable(board, sx, sy, kBlack);
      long faceSize = 0;
      bool faceOk = true;
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
          if (face[y * kWidth + x]) {
            ++faceSize;
            if (board.At(x, y) != kWhite ||
                !inBox(x, y, sx + kFaceLeft, sy + kFaceTop, sx + kFaceRight, sy + kFaceBottom))
              faceOk = false;
          }
      if (!faceOk) problems.push_back(cell + ": the face is not white or not closed off");
      if (faceSize < 400) problems.push_back(cell + ": the face is too small to see");

      // Highlight and unhighlight recolour the face and nothing else.
      Canvas lit = board;
      FloodFill(lit, sx, sy, kCyan, kBlack);
      for (int i = 0; i < kWidth * kHeight; ++i)
        if ((lit.pixels[i] != board.pixels[i]) != face[i]) {
          problems.push_back(cell + ": the highlight does not recolour exactly the face");
          break;
        }
      Canvas unlit = lit;
      FloodFill(unlit, sx, sy, kWhite, kBlack);
      if (!(unlit == board)) problems.push_back(cell + ": the unhighlight does not restore it");

      // The used mark, drawn on the highlighted cell, whitens the figure and stops at the ring.
      Canvas used = lit;
      StraightLine(used, sx - 10, sy, sx, sy, kBlack);
      FloodFill(used, sx - 10, sy, kWhite, kWhite);
      FloodFill(used, sx, sy, kWhite, kBlack);
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
          const bool inFigure = inBox(x, y, sx + kCellLeft + 1, sy + kCellTop + 1,
                                      sx + kCellRight - 1, sy + kCellBottom - 1);
          const bool inSlot = inBox(x, y, sx + kSlotLeft, sy + kSlotTop, sx + kSlotRight,
                                    sy + kSlotBottom);
          if (inFigure && used.At(x, y) != kWhite) {
            problems.push_back(cell + ": the used mark leaves part of the cell unmarked");
            y = kHeight;
            break;
          }
          if (!inSlot && used.At(x, y) != board.At(x, y)) {
            problems.push_back(cell + ": the used mark spreads out of the cell");
            y = kHeight;
            break;
          }
        }
    }

  // Category labels are printed in black: their places must not be black.
  for (int k = 0; k < 6; ++k)
    for (int y = 35; y <= 42; ++y)
      for (int x = 50 * k + 12; x <= 50 * k + 51; ++x)
        if (board.At(x, y) == kBlack) {
          problems.push_back("category " + std::to_string(k + 1) + ": black under its label");
          x = 1000, y = 1000;
        }

  // The clock line: closing line, five blanking fills; only the strip may change, and the
  // place of the clock text must end up blank.
  Canvas clock = board;
  StraightLine(clock, kClockLineX, kStripTop, kClockLineX, kStripBottom, kBlack);
  for (const auto& point : kClockPoints) FloodFill(clock, point[0], point[1], kBlack, kBlack);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const bool inStrip = inBox(x, y, kStripLeft, kStripTop, kClockLineX, kStripBottom);
      if (!inStrip && clock.At(x, y) != board.At(x, y)) {
        problems.push_back("the clock line blanks pixels outside its strip");
        y = kHeight;
        break;
      }
      if (inBox(x, y, kClockTextLeft, kClockTextTop, kClockTextRight, kClockTextBottom) &&
          clock.At(x, y) != kBlack) {
        problems.push_back("the clock line leaves part of the title under its text");
        y = kHeight;
        break;
      }
    }
  return problems;
}

}  // namespace pictures
