// The screen and graphics services of the machine: mode switches, colours, the cursor and
// printing, the viewport, drawing, block images, picture files, and direct access to display
// memory and the 8x8 font.
#include <stdexcept>
#include <string>

#include "pc/codepage.h"
#include "pc/datafolder.h"
#include "pc/machine.h"
#include "pc/picture.h"

namespace pc {

namespace {

// Carries out the program's screen and drawing calls on the Video state of the one machine. The
// functions here mask or check arguments, leave most of the text and pixel work to helpers that
// take that state, and keep the cursor, pen and viewport in step with it. Positions that cannot be
// used end in a RunTimeError through IllegalFunctionCall, while colours are mostly cut down to
// their valid bits. SetGraphicsMode asks the host about the display, so PowerOn must have run
// before it.
Video& V() { return M().video; }

// A negative colour selects the current foreground; others keep their low two bits, so 5 draws as
// 1.
int DrawingColour(int colour) { return colour < 0 ? V().foreground & 3 : colour & 3; }

[[noreturn]] void IllegalFunctionCall(const std::string& what) {
  throw RunTimeError("Illegal function call: " + what);
}

// The program's folder in a build, ../share/quibblex in an installed tree.
std::string& PictureDirectory() {
  // The folder is looked up once, on the first call. The reference returned lets
  // SetPictureDirectory replace it for later loads.
  static std::string directory =
      DataFolderFor(ProgramFolder(), {"quib1.drw", "quib2.drw", "quib3.drw", "SQ.BRD", "DQ.BRD"});
  return directory;
}

}  // namespace

// ---- Screen --------------------------------------------------------------------------------

void SetTextMode() {
  Video& v = V();
  v.mode = VideoMode::Text80;
  // Each cell is two bytes, the character and then its attribute, hence the step of 2.
  for (int i = 0; i < kVideoMemoryBytes; i += 2) {
    v.memory[i] = ' ';
    v.memory[i + 1] = 7;
  }
  v.textForeground = 7;
  v.textBackground = 0;
  v.cursorRow = v.cursorColumn = 1;
  v.wrapPending = false;
  v.cursorVisible = true;
}

void SetGraphicsMode() {
  // Tested before anything changes, so a refusal leaves the current mode and screen as they were.
  if (!M().host->ColorGraphicsAvailable()) throw GraphicsUnavailable();
  Video& v = V();
  v.mode = VideoMode::Graphics320;
  v.memory.fill(0);
  v.background = 0;
  v.palette = 1;
  v.foreground = 3;
  v.turtleColour = 3;
  ResetViewportOf(v);
  v.cursorRow = v.cursorColumn = 1;
  v.wrapPending = false;
}

void ClearScreen() {
  Video& v = V();
  if (v.mode == VideoMode::Graphics320) {
    ClearGraphics(v);
    v.cursorRow = v.cursorColumn = 1;
    v.wrapPending = false;
  } else {
    ClearTextPage(v, TextAttribute(v));
  }
}

void SetTextColors(int foreground, int background, int border) {
  Video& v = V();
  // Out-of-range colours wrap rather than fail: 33 becomes 1.
  v.textForeground = std::uint8_t(foreground & 31);
  v.textBackground = std::uint8_t(background & 15);
  v.border = std::uint8_t(border & 15);
}

void SetGraphicsColors(int background, int palette) {
  V().background = std::uint8_t(background & 15);
  V().palette = std::uint8_t(palette & 1);
}

void Locate(int row, int column) {
  Video& v = V();
  if (row < 1 || row > kTextRows || column < 1 || column > TextColumns(v))
    IllegalFunctionCall("cursor position " + std::to_string(row) + "," + std::to_string(column));
  v.cursorRow = row;
  v.cursorColumn = column;
  // A wrap left over from earlier printing belongs to the old position, so it is dropped with it.
  v.wrapPending = false;
}

void HideTextCursor() { V().cursorVisible = false; }
void ShowTextCursor() { V().cursorVisible = true; }

void PrintText(const std::string& text, bool lineEnd) { PrintOn(V(), text, lineEnd); }

std::string NumberText(long value) {
  // Digits of the magnitude, worked out without negating (the smallest long has no positive).
  std::string digits;
  // Unsigned subtraction wraps, so -5 gives 5 and even the smallest long gives its true magnitude.
  unsigned long magnitude = value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
  // Runs at least once, so that 0 prints as " 0 " and not as blanks alone.
  do {
    digits.insert(digits.begin(), char('0' + magnitude % 10));
    magnitude /= 10;
  } while (magnitude != 0);
  return (value < 0 ? "-" : " ") + digits + " ";
}

// ---- Graphics ------------------------------------------------------------------------------

void SetViewport(int x1, int y1, int x2, int y2, bool relative) {
  // The corners may come in any order. Sorting them first lets the check below test just the low
  // edges against 0 and the high edges against the screen size.
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (x1 < 0 || y1 < 0 || x2 >= kScreenWidth || y2 >= kScreenHeight)
    IllegalFunctionCall("viewport " + std::to_string(x1) + "," + std::to_string(y1) + "-" +
                        std::to_string(x2) + "," + std::to_string(y2) + " off the screen");
  Video& v = V();
  v.viewport = Viewport{true, relative, x1, y1, x2, y2};
  // The pen goes to the middle of the new viewport.
  v.penX = (x2 - x1) / 2 + (relative ? 0 : x1);
  // The pen is kept in the coordinates the program uses. For rows 20 to 120 it lands on 50 when
  // the viewport is relative and on 70 when it is not.
  v.penY = (y2 - y1) / 2 + (relative ? 0 : y1);
}

void ResetViewport() { ResetViewportOf(V()); }

void DrawLine(int x1, int y1, int x2, int y2, int colour, bool box) {
  Video& v = V();
  if (box)
    BoxOn(v, x1, y1, x2, y2, DrawingColour(colour));
  else
    LineOn(v, x1, y1, x2, y2, DrawingColour(colour));
  // The pen takes the coordinates as given, not converted to the screen, for a box as well as a
  // line.
  v.penX = x2;
  v.penY = y2;
}

void PlotPoint(int x, int y, int colour) {
  Video& v = V();
  PlotOn(v, x, y, DrawingColour(colour));
  v.penX = x;
  v.penY = y;
}

int PointColour(int x, int y) {
  // ToScreen changes x and y in place, so ReadPixel gets screen coordinates.
  if (!ToScreen(V(), x, y)) return -1;
  return ReadPixel(V(), x, y);
}

void FloodFill(int x, int y, int paint, int border) { FillOn(V(), x, y, paint, border); }

void DrawTurtle(const std::string& commands) {
  try {
    TurtleOn(V(), commands);
  } catch (const std::invalid_argument& error) {
    // Turns a command error into the RunTimeError that ends the program with a report.
    IllegalFunctionCall(error.what());
  }
}

BlockImage GrabImage(int x1, int y1, int x2, int y2) {
  const Video& v = V();
  // Only the offset is applied here: the rectangle may reach outside the viewport as long as it
  // stays on the screen.
  if (v.viewport.relative) {
    x1 += v.viewport.x1, x2 += v.viewport.x1;
    y1 += v.viewport.y1, y2 += v.viewport.y1;
  }
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (x1 < 0 || y1 < 0 || x2 >= kScreenWidth || y2 >= kScreenHeight)
    IllegalFunctionCall("image rectangle off the screen");
  const int width = x2 - x1 + 1, height = y2 - y1 + 1;
  // Two bits a pixel, with each row rounded up to whole bytes: 5 pixels are 10 bits and take 2
  // bytes.
  const int widthBits = width * 2, rowBytes = (widthBits + 7) / 8;
  // The bytes must start at zero because the pixels are ORed in.
  BlockImage image(4 + std::size_t(rowBytes) * height, 0);
  image[0] = std::uint8_t(widthBits & 0xFF);
  image[1] = std::uint8_t(widthBits >> 8);
  image[2] = std::uint8_t(height & 0xFF);
  image[3] = std::uint8_t(height >> 8);
  for (int r = 0; r < height; ++r) {
    std::uint8_t* row = &image[4 + std::size_t(r) * rowBytes];
    // Four pixels share a byte, the leftmost in the top two bits. Pixel 5 goes into byte 1,
    // shifted left by 4.
    for (int i = 0; i < width; ++i)
      row[i / 4] |= std::uint8_t(ReadPixel(v, x1 + i, y1 + r) << (6 - 2 * (i % 4)));
  }
  return image;
}

void DrawImage(int x, int y, const BlockImage& image, Combine combine) {
  // Must come before the header bytes are read.
  if (image.size() < 4) IllegalFunctionCall("block image without its header");
  const int widthBits = image[0] | (image[1] << 8);
  const int height = image[2] | (image[3] << 8);
  const int width = widthBits / 2, rowBytes = (widthBits + 7) / 8;
  // Keeps the row reads below inside the image. Extra bytes at the end are accepted and ignored.
  if (image.size() < 4 + std::size_t(rowBytes) * height)
    IllegalFunctionCall("block image shorter than its header says");
  Video& v = V();
  // The result is not needed: a corner outside the viewport is allowed, and the loops clip the
  // image pixel by pixel.
  ToScreen(v, x, y);  // the top-left corner in screen coordinates
  const Viewport& port = v.viewport;
  for (int r = 0; r < height; ++r) {
    const int sy = y + r;
    if (sy < port.y1 || sy > port.y2) continue;
    const std::uint8_t* row = &image[4 + std::size_t(r) * rowBytes];
    for (int i = 0; i < width; ++i) {
      const int sx = x + i;
      if (sx < port.x1 || sx > port.x2) continue;
      const int source = (row[i / 4] >> (6 - 2 * (i % 4))) & 3;
      const int old = ReadPixel(v, sx, sy);
      int colour = source;
      switch (combine) {
        case Combine::Pset: colour = source; break;
        // Inverts both bits: 1 becomes 2 and 0 becomes 3.
        case Combine::Preset: colour = ~source & 3; break;
        case Combine::And: colour = old & source; break;
        case Combine::Or: colour = old | source; break;
        // Drawing the same image twice at one place restores what was there.
        case Combine::Xor: colour = old ^ source; break;
      }
      WritePixel(v, sx, sy, colour);
    }
  }
}

void SetPictureDirectory(const std::string& directory) { PictureDirectory() = directory; }

void LoadPicture(const std::string& fileName) {
  LoadPictureFile(PictureDirectory(), fileName, V().memory.data(), kVideoMemoryBytes);
}

// Writes through this pointer bypass the viewport, the cursor and the pen.
std::uint8_t* VideoMemory() { return V().memory.data(); }

std::uint8_t VideoModeNumber() { return static_cast<std::uint8_t>(V().mode); }

const std::uint8_t* Font8x8() { return kFont8x8Data; }
const std::uint8_t* Font8x16() { return kFont8x16Data; }

}  // namespace pc
