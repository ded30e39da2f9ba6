// The picture generator: draws the three font sheets and the two board pictures, checks each one
// and writes them in the picture-file layout into the folder the game loads them from.
//
//   makepictures OUT_DIR GLYPH_SHEETS.txt LETTER_FONT.ttf BOARD_FONT.ttf [--preview DIR]
//
// The big letters are drawn from the first font, the board titles and values from the second.
//
// With --preview it also writes PNGs of every picture and of a sample banner into DIR.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "tools/pictures/pictures.h"

namespace {

using namespace pictures;

void WritePicture(const std::string& dir, const std::string& name, const Canvas& canvas) {
  const std::vector<std::uint8_t> bytes = PictureFile(canvas);
  Canvas back;
  if (!ReadPictureFile(bytes, back) || !(back == canvas))
    throw std::runtime_error(name + " does not read back as drawn");
  WriteFile(dir + "/" + name, bytes);
}

void Require(const std::string& name, const std::vector<std::string>& problems) {
  for (const std::string& problem : problems)
    std::fprintf(stderr, "makepictures: %s: %s\n", name.c_str(), problem.c_str());
  if (!problems.empty()) throw std::runtime_error(name + " fails its checks");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5 && !(argc == 7 && std::string(argv[5]) == "--preview")) {
    std::fprintf(stderr,
                 "usage: makepictures OUT_DIR GLYPH_SHEETS.txt LETTER_FONT.ttf BOARD_FONT.ttf "
                 "[--preview DIR]\n");
    return 2;
  }
  try {
    const std::string outDir = argv[1];
    const SheetLayout layout = ReadSheetLayout(argv[2]);
    const Lettering letterFont(argv[3]);
    const Lettering boardFont(argv[4]);

    const auto sheets = DrawFontSheets(letterFont, layout);
    Require("font sheets", CheckFontSheets(sheets, layout));
    const Canvas single = DrawBoard(boardFont, false);
    Require("SQ.BRD", CheckBoard(single));
    const Canvas twice = DrawBoard(boardFont, true);
    Require("DQ.BRD", CheckBoard(twice));

    const char* sheetNames[kSheetCount] = {"quib1.drw", "quib2.drw", "quib3.drw"};
    for (int s = 0; s < kSheetCount; ++s) WritePicture(outDir, sheetNames[s], sheets[s]);
    WritePicture(outDir, "SQ.BRD", single);
    WritePicture(outDir, "DQ.BRD", twice);

    if (argc == 7) {
      const std::string dir = argv[6];
      for (int s = 0; s < kSheetCount; ++s)
        WritePng(dir + "/" + sheetNames[s] + ".png", sheets[s], 5, 6);
      WritePng(dir + "/SQ.BRD.png", single, 5, 6);
      WritePng(dir + "/DQ.BRD.png", twice, 5, 6);
      WritePng(dir + "/banner1.png",
               SampleBanner(sheets, layout, "WHAT IS A  QUASAR?  @100%   "), 5, 6);
      WritePng(dir + "/banner2.png",
               SampleBanner(sheets, layout, "MWMWMWMWMW0123456789!\"#$&'()*"), 5, 6);
      WritePng(dir + "/banner3.png",
               SampleBanner(sheets, layout, "+,-./:;<=>ABCDEFGHIJQRSTUVWXYZ"), 5, 6);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "makepictures: %s\n", error.what());
    return 1;
  }
  return 0;
}
