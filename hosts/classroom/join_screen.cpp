// The join screen, drawn with the PC's own text routines.
#include "hosts/classroom/join_screen.h"

#ifdef QUIBBLEX_QR
#include <qrencode.h>
#endif

#include <cctype>

#include "pc/machine.h"

namespace classroom {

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

void DrawCounts(const std::array<int, 4>& counts) {
  pc::SetTextColors(0, 7, 0);
  for (int team = 1; team <= 3; ++team) {
    At(14 + team, 46, "Team " + std::to_string(team) + ":  " + Count(counts[team]) + "   ");
  }
  At(19, 46, "No team yet: " + Count(counts[0]) + "   ");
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

void ShowJoinScreen(pc::Host& host, const JoinScreenText& text,
                    const std::function<std::array<int, 4>()>& phonesPerTeam) {
  pc::PowerOn(host);
  pc::SetTextMode();
  pc::HideTextCursor();
  pc::SetTextColors(7, 0, 0);
  pc::ClearScreen();
  At(2, 22, "QUIBBLEX - the classroom quiz-show game");
  At(3, 22, "---------------------------------------");

  DrawModeratorLink(text, false);

  pc::SetTextColors(0, 7, 0);
  Frame(5, 42, 21, 78);
  At(6, 44, "PHONES AS BUZZERS");
  At(8, 44, "Scan the code, or open:");
  At(9, 46, text.page);
  At(11, 44, "Room code:  " + text.code);
  At(13, 44, "Phones joined:");
  std::array<int, 4> shown = phonesPerTeam();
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
    const std::array<int, 4> counts = phonesPerTeam();
    if (counts != shown) {
      shown = counts;
      DrawCounts(shown);
    }
    if (key.empty()) host.Idle(pc::IdleReason::Timer, host.Now() + pc::SecondsToCycles(kLookEverySeconds));
  }
  pc::SetTextColors(7, 0, 0);
}

}  // namespace classroom
