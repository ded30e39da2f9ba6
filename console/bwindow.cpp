// BWINDOW: framed windows on the text screen. Every cell goes straight into text display memory
// through WriteScreenText, one call per line, so drawing moves no cursor and clips nothing.
#include "console/bwindow.h"

#include <algorithm>

#include "console/console.h"
#include "pc/machine.h"

namespace game {

namespace {

constexpr unsigned char kShadeCharacter = 176;  // light shade

struct FrameCharacters {
  unsigned char topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};

// Styles 1 to 5; index 0 is unused (style 0 is turned into 5 before drawing).
constexpr FrameCharacters kFrameStyles[6] = {
    {32, 32, 32, 32, 32, 32},
    {218, 191, 192, 217, 196, 179},  // single line
    {201, 187, 200, 188, 205, 186},  // double line
    {214, 183, 211, 189, 196, 186},  // single horizontal, double vertical
    {213, 184, 212, 190, 205, 179},  // double horizontal, single vertical
    {32, 32, 32, 32, 32, 32},        // no visible frame: a blank block
};

std::string Run(std::size_t length, unsigned char code) {
  return std::string(length, static_cast<char>(code));
}

std::string EdgeLine(unsigned char first, unsigned char middle, unsigned char last,
                     std::size_t interiorColumns) {
  std::string line;
  line.reserve(interiorColumns + 2);
  line += static_cast<char>(first);
  line += Run(interiorColumns, middle);
  line += static_cast<char>(last);
  return line;
}

// One complete window for the interior rectangle top..bottom x left..right: frame and interior,
// the title when it fits, and the shadow when one is asked for.
void DrawWindow(std::int16_t top, std::int16_t left, std::int16_t bottom, std::int16_t right,
                std::int16_t style, std::int16_t foreground, std::int16_t background,
                std::int16_t shadow, std::int16_t titleColour, const std::string& title,
                std::int16_t page, std::int16_t fast) {
  std::int16_t frameAttribute = 0;
  MakeTextAttribute(foreground, background, frameAttribute);

  const int interiorColumns = right - left + 1;
  const FrameCharacters& frame = kFrameStyles[style >= 1 && style <= 5 ? style : 5];
  std::string topLine = EdgeLine(frame.topLeft, frame.horizontal, frame.topRight, interiorColumns);
  const std::string middleLine = EdgeLine(frame.vertical, ' ', frame.vertical, interiorColumns);
  const std::string bottomLine =
      EdgeLine(frame.bottomLeft, frame.horizontal, frame.bottomRight, interiorColumns);

  // The title shows only when "[", the title and "]" fit into the top edge between its corners
  // with a character to spare on the right; a longer title is left out, never cut.
  bool colourTitle = false;
  if (!title.empty() && static_cast<int>(title.size()) <= interiorColumns - 3) {
    topLine.replace(1, title.size() + 2, "[" + title + "]");
    colourTitle = titleColour != -1;
  }

  const std::int16_t edgeColumn = left - 1;
  const std::int16_t topEdgeRow = top - 1;
  WriteScreenText(topLine, topEdgeRow, edgeColumn, frameAttribute, page, fast);
  if (colourTitle) {
    std::int16_t titleAttribute = 0;
    MakeTextAttribute(titleColour, background, titleAttribute);
    const std::int16_t titleColumn = left + 1;
    WriteScreenText(title, topEdgeRow, titleColumn, titleAttribute, page, fast);
  }
  for (std::int16_t row = top; row <= bottom; ++row) {
    WriteScreenText(middleLine, row, edgeColumn, frameAttribute, page, fast);
  }
  const std::int16_t bottomEdgeRow = bottom + 1;
  WriteScreenText(bottomLine, bottomEdgeRow, edgeColumn, frameAttribute, page, fast);

  if (shadow != 0) {
    const std::int16_t shadowAttribute = shadow == -1 ? 0 : shadow;
    const std::int16_t shadowColumn = left - 3;
    const std::string sideShadow = Run(2, kShadeCharacter);
    for (std::int16_t row = top; row <= bottom + 1; ++row) {
      WriteScreenText(sideShadow, row, shadowColumn, shadowAttribute, page, fast);
    }
    const std::int16_t shadowRow = bottom + 2;
    WriteScreenText(Run(interiorColumns + 2, kShadeCharacter), shadowRow, shadowColumn,
                    shadowAttribute, page, fast);
  }
}

}  // namespace

void BWINDOW(std::int16_t& top, std::int16_t& left, std::int16_t& bottom, std::int16_t& right,
             std::int16_t& style, std::int16_t& foreground, std::int16_t& background,
             std::int16_t& grow, std::int16_t& shadow, std::int16_t& titleColour,
             std::string& title, std::int16_t& page, std::int16_t& fast) {
  pc::HideTextCursor();
  if (style == 0) style = 5;

  if (grow == -1) {
    // Grow from the centre: three columns on each side and one row at top and bottom a step.
    // An even width or height starts with no column or row at all; the first window drawn is
    // already one step out.
    const int width = right - left + 1;
    const int height = bottom - top + 1;
    std::int16_t stepLeft = static_cast<std::int16_t>(left + width / 2);
    std::int16_t stepRight = static_cast<std::int16_t>(right - width / 2);
    std::int16_t stepTop = static_cast<std::int16_t>(top + height / 2);
    std::int16_t stepBottom = static_cast<std::int16_t>(bottom - height / 2);
    for (;;) {
      if (left < stepLeft) stepLeft = std::max<std::int16_t>(stepLeft - 3, left);
      if (right > stepRight) stepRight = std::min<std::int16_t>(stepRight + 3, right);
      if (top < stepTop) --stepTop;
      if (bottom > stepBottom) ++stepBottom;
      DrawWindow(stepTop, stepLeft, stepBottom, stepRight, style, foreground, background, shadow,
                 titleColour, title, page, fast);
      if (stepLeft == left && stepRight == right && stepTop == top && stepBottom == bottom) break;
    }
  } else {
    DrawWindow(top, left, bottom, right, style, foreground, background, shadow, titleColour,
               title, page, fast);
  }

  // Title, shadow and growing hold for one call only.
  title.clear();
  shadow = 0;
  grow = 0;
}

}  // namespace game
