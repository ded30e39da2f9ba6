// Snapshot files: the screen as text rows and as a PNG picture (written with libpng).
#include "hosts/script/snapshot.h"

#include <png.h>

#include <cstdio>
#include <fstream>
#include <vector>

#include "hosts/script/screen_text.h"

namespace hosts::script {

// Writes the screen as a text file and a PNG under one base name. The text comes from the screen
// read-back, while the picture is rendered into a frame and passed to libpng row by row. Failures
// come back as false with a message, and the PNG writer releases its file and libpng structures on
// each way out.
std::string SnapshotText(const pc::Video& video) {
  std::string text;
  for (const std::string& row : ScreenTextRows(video)) {
    text += row;
    text += '\n';
  }
  return text;
}

bool WritePng(const std::string& path, const Frame& frame, std::string& error) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    error = "cannot write " + path;
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, nullptr);
    std::fclose(file);
    error = "cannot make a PNG writer for " + path;
    return false;
  }
  // Allocated before setjmp, so a jump back from libpng does not skip the vector's destructor.
  std::vector<png_byte> row(static_cast<std::size_t>(frame.width) * 3);
  // libpng reports an error in the calls below by jumping back here with a nonzero value, so this
  // branch does their clean-up.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    error = "cannot write " + path;
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, frame.width, frame.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      // Red sits in bits 16-23, green in 8-15 and blue in 0-7; the casts drop the higher bits.
      // 0xFF8040 gives 255, 128, 64.
      const std::uint32_t rgb = frame.pixels[static_cast<std::size_t>(y) * frame.width + x];
      row[3 * x] = static_cast<png_byte>(rgb >> 16);
      row[3 * x + 1] = static_cast<png_byte>(rgb >> 8);
      row[3 * x + 2] = static_cast<png_byte>(rgb);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Closing flushes the buffered bytes, so a full disk may show up only here.
  if (std::fclose(file) != 0) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

bool WriteSnapshot(const std::string& dir, const std::string& name, const pc::Video& video,
                   std::string& error) {
  const std::string base = dir + "/" + name;
  {
    std::ofstream out(base + ".txt", std::ios::binary);
    out << SnapshotText(video);
    out.close();  // the buffered rest is written here
    if (!out) {
      error = "cannot write " + base + ".txt";
      return false;
    }
  }
  Frame frame;
  RenderFrame(video, true, frame);
  // The text file is already written by now and stays in place if the PNG fails.
  return WritePng(base + ".png", frame, error);
}

}  // namespace hosts::script
