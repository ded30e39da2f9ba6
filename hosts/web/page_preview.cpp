// The board editor's preview: the clue being edited as the big-letter banner and the board
// screen with the category labels, drawn by the game's own drawing from the editor's board file
// read with the game's own reader, each into a 320x200 frame (RGBA, as the canvas takes it) that
// the page scales like the game's picture. The drawing runs on a scratch display that takes the
// machine's display's place for the moment of drawing: the game's screen, its saved screen, its
// board, its big font and the board library's read position are left as they are, and nothing
// sounds or waits. The page also asks here for the board the next chooser opens at ("Play it").
#include <emscripten.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/gamestate.h"
#include "board/board.h"
#include "board/source/boardsource.h"
#include "board/teacherboards.h"
#include "gfx/gfx.h"
#include "hosts/shared/render.h"
#include "hosts/shared/scaling.h"
#include "pc/machine.h"

namespace {

pc::Video scratch;

// The scratch display stands in for the machine's display while it lives; the machine's own
// display comes back however the drawing ends.
class OnScratchDisplay {
 public:
  OnScratchDisplay() { std::swap(pc::M().video, scratch); }
  ~OnScratchDisplay() { std::swap(pc::M().video, scratch); }
  OnScratchDisplay(const OnScratchDisplay&) = delete;
  OnScratchDisplay& operator=(const OnScratchDisplay&) = delete;
};

// The preview's own copy of the big font, cut once from the font sheets with the glyph index.
game::BigFont previewFont;
bool previewFontCut = false;

// The editor's board as the game would store it. A clue that cannot be laid out yet (its
// message is at its field) shows as blanks, and a board with faults is drawn all the same.
// `laidOut` tells whether the clue in `column` and `row` (the Final for column 0) could be.
game::BoardContents BoardOfText(const char* name, const char* text, int column, int row,
                          bool& laidOut) {
  boardsource::BoardSource board = game::ReadTeacherBoardText({name, text}).board;
  const boardsource::Clue& asked =
      column == 0 ? board.finalClue
                  : board.categories[std::size_t(column - 1) % 6].clues[std::size_t(row - 1) % 5];
  laidOut = static_cast<int>(asked.banner.size()) == boardsource::kBannerLength;
  const std::string blanks(boardsource::kBannerLength, ' ');
  auto ready = [&blanks](boardsource::Clue& clue) {
    if (static_cast<int>(clue.banner.size()) != boardsource::kBannerLength) clue.banner = blanks;
  };
  for (boardsource::Category& category : board.categories) {
    for (boardsource::Clue& clue : category.clues) ready(clue);
  }
  ready(board.finalClue);
  return game::BoardContentsOfRecord(boardsource::BuildBoardRecord(board));
}

hosts::Frame frame;
std::vector<std::uint8_t> rgba;

// The scratch display as the canvas takes it: R, G, B, A bytes, as the game's picture.
const std::uint8_t* ScratchPicture() {
  hosts::RenderFrame(scratch, true, frame);
  rgba.resize(frame.pixels.size() * 4);
  std::uint8_t* out = rgba.data();
  for (std::uint32_t p : frame.pixels) {
    *out++ = static_cast<std::uint8_t>(p >> 16);
    *out++ = static_cast<std::uint8_t>(p >> 8);
    *out++ = static_cast<std::uint8_t>(p);
    *out++ = 255;
  }
  return rgba.data();
}

// A fresh graphics screen, as the game's round has it.
void StartScratchScreen() {
  pc::SetGraphicsMode();
  pc::ResetViewport();
  pc::ClearScreen();
}

}  // namespace

extern "C" {

// The banner of the clue in `column` (1-6) and `row` (1-5) of the editor's board `text` (file
// `name`), or of the Final when `column` is 0, as the game shows it (a clue of the single-value
// board with its category and worth below, the Final alone): a frame of
// qx_preview_width() x qx_preview_height() RGBA pixels; null when the clue cannot be laid out
// yet (or the game cannot draw).
EMSCRIPTEN_KEEPALIVE const std::uint8_t* qx_preview_banner(const char* name, const char* text,
                                                           int column, int row) {
  if (pc::M().host == nullptr || column < 0 || column > 6 || (column > 0 && (row < 1 || row > 5))) {
    return nullptr;
  }
  try {
    bool laidOut = false;
    const game::BoardContents board = BoardOfText(name, text, column, row, laidOut);
    if (!laidOut) return nullptr;
    const std::string& banner = column == 0 ? board.finalAnswer : board.answers[column][row];
    OnScratchDisplay display;
    StartScratchScreen();
    if (!previewFontCut) {
      int entry = 0;
      game::CutBigFont(previewFont, [&entry] { return game::GlyphIndexEntryAt(entry++); });
      previewFontCut = true;
      pc::ClearScreen();
    }
    game::DrawBanner(banner, previewFont);
    if (column > 0) game::ShowCellWorth(board, column, row, false);
  } catch (...) {
    return nullptr;
  }
  return ScratchPicture();
}

// The board screen of the editor's board as a round shows it: the board picture with the
// category labels, and the cell in `column` (1-6) and `row` (1-5) highlighted (none for 0).
EMSCRIPTEN_KEEPALIVE const std::uint8_t* qx_preview_board(const char* name, const char* text,
                                                          int column, int row) {
  if (pc::M().host == nullptr) return nullptr;
  try {
    bool laidOut = false;
    const game::BoardContents board = BoardOfText(name, text, 0, 0, laidOut);
    OnScratchDisplay display;
    StartScratchScreen();
    pc::LoadPicture("SQ.BRD");
    game::DrawCategoryLabels(board);
    if (column >= 1 && column <= 6 && row >= 1 && row <= 5) game::HighlightCellAt(column, row);
  } catch (...) {
    return nullptr;
  }
  return ScratchPicture();
}

EMSCRIPTEN_KEEPALIVE int qx_preview_width() { return frame.width; }
EMSCRIPTEN_KEEPALIVE int qx_preview_height() { return frame.height; }

// Where a frame of `frameWidth` x `frameHeight` goes in an area of `width` x `height` device
// pixels, by the rule that places the game's picture: x, y, width, height into `rect`.
EMSCRIPTEN_KEEPALIVE void qx_preview_place(int width, int height, int frameWidth, int frameHeight,
                                           int* rect) {
  const hosts::ScreenRect r = hosts::PictureRect(width, height, frameWidth, frameHeight);
  rect[0] = r.x;
  rect[1] = r.y;
  rect[2] = r.width;
  rect[3] = r.height;
}

// Before the game's first chooser, that chooser opens with board `name` selected: 1. Once a
// chooser has been shown, 0 and nothing changes (the page starts a new game for it).
EMSCRIPTEN_KEEPALIVE int qx_select_board_at_chooser(const char* name) {
  if (!game::ChosenBoardName().empty()) return 0;
  game::SelectBoardAtNextChooser(name);
  return 1;
}

}  // extern "C"
