// The program's icon for the desktop menus: the "Q" of the board's title lettering (white
// letters with a magenta shadow on a cyan plate with a black outline, the same font and colours
// as the title strip of the board pictures), drawn afresh at each size so it stays crisp.
//
//   makeicon BOARD_FONT.ttf OUT_DIR SIZE...      writes OUT_DIR/quibblex-SIZE.png (RGBA)
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/pictures/lettering.h"

namespace {

using namespace pictures;

struct Rgba {
  std::uint8_t r, g, b, a;
};
constexpr Rgba kClear{0, 0, 0, 0}, kBlack{0, 0, 0, 255}, kCyan{0x55, 0xFF, 0xFF, 255},
    kMagenta{0xFF, 0x55, 0xFF, 255}, kWhite{0xFF, 0xFF, 0xFF, 255};

struct Image {
  int size = 0;
  std::vector<Rgba> pixels;
  void Set(int x, int y, Rgba colour) {
    if (x >= 0 && x < size && y >= 0 && y < size) pixels[std::size_t(y) * size + x] = colour;
  }
};

Image DrawIcon(const Lettering& font, int size) {
  Image icon{size, std::vector<Rgba>(std::size_t(size) * size, kClear)};
  // The plate fills the square less a small clear margin; its corners are cut by one step.
  const int margin = size / 16, frame = std::max(1, size / 32), cut = std::max(1, size / 12);
  const int lo = margin, hi = size - 1 - margin;
  for (int y = lo; y <= hi; ++y)
    for (int x = lo; x <= hi; ++x) {
      const int dx = std::min(x - lo, hi - x), dy = std::min(y - lo, hi - y);
      if (dx + dy < cut) continue;
      const bool edge = dx < frame || dy < frame || dx + dy < cut + frame;
      icon.Set(x, y, edge ? kBlack : kCyan);
    }
  // The letter, as large as the plate allows, with its shadow down and to the right.
  const int depth = std::max(1, size / 20);
  const int room = hi - lo + 1 - 2 * frame - 2 * std::max(1, size / 10);
  TextStyle style{room * 0.8, 1.0, size / 48.0, 0, size < 64};
  Mask mask = font.Render("Q", style);
  int x1, y1, x2, y2;
  for (int attempt = 0; attempt < 12; ++attempt) {
    mask.InkBounds(x1, y1, x2, y2);
    if (x2 - x1 + 1 + depth <= room && y2 - y1 + 1 + depth <= room) break;
    style.capHeightPixels *= 0.93;
    mask = font.Render("Q", style);
  }
  mask.InkBounds(x1, y1, x2, y2);
  if (x2 < x1) throw std::runtime_error("the letter has no ink");
  const int left = (size - (x2 - x1 + 1 + depth)) / 2 - x1;
  const int top = (size - (y2 - y1 + 1 + depth)) / 2 - y1;
  for (int d = depth; d >= 1; --d)
    for (int y = 0; y < mask.height; ++y)
      for (int x = 0; x < mask.width; ++x)
        if (mask.At(x, y)) icon.Set(left + x + d, top + y + d, kMagenta);
  for (int y = 0; y < mask.height; ++y)
    for (int x = 0; x < mask.width; ++x)
      if (mask.At(x, y)) icon.Set(left + x, top + y, kWhite);
  return icon;
}

void WriteRgbaPng(const std::string& path, const Image& image) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw std::runtime_error("cannot write " + path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    throw std::runtime_error("cannot write " + path);
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, image.size, image.size, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < image.size; ++y)
    png_write_row(png, reinterpret_cast<png_const_bytep>(&image.pixels[std::size_t(y) * image.size]));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  if (std::fclose(file) != 0) throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: makeicon BOARD_FONT.ttf OUT_DIR SIZE...\n");
    return 2;
  }
  try {
    const Lettering font(argv[1]);
    for (int i = 3; i < argc; ++i) {
      const int size = std::atoi(argv[i]);
      if (size < 16 || size > 1024) throw std::runtime_error(std::string("bad size ") + argv[i]);
      WriteRgbaPng(std::string(argv[2]) + "/quibblex-" + std::to_string(size) + ".png",
                   DrawIcon(font, size));
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "makeicon: %s\n", error.what());
    return 1;
  }
  return 0;
}
