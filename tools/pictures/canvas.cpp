// Drawing surface of the picture generator, the picture-file layout and the PNG preview writer.
#include "tools/pictures/canvas.h"

#include <png.h>

#include <cstdio>
#include <stdexcept>
#include <utility>

namespace pictures {

// Both corners are included, so a box with x1 > x2 or y1 > y2 draws nothing. Boxes may overhang
// the picture, because Canvas::Set drops pixels outside it.
void FillBox(Canvas& canvas, int x1, int y1, int x2, int y2, int colour) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) canvas.Set(x, y, colour);
}

void FrameBox(Canvas& canvas, int x1, int y1, int x2, int y2, int thickness, int colour) {
  for (int t = 0; t < thickness; ++t) {
    StraightLine(canvas, x1 + t, y1 + t, x2 - t, y1 + t, colour);
    StraightLine(canvas, x1 + t, y2 - t, x2 - t, y2 - t, colour);
    StraightLine(canvas, x1 + t, y1 + t, x1 + t, y2 - t, colour);
    StraightLine(canvas, x2 - t, y1 + t, x2 - t, y2 - t, colour);
  }
}

// The ends may come in either order; without the swaps FillBox would draw nothing for a reversed
// pair. Ends that differ in both x and y give a filled rectangle.
void StraightLine(Canvas& canvas, int x1, int y1, int x2, int y2, int colour) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  FillBox(canvas, x1, y1, x2, y2, colour);
}

// Walks depth first with its own stack instead of recursion, which could go tens of thousands of
// calls deep on an open board. Only the four direct neighbours count, so a border that touches
// just at its corners still holds the fill in. A start outside the picture or on the border colour
// gives all flags false.
std::vector<bool> Reachable(const Canvas& canvas, int x, int y, int border) {
  std::vector<bool> seen(kWidth * kHeight, false);
  if (x < 0 || x >= kWidth || y < 0 || y >= kHeight || canvas.At(x, y) == border) return seen;
  std::vector<std::pair<int, int>> stack{{x, y}};
  // Pixels are flagged when pushed, not when popped, so none enters the stack twice.
  seen[y * kWidth + x] = true;
  while (!stack.empty()) {
    auto [px, py] = stack.back();
    stack.pop_back();
    const int dx[4] = {1, -1, 0, 0};
    const int dy[4] = {0, 0, 1, -1};
    for (int d = 0; d < 4; ++d) {
      const int nx = px + dx[d], ny = py + dy[d];
      // The range test has to come before the index is formed: x = 320 would otherwise be taken
      // for the first pixel of the next row.
      if (nx < 0 || nx >= kWidth || ny < 0 || ny >= kHeight) continue;
      if (seen[ny * kWidth + nx] || canvas.At(nx, ny) == border) continue;
      seen[ny * kWidth + nx] = true;
      stack.push_back({nx, ny});
    }
  }
  return seen;
}

// The whole area is found before a pixel changes, so `paint` may equal `border`, as in the board's
// clock line check. Colours other than the border, `paint` included, do not stop the fill.
void FloodFill(Canvas& canvas, int x, int y, int paint, int border) {
  const std::vector<bool> reached = Reachable(canvas, x, y, border);
  for (int i = 0; i < kWidth * kHeight; ++i)
    if (reached[i]) canvas.pixels[i] = std::uint8_t(paint);
}

namespace {

// Rows are 80 bytes long and split by parity: row 5 starts at 2 * 80 + 8192 = 8352. The last even
// row ends at byte 7999, the last odd one at 16191.
int RowOffset(int y) { return (y / 2) * 80 + (y % 2) * 8192; }

}  // namespace

std::vector<std::uint8_t> DisplayMemory(const Canvas& canvas) {
  // The zero start matters twice: pixels are merged in with OR, and the gaps after each half are
  // never written. Pixel x = 5 lands in byte 1 of its row, shifted left by 4.
  std::vector<std::uint8_t> memory(kDisplayBytes, 0);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      memory[RowOffset(y) + x / 4] |= std::uint8_t((canvas.At(x, y) & 3) << (6 - 2 * (x % 4)));
  return memory;
}

std::vector<std::uint8_t> PictureFile(const Canvas& canvas) {
  const std::uint16_t segment = 0xB800, offset = 0, length = kDisplayBytes;
  std::vector<std::uint8_t> bytes{0xFD,
                                  std::uint8_t(segment & 0xFF), std::uint8_t(segment >> 8),
                                  std::uint8_t(offset & 0xFF),  std::uint8_t(offset >> 8),
                                  std::uint8_t(length & 0xFF),  std::uint8_t(length >> 8)};
  const std::vector<std::uint8_t> memory = DisplayMemory(canvas);
  bytes.insert(bytes.end(), memory.begin(), memory.end());
  return bytes;
}

bool ReadPictureFile(const std::vector<std::uint8_t>& bytes, Canvas& canvas) {
  // The size is tested first, so the header bytes exist when they are read. A file that fails
  // leaves the canvas as it was; the gap bytes are not looked at.
  if (bytes.size() != 7 + kDisplayBytes || bytes[0] != 0xFD || bytes[1] != 0x00 ||
      bytes[2] != 0xB8 || bytes[3] != 0 || bytes[4] != 0 || bytes[5] != 0x00 || bytes[6] != 0x40)
    return false;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      canvas.Set(x, y, (bytes[7 + RowOffset(y) + x / 4] >> (6 - 2 * (x % 4))) & 3);
  return true;
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw std::runtime_error("cannot write " + path);
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // The file is closed even after a short write, and a failing close counts as an error too, since
  // buffered bytes may reach the disk only then.
  if (std::fclose(file) != 0 || !ok) throw std::runtime_error("cannot write " + path);
}

void WritePng(const std::string& path, const Canvas& canvas, int scaleX, int scaleY) {
  static const std::uint8_t kRgb[4][3] = {{0, 0, 0}, {0x55, 0xFF, 0xFF}, {0xFF, 0x55, 0xFF},
                                          {0xFF, 0xFF, 0xFF}};
  const int width = kWidth * scaleX, height = kHeight * scaleY;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw std::runtime_error("cannot write " + path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    throw std::runtime_error("cannot write " + path);
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<std::uint8_t> row(width * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Integer division repeats each source pixel: with scaleX = 3, output columns 0 to 2 all
      // read column 0.
      const std::uint8_t* rgb = kRgb[canvas.At(x / scaleX, y / scaleY) & 3];
      row[x * 3] = rgb[0];
      row[x * 3 + 1] = rgb[1];
      row[x * 3 + 2] = rgb[2];
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
}

}  // namespace pictures
