// Writing the game state as "field=value" lines in the order of the record's fields.
#include "hosts/script/state_file.h"

#include <cstdio>

namespace hosts::script {

namespace {

// Builds the state file in memory as one string of "field=value" lines. Numbers, reals and quoted
// texts each become a value string and pass through one private method that adds the line, so the
// layout is set in a single place. The formatter walks the state in a fixed order and takes the
// finished string once, at the end.
class StateWriter {
 public:
  void Number(const std::string& field, long value) { Line(field, std::to_string(value)); }
  void Real(const std::string& field, double value) {
    char text[64];
    // Two decimals are always written, so 1.5 becomes "1.50".
    std::snprintf(text, sizeof text, "%.2f", value);
    Line(field, text);
  }
  void Text(const std::string& field, std::string_view value) { Line(field, QuoteText(value)); }
  // Moves the text out, so call it last; the writer's content is not to be relied on afterwards.
  std::string Take() { return std::move(out_); }

 private:
  void Line(const std::string& field, const std::string& value) {
    out_ += field;
    out_ += '=';
    out_ += value;
    out_ += '\n';
  }
  std::string out_;
};

std::string Index(int i) { return "[" + std::to_string(i) + "]"; }

}  // namespace

std::string QuoteText(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string quoted = "\"";
  for (char c : text) {
    // Plain char may be signed. Without the cast a byte such as 0xE9 could be negative, and the
    // shift below would index outside kHex.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (byte < 32 || byte > 126) {
      quoted += "\\x";
      // High half first: 0xE9 gives 'E' (14) and '9', and a newline becomes \x0A, so a text value
      // cannot break its line in two.
      quoted += kHex[byte >> 4];
      quoted += kHex[byte & 15];
    } else {
      quoted += c;
    }
  }
  quoted += '"';
  return quoted;
}

std::string FormatState(const game::GameState& state) {
  StateWriter out;
  out.Number("teamCount", state.teamCount);
  // Indexes start at 1 and run to kMaxTeams whatever teamCount says, so the set of lines does not
  // depend on the number of teams. Element 0 is not written.
  for (int team = 1; team <= game::kMaxTeams; ++team) {
    out.Text("teamKey" + Index(team), state.teamKey[team]);
  }
  out.Text("allTeamKeys", state.allTeamKeys);
  for (int team = 1; team <= game::kMaxTeams; ++team) {
    out.Text("teamName" + Index(team), state.teamName[team]);
  }
  out.Number("clockOn", state.clockOn);
  out.Number("clockMinutes", state.clockMinutes);
  out.Real("clockStart", state.clockStart);
  out.Number("clockStartDay", state.clockStartDay);
  out.Text("soundSwitch", state.soundSwitch);
  out.Text("doubleBoard", state.doubleBoard);
  out.Text("fontLoaded", state.fontLoaded);
  out.Number("cursorRow", state.cursorRow);
  out.Number("cursorColumn", state.cursorColumn);
  for (int row = 1; row <= 5; ++row) {
    for (int column = 1; column <= 6; ++column) {
      out.Number("usedCells" + Index(row) + Index(column), state.usedCells[row][column]);
    }
  }
  // The answers are indexed column first, unlike usedCells above, and the loops are nested to
  // match. Swapping them would reorder the lines.
  for (int column = 1; column <= 6; ++column) {
    for (int row = 1; row <= 5; ++row) {
      out.Text("board.answers" + Index(column) + Index(row), state.board.answers[column][row]);
    }
  }
  for (int column = 1; column <= 6; ++column) {
    out.Text("board.categoryNames" + Index(column), state.board.categoryNames[column]);
  }
  out.Text("board.finalAnswer", state.board.finalAnswer);
  out.Number("board.dailyDoubleColumn", state.board.dailyDoubleColumn);
  out.Number("board.dailyDoubleRow", state.board.dailyDoubleRow);
  out.Number("chosenBoard", state.chosenBoard);
  out.Text("bannerText", state.bannerText);
  out.Text("keyPress.text", state.keyPress.text);
  out.Number("keyPress.firstCode", state.keyPress.firstCode);
  out.Number("keyPress.lastCode", state.keyPress.lastCode);
  out.Number("panel.row", state.panel.row);
  out.Number("panel.column", state.panel.column);
  out.Number("panel.lineCount", state.panel.lineCount);
  out.Number("panel.width", state.panel.width);
  // All 12 lines are written even when lineCount is smaller, which keeps the file's length fixed.
  for (int line = 1; line <= 12; ++line) out.Text("panel.lines" + Index(line), state.panel.lines[line]);
  return out.Take();
}

}  // namespace hosts::script
