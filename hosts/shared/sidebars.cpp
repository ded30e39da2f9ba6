// Side bar lines: the bars beside the picture, the one scale and the place of every line, and
// the letters drawn from the PC's 8x16 font.
#include "hosts/shared/sidebars.h"

#include <algorithm>

#include "hosts/shared/render.h"
#include "pc/codepage.h"

namespace hosts {

namespace {

constexpr int kLetterWidth = 8;
constexpr int kLetterHeight = 16;
// The picture's text letters are 16 of its 400 rows tall: side bar letters as large as those.
constexpr int kPictureTextRows = 400;

// The largest scale at which `lines` of `bar` fit: every line with half a letter to spare on
// each side, and all rows below one empty row. 0 when they do not fit at 1.
int LargestScale(const ScreenRect& bar, const std::vector<const SideBarLine*>& lines) {
  std::size_t longest = 0;
  for (const SideBarLine* line : lines) longest = std::max(longest, line->text.size());
  const int across = static_cast<int>(longest + 1) * kLetterWidth;
  const int down = static_cast<int>(lines.size() + 1) * kLetterHeight;
  return std::min(bar.width / across, bar.height / down);
}

}  // namespace

ScreenRect SideBarRect(int windowWidth, int windowHeight, const ScreenRect& picture, BarSide side) {
  if (windowWidth <= 0 || windowHeight <= 0) return {};
  if (side == BarSide::Left) return {0, 0, std::max(0, picture.x), windowHeight};
  const int right = picture.x + picture.width;
  return {right, 0, std::max(0, windowWidth - right), windowHeight};
}

std::vector<PlacedLine> PlaceSideBarLines(int windowWidth, int windowHeight,
                                          const ScreenRect& picture,
                                          const std::vector<SideBarLine>& lines) {
  struct Bar {
    BarSide side;
    ScreenRect rect;
    std::vector<const SideBarLine*> lines;
    bool fits = false;
  };
  Bar bars[] = {{BarSide::Left, {}, {}}, {BarSide::Right, {}, {}}};
  int scale = std::max(1, (picture.height + kPictureTextRows / 2) / kPictureTextRows);
  bool anyFits = false;
  for (Bar& bar : bars) {
    bar.rect = SideBarRect(windowWidth, windowHeight, picture, bar.side);
    for (const SideBarLine& line : lines) {
      if (line.side == bar.side) bar.lines.push_back(&line);
    }
    bool anyText = false;
    for (const SideBarLine* line : bar.lines) anyText = anyText || !line->text.empty();
    if (!anyText) continue;
    const int largest = LargestScale(bar.rect, bar.lines);
    if (largest < 1) continue;
    bar.fits = true;
    anyFits = true;
    scale = std::min(scale, largest);
  }
  std::vector<PlacedLine> placed;
  if (!anyFits) return placed;
  for (const Bar& bar : bars) {
    if (!bar.fits) continue;
    int row = 1;  // one empty row above the lines
    for (const SideBarLine* line : bar.lines) {
      const int top = bar.rect.y + row++ * kLetterHeight * scale;
      if (line->text.empty()) continue;
      const int width = static_cast<int>(line->text.size()) * kLetterWidth * scale;
      placed.push_back({{bar.rect.x + (bar.rect.width - width) / 2, top, width,
                         kLetterHeight * scale},
                        scale,
                        line->text,
                        line->rgb});
    }
  }
  return placed;
}

void DrawPlacedLines(const std::vector<PlacedLine>& placed, const ScreenRect& area,
                     std::uint32_t* pixels, int pitch) {
  if (pixels == nullptr || area.width <= 0 || area.height <= 0) return;
  for (const PlacedLine& line : placed) {
    if (line.scale < 1) continue;
    // The window rows and columns of the line that lie in the area.
    const int top = std::max(line.box.y, area.y);
    const int bottom = std::min(line.box.y + line.box.height, area.y + area.height);
    const int left = std::max(line.box.x, area.x);
    const int right = std::min(line.box.x + line.box.width, area.x + area.width);
    for (int y = top; y < bottom; ++y) {
      const int fontRow = (y - line.box.y) / line.scale;
      if (fontRow >= kLetterHeight) break;
      std::uint32_t* out = pixels + static_cast<std::ptrdiff_t>(y - area.y) * pitch;
      for (int x = left; x < right; ++x) {
        const int fontColumn = (x - line.box.x) / line.scale;
        const std::size_t letter = static_cast<std::size_t>(fontColumn / kLetterWidth);
        if (letter >= line.text.size()) break;
        const auto code = static_cast<unsigned char>(line.text[letter]);
        const std::uint8_t bits = pc::kFont8x16Data[code * kLetterHeight + fontRow];
        if (bits & (0x80 >> (fontColumn % kLetterWidth))) out[x - area.x] = line.rgb;
      }
    }
  }
}

std::uint32_t TeamRgb(int team) {
  switch (team) {
    case 1: return TextColourRgb(9);   // light blue
    case 2: return TextColourRgb(12);  // light red
    case 3: return TextColourRgb(10);  // light green
    default: return TextColourRgb(7);
  }
}

std::vector<SideBarLine> TeamScoreLines(const std::vector<TeamScoreText>& scores) {
  std::vector<SideBarLine> lines;
  for (const TeamScoreText& team : scores) {
    const BarSide side = team.team == 1 ? BarSide::Left : BarSide::Right;
    bool first = true;
    for (const SideBarLine& line : lines) first = first && line.side != side;
    if (!first) lines.push_back({side, "", 0});
    lines.push_back({side, team.name.empty() ? "Team " + std::to_string(team.team) : team.name,
                     TeamRgb(team.team)});
    lines.push_back({side, std::to_string(team.score), TextColourRgb(15)});
  }
  return lines;
}

}  // namespace hosts
