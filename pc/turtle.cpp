// Turtle strings: short drawing commands run from the pen.
//   C n        colour of later strokes (kept from string to string)
//   U D L R n  up, down, left, right n pixels (1 without a number), both ends lit
//   E F G H n  diagonals: up-right, down-right, down-left, up-left
//   M x,y      to x,y; relative to the pen when x carries a sign ("M+5,-3")
//   B          prefix: the next move goes without drawing
//   N          prefix: the next move draws and the pen comes back
//   P p,b      flood fill at the pen in colour p, bounded by colour b
// Letters may be small; blanks and ';' between commands are ignored.
#include <cctype>
#include <stdexcept>
#include <string>

#include "pc/video.h"

namespace pc {

namespace {

struct TurtleReader {
  std::string_view text;
  std::size_t at = 0;

  void SkipBlanks() {
    while (at < text.size() && (text[at] == ' ' || text[at] == ';')) ++at;
  }
  bool AtSign() {
    SkipBlanks();
    return at < text.size() && (text[at] == '+' || text[at] == '-');
  }
  bool AtNumber() {
    SkipBlanks();
    if (at >= text.size()) return false;
    const char c = text[at];
    if (std::isdigit(static_cast<unsigned char>(c))) return true;
    return (c == '+' || c == '-') && at + 1 < text.size() &&
           std::isdigit(static_cast<unsigned char>(text[at + 1]));
  }
  long Number(char command) {
    if (!AtNumber()) Fail(std::string("a number must follow ") + command);
    bool negative = false;
    if (text[at] == '+' || text[at] == '-') negative = text[at++] == '-';
    long value = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
      value = value * 10 + (text[at++] - '0');
      if (value > 32767) Fail("number out of range");
    }
    return negative ? -value : value;
  }
  void Comma(char command) {
    SkipBlanks();
    if (at >= text.size() || text[at] != ',') Fail(std::string("a comma must follow ") + command + "'s first number");
    ++at;
  }
  [[noreturn]] void Fail(const std::string& reason) {
    throw std::invalid_argument("turtle string \"" + std::string(text) + "\": " + reason);
  }
};

}  // namespace

void TurtleOn(Video& video, std::string_view commands) {
  TurtleReader reader{commands};
  bool noDraw = false, comeBack = false;
  for (;;) {
    reader.SkipBlanks();
    if (reader.at >= commands.size()) return;
    const char command = char(std::toupper(static_cast<unsigned char>(commands[reader.at++])));
    int dx = 0, dy = 0;
    switch (command) {
      case 'B': noDraw = true; continue;
      case 'N': comeBack = true; continue;
      case 'C': video.turtleColour = std::uint8_t(reader.Number(command) & 3); continue;
      case 'P': {
        const long paint = reader.Number(command);
        reader.Comma(command);
        const long border = reader.Number(command);
        FillOn(video, video.penX, video.penY, int(paint & 3), int(border & 3));
        continue;
      }
      case 'U': dy = -1; break;
      case 'D': dy = 1; break;
      case 'L': dx = -1; break;
      case 'R': dx = 1; break;
      case 'E': dx = 1, dy = -1; break;
      case 'F': dx = 1, dy = 1; break;
      case 'G': dx = -1, dy = 1; break;
      case 'H': dx = -1, dy = -1; break;
      case 'M': break;
      default: reader.Fail(std::string("unknown command ") + command);
    }
    long toX, toY;
    if (command == 'M') {
      const bool relative = reader.AtSign();
      const long x = reader.Number(command);
      reader.Comma(command);
      const long y = reader.Number(command);
      toX = relative ? video.penX + x : x;
      toY = relative ? video.penY + y : y;
    } else {
      const long steps = reader.AtNumber() ? reader.Number(command) : 1;
      toX = video.penX + dx * steps;
      toY = video.penY + dy * steps;
    }
    if (!noDraw) LineOn(video, video.penX, video.penY, int(toX), int(toY), video.turtleColour);
    if (!comeBack) {
      video.penX = int(toX);
      video.penY = int(toY);
    }
    noDraw = comeBack = false;
  }
}

}  // namespace pc
