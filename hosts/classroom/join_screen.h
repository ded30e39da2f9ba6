// The join screen before the setup dialogs: on the PC's text screen, in the game's own letters
// and frames, the QR code of the page, the address to type, the room code in big letters and the
// phones joined for each team, kept up to date until Enter goes on to the setup. When phones
// cannot join, the screen says so and why instead, with no address and no QR code. The moderator's link is never
// shown by default: M shows it (its QR code in place of the page's, and the link below), and any
// other key hides it again, so the teacher shows it only while the class looks away.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/gamestate.h"
#include "pc/host.h"

namespace hosts::classroom {

struct JoinScreenText {
  JoinScreenText(std::string pageText, std::string codeText, std::string moderatorLink = "")
      : page(std::move(pageText)), code(std::move(codeText)), moderator(std::move(moderatorLink)) {}
  std::string page;  // "http://192.168.1.23:8700"
  std::string code;  // "4711"
  std::string moderator;  // the moderator's link; "" when there is none
};

// The rows of the QR code of `text` as PC characters (half blocks, two modules a row, light
// modules in the foreground), with its quiet zone; empty when it cannot be made.
std::vector<std::string> QrCodeRows(const std::string& text);

// The digits `text` (the room code) in big letters, as kBigTextRows rows of PC characters (half
// blocks, two pixel rows a text row, the ink in the foreground), a blank column between digits;
// empty when `text` is not digits only.
inline constexpr int kBigTextRows = 4;
std::vector<std::string> BigTextRows(const std::string& text);

// Powers on the PC on `host` and shows, instead of the join screen, that phones cannot join:
// `whyNoPhones` (one sentence, e.g. "port 8700 is taken by another program on IPv4"), what the
// teacher can do about it (may be ""), and that the game goes on with the keyboard. Returns when
// Enter is pressed; throws as the host does when the window is closed.
void ShowNoPhonesScreen(pc::Host& host, const std::string& whyNoPhones,
                        const std::string& whatToDo);

// Powers on the PC on `host`, shows the join screen and returns when Enter is pressed. The
// phone counts come from `phonesPerTeam` ([0]: no team yet) and are looked at a few times a
// second. Throws as the host does when the window is closed.
void ShowJoinScreen(pc::Host& host, const JoinScreenText& text,
                    const std::function<std::array<int, game::kMaxTeams + 1>()>& phonesPerTeam);

}  // namespace hosts::classroom
