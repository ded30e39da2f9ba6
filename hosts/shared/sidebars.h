// Lines of text in the black bars beside the 4:3 picture of a window wider than it (the teams'
// names and scores of a classroom game): which bar each line goes to, where and how large it is
// drawn, and its pixels in the PC's own 8x16 text font. The picture's rectangle is never
// touched, and without lines nothing is drawn at all.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "hosts/shared/scaling.h"

namespace hosts {

enum class BarSide { Left, Right };

struct SideBarLine {
  BarSide side = BarSide::Left;
  std::string text;              // PC characters (code page 437), one byte each; "" keeps a row
  std::uint32_t rgb = 0xAAAAAA;  // 0x00RRGGBB
  friend bool operator==(const SideBarLine&, const SideBarLine&) = default;
};

// One line where it is drawn: `box` in window pixels holds the whole text, each font pixel a
// square of `scale` x `scale` window pixels.
struct PlacedLine {
  ScreenRect box;
  int scale = 1;
  std::string text;
  std::uint32_t rgb = 0;
  friend bool operator==(const PlacedLine&, const PlacedLine&) = default;
};

// The bar on `side` of `picture` in a window of windowWidth x windowHeight: from the window's
// edge to the picture, the window's full height. Empty when the picture reaches that edge.
ScreenRect SideBarRect(int windowWidth, int windowHeight, const ScreenRect& picture, BarSide side);

// Where the lines go. Each bar stacks its lines from the top, one empty row above them, every
// line centred across its bar with at least half a letter's width to spare on each side. One
// scale for both bars: the largest at which every line fits, and at most the one that makes the
// letters as large as the picture's own text letters (rounded). A bar whose lines do not fit even at
// scale 1 stays empty (a score cut short would mislead). Empty lines keep their row only.
std::vector<PlacedLine> PlaceSideBarLines(int windowWidth, int windowHeight,
                                          const ScreenRect& picture,
                                          const std::vector<SideBarLine>& lines);

// Draws the letters' pixels (the font's set bits, nothing of the background) of `placed` into
// `pixels` (0x00RRGGBB, `pitch` pixels a row), which holds the window's rectangle `area`. Only
// the pixels inside `area` are written.
void DrawPlacedLines(const std::vector<PlacedLine>& placed, const ScreenRect& area,
                     std::uint32_t* pixels, int pitch);

// The scores of the teams as side bar lines: team 1 in the left bar and the other teams in the
// right one (as the game names them after a buzz), each team its name (or "Team N") in its
// colour and then its score, an empty row between teams.
struct TeamScoreText {
  int team = 0;  // 1-3
  std::string name;
  long score = 0;
};
std::vector<SideBarLine> TeamScoreLines(const std::vector<TeamScoreText>& scores);

// The colour of a team on the projector: the light form of its phones' button colour (blue, red,
// green), readable on black.
std::uint32_t TeamRgb(int team);

}  // namespace hosts
