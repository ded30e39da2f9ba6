// The join screen, drawn with the PC's own text routines.
#include "hosts/classroom/join_screen.h"

#ifdef QUIBBLEX_QR
#include <qrencode.h>
#endif

#include <algorithm>
#include <array>
#include <cctype>

#include "pc/codepage.h"
#include "pc/machine.h"

namespace hosts::classroom {

namespace {

constexpr int kQuietModules = 2;
constexpr double kLookEverySeconds = 0.25;

void At(int row, int column, const std::string& text) {
  pc::Locate(row, column);
  pc::PrintText(text, false);
}

// A double-line frame from (top, left) to (bottom, right), inside cleared.
void Frame(int top, int left, int bottom, int right) {
  const std::string inside(static_cast<std::size_t>(right - left - 1), '\xCD');
  At(top, left, "\xC9" + inside + "\xBB");
  for (int row = top + 1; row < bottom; ++row) {
    At(row, left, "\xBA" + std::string(inside.size(), ' ') + "\xBA");
  }
  At(bottom, left, "\xC8" + inside + "\xBC");
}

// A frame with its heading in the top line, as "╔═ HEADING ═══╗".
void FrameWithHeading(int top, int left, int bottom, int right, const std::string& heading) {
  Frame(top, left, bottom, right);
  At(top, left + 2, " " + heading + " ");
}

// The words of `text` in lines of at most `width` characters (a longer word is cut).
std::vector<std::string> Wrapped(const std::string& text, std::size_t width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t space = text.find(' ', at);
    std::string word = text.substr(at, space == std::string::npos ? std::string::npos
                                                                  : space - at);
    at = space == std::string::npos ? text.size() : space + 1;
    if (word.empty()) continue;
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    while (line.empty() && word.size() > width) {
      lines.push_back(word.substr(0, width));
      word.erase(0, width);
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// The room code, in big letters when they fit the frame's width, from row kCodeRow on.
constexpr int kCodeRow = 9;
constexpr int kFrameLeft = 42;
constexpr int kFrameRight = 78;

void DrawRoomCode(const std::string& code) {
  pc::SetTextColors(0, 7, 0);
  for (int row = kCodeRow; row < kCodeRow + 1 + kBigTextRows; ++row) {
    At(row, kFrameLeft + 1, std::string(kFrameRight - kFrameLeft - 1, ' '));
  }
  const auto big = BigTextRows(code);
  const int inside = kFrameRight - kFrameLeft - 1;
  if (big.empty() || static_cast<int>(big.front().size()) > inside - 2) {
    At(kCodeRow, kFrameLeft + 2, "Room code:  " + code);
    return;
  }
  At(kCodeRow, kFrameLeft + 2, "Room code:");
  const int left = kFrameLeft + 1 + (inside - static_cast<int>(big.front().size())) / 2;
  for (std::size_t i = 0; i < big.size(); ++i) At(kCodeRow + 1 + static_cast<int>(i), left, big[i]);
}

// The QR code of `text` in the screen's left part, over whatever code was there.
void DrawQr(const std::string& text) {
  pc::SetTextColors(7, 0, 0);
  for (int row = 5; row <= 22; ++row) At(row, 1, std::string(40, ' '));
  const auto qr = QrCodeRows(text);
  pc::SetTextColors(15, 0, 0);
  for (std::size_t i = 0; i < qr.size() && i < 20; ++i) At(5 + static_cast<int>(i), 4, qr[i]);
}

// The moderator's link, in capitals for the QR code (scheme, address and the link's path and
// key are all read the same in capitals), and in plain letters below it; or the page's code.
void DrawModeratorLink(const JoinScreenText& text, bool shown) {
  if (!shown) {
    DrawQr(text.page + "/?code=" + text.code);
    At(22, 1, std::string(79, ' '));
    return;
  }
  std::string capitals = text.moderator;
  for (char& c : capitals) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  DrawQr(capitals);
  pc::SetTextColors(14, 0, 0);
  At(22, 2, ("Moderator (teacher only): " + text.moderator).substr(0, 78));
}

std::string Count(int phones) {
  return std::to_string(phones) + (phones == 1 ? " phone " : " phones");
}

void DrawCounts(const std::array<int, game::kMaxTeams + 1>& counts) {
  pc::SetTextColors(0, 7, 0);
  for (int team = 1; team <= game::kMaxTeams; ++team) {
    At(15 + team, 46, "Team " + std::to_string(team) + ":  " + Count(counts[team]) + "   ");
  }
  At(20, 46, "No team yet: " + Count(counts[0]) + "   ");
}

// The text screen cleared, with the game's title at its top.
void ClearWithTitle(pc::Host& host) {
  pc::PowerOn(host);
  pc::SetTextMode();
  pc::HideTextCursor();
  pc::SetTextColors(7, 0, 0);
  pc::ClearScreen();
  At(2, 22, "QUIBBLEX - the classroom quiz-show game");
  At(3, 22, "---------------------------------------");
}

}  // namespace

std::vector<std::string> QrCodeRows(const std::string& text) {
  std::vector<std::string> rows;
#ifdef QUIBBLEX_QR
  QRcode* code = QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
  if (code == nullptr) return rows;
  const int size = code->width + 2 * kQuietModules;
  auto light = [&](int x, int y) {
    x -= kQuietModules;
    y -= kQuietModules;
    if (x < 0 || y < 0 || x >= code->width || y >= code->width) return true;
    return (code->data[y * code->width + x] & 1) == 0;
  };
  for (int y = 0; y < size; y += 2) {
    std::string row;
    for (int x = 0; x < size; ++x) {
      const bool top = light(x, y);
      const bool bottom = y + 1 < size ? light(x, y + 1) : true;
      row += top && bottom ? '\xDB' : top ? '\xDF' : bottom ? '\xDC' : ' ';
    }
    rows.push_back(row);
  }
  QRcode_free(code);
#else
  (void)text;
  (void)kQuietModules;
#endif
  return rows;
}

// The digits of the room code, four pixels wide and seven high (a row a string, '#' for ink):
// narrow enough that six of them, a blank column apart, fit the frame beside the QR code.
constexpr std::array<std::array<const char*, 7>, 10> kDigitFace = {{
    {".##.", "#..#", "#..#", "#..#", "#..#", "#..#", ".##."},
    {"..#.", ".##.", "..#.", "..#.", "..#.", "..#.", ".###"},
    {".##.", "#..#", "...#", "..#.", ".#..", "#...", "####"},
    {".##.", "#..#", "...#", ".##.", "...#", "#..#", ".##."},
    {"..#.", ".##.", "#.#.", "#.#.", "####", "..#.", "..#."},
    {"####", "#...", "###.", "...#", "...#", "#..#", ".##."},
    {".##.", "#...", "###.", "#..#", "#..#", "#..#", ".##."},
    {"####", "...#", "..#.", "..#.", ".#..", ".#..", ".#.."},
    {".##.", "#..#", "#..#", ".##.", "#..#", "#..#", ".##."},
    {".##.", "#..#", "#..#", ".###", "...#", "...#", ".##."},
}};
constexpr int kDigitWidth = 4, kDigitHeight = 7;

std::vector<std::string> BigTextRows(const std::string& text) {
  std::vector<std::string> rows;
  if (text.empty()) return rows;
  for (const char c : text) {
    if (c < '0' || c > '9') return rows;
  }
  // Pixel (x, y) of the code: a digit every kDigitWidth + 1 columns, the last column blank.
  auto ink = [&](std::size_t x, int y) {
    const std::size_t column = x % (kDigitWidth + 1);
    if (column == kDigitWidth || y >= kDigitHeight) return false;
    return kDigitFace[static_cast<std::size_t>(text[x / (kDigitWidth + 1)] - '0')]
                     [static_cast<std::size_t>(y)][column] == '#';
  };
  const std::size_t width = text.size() * (kDigitWidth + 1) - 1;
  for (int y = 0; y < 2 * kBigTextRows; y += 2) {
    std::string row;
    for (std::size_t x = 0; x < width; ++x) {
      const bool top = ink(x, y);
      const bool bottom = ink(x, y + 1);
      row += top && bottom ? '\xDB' : top ? '\xDF' : bottom ? '\xDC' : ' ';
    }
    rows.push_back(row);
  }
  return rows;
}

void ShowNoPhonesScreen(pc::Host& host, const std::string& whyNoPhones,
                        const std::string& whatToDo) {
  ClearWithTitle(host);

  std::string why = whyNoPhones;
  if (!why.empty()) why[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(why[0])));
  if (!why.empty() && why.back() != '.') why += '.';
  std::vector<std::string> lines = Wrapped(why, 62);
  if (!whatToDo.empty()) {
    lines.push_back("");
    for (const std::string& line : Wrapped(whatToDo, 62)) lines.push_back(line);
  }
  lines.push_back("");
  for (const std::string& line :
       Wrapped("The game goes on without phones: each team presses its own key on this keyboard.",
               62)) {
    lines.push_back(line);
  }
  lines.resize(std::min<std::size_t>(lines.size(), 13));
  const int top = 6;
  const int bottom = top + static_cast<int>(lines.size()) + 3;
  pc::SetTextColors(0, 7, 0);
  FrameWithHeading(top, 6, bottom, 74, "PHONES CANNOT JOIN");
  for (std::size_t i = 0; i < lines.size(); ++i) At(top + 2 + static_cast<int>(i), 9, lines[i]);
  pc::SetTextColors(7, 0, 0);
  At(23, 22, "Press Enter to set up the teams.");
  for (;;) {
    const std::string key = pc::ReadKeyNoWait();
    if (key == "\r") break;
    if (key.empty()) host.Idle(pc::IdleReason::Key, pc::kForever);
  }
}

void ShowJoinScreen(pc::Host& host, const JoinScreenText& text,
                    const std::function<std::array<int, game::kMaxTeams + 1>()>& phonesPerTeam) {
  ClearWithTitle(host);

  DrawModeratorLink(text, false);

  pc::SetTextColors(0, 7, 0);
  FrameWithHeading(5, kFrameLeft, 21, kFrameRight, "PHONES AS BUZZERS");
  At(6, 44, "Scan the code, or open:");
  At(7, 46, text.page);
  DrawRoomCode(text.code);
  pc::SetTextColors(0, 7, 0);
  At(15, 44, "Phones joined:");
  std::array<int, game::kMaxTeams + 1> shown = phonesPerTeam();
  DrawCounts(shown);
  pc::SetTextColors(7, 0, 0);
  At(23, 22, "Press Enter to set up the teams.");
  if (!text.moderator.empty()) At(24, 22, "M: the moderator's link (teacher only)");

  bool moderatorShown = false;
  for (;;) {
    const std::string key = pc::ReadKeyNoWait();
    if (key == "\r") break;
    // M shows the moderator's link (a held M repeats and keeps it shown); any other key hides it.
    const bool showModerator = !text.moderator.empty() && (key == "m" || key == "M" ||
                                                           (key.empty() && moderatorShown));
    if (showModerator != moderatorShown) {
      moderatorShown = showModerator;
      DrawModeratorLink(text, moderatorShown);
    }
    const std::array<int, game::kMaxTeams + 1> counts = phonesPerTeam();
    if (counts != shown) {
      shown = counts;
      DrawCounts(shown);
    }
    if (key.empty()) host.Idle(pc::IdleReason::Timer, host.Now() + pc::SecondsToCycles(kLookEverySeconds));
  }
  pc::SetTextColors(7, 0, 0);
}

}  // namespace hosts::classroom
