// The setup dialogs asked once at start-up: number of teams, each team's key and name, the game
// clock and the sound. Every question is a framed text panel answered by one key press. Also the
// panel itself, its unframed form and the two bottom-line prompts.
#include "setup/setup.h"

#include <string>

#include "app/events.h"
#include "app/gamestate.h"
#include "console/bwindow.h"
#include "console/console.h"
#include "pc/machine.h"

namespace game {

namespace {

// Team keys on offer at the start: the capitals without H, K, M and P (which the board would
// take for cursor keys), then the slash and the backslash.
const char kFreeTeamKeys[] = "ABCDEFGIJLNOQRSTUVWXYZ/\\";
constexpr int kNameKeysMax = 8;
constexpr std::int16_t kMinutesPauseTicks = 5;

// Notice lines of the start screen, under the first panel.
const char kTitleLine[] = "QUIBBLEX - the classroom quiz-show game";
const char kNoticeLine[] = "For up to three teams. F4 on the board ends the game.";

void PrintAt(int row, int column, const std::string& text, bool lineEnd) {
  pc::Locate(row, column);
  pc::PrintText(text, lineEnd);
}

// The value of a key text read as a decimal number from its start; 0 when it does not begin
// with a digit.
std::int16_t KeyTextValue(const std::string& text) {
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    if (value > 9999) break;  // key texts are one or two characters; stay in range regardless
  }
  return static_cast<std::int16_t>(value);
}


void AskTeamCount() {
  const std::string blank(43, ' ');
  FillTextPanel(12, 16,
                {blank,
                 "         ----- SET UP TEAMS -----          ",
                 blank,
                 " Vaverevor Quibblex can be played with up  ",
                 " to 3 teams. Set a captain from each team  ",
                 " team by the keyboard. In a moment each    ",
                 " captain will select which key they will   ",
                 " type when a member of their team knows    ",
                 " the correct question.                     ",
                 blank,
                 "  How many teams will play? (1-3)          "});
  ShowTextPanel();
  game.teamCount = KeyTextValue(game.keyPress.text);
  if (game.teamCount > kMaxTeams || game.teamCount < 1) game.teamCount = kMaxTeams;
}

void ChooseTeamKey(std::int16_t team, std::string& freeKeys) {
  GameEvent asked;
  asked.kind = GameEvent::Kind::TeamKeyAsked;
  asked.team = team;
  asked.text = freeKeys;
  TellGameEvent(asked);
  pc::ClearScreen();
  PrintAt(5, 30, "CHOOSING 'TEAM KEYS'", false);
  PrintAt(6, 30, "--------------------", false);
  PrintAt(10, 15, "Team number " + pc::NumberText(team) + ", choose a key to press from this list:",
          false);
  PrintAt(12, 28, freeKeys, false);
  PrintAt(14, 20, "when your team knows the correct question. ", false);

  std::string key = " ";
  GetKeyFromList(freeKeys, key);
  std::int16_t count = 0;
  RemoveListChar(freeKeys, key, count);
  freeKeys.resize(static_cast<std::size_t>(count));
  game.teamKey[team] = key;
  game.allTeamKeys += key;
}

void ReadTeamName(std::int16_t team) {
  pc::ClearScreen();
  const std::string blank(36, ' ');
  FillTextPanel(5, 20, {blank, " Type in your team name=>           ", blank});
  ShowTextPanel();

  // The key that closed the panel is the name's first key. Every key counts as a character,
  // Backspace included; Enter ends the name, and so does the key after the eighth.
  pc::SetTextColors(7, 0, 0);
  std::string name;
  int keyCount = 0;
  while (game.keyPress.firstCode != 13 && keyCount < kNameKeysMax) {
    ++keyCount;
    name += game.keyPress.text;
    PrintAt(7, 47, name, true);
    GetKey();
  }
  game.teamName[team] = name;
  GameEvent set;
  set.kind = GameEvent::Kind::TeamSet;
  set.team = team;
  set.key = game.teamKey[team];
  set.name = name;
  TellGameEvent(set);
  PrintAt(15, 10, name + " has chosen << " + game.teamKey[team] + " >> as their TEAM KEY.", true);
  WaitAnyKey();
}

// Returns true when the moderator wants the game clock.
bool AskClock() {
  pc::ClearScreen();
  const std::string blank(43, ' ');
  FillTextPanel(12, 16,
                {blank,
                 "      ----- SETTING THE CLOCK -----        ",
                 blank,
                 " The time left in VAVEREVOR QUIBBLEX can   ",
                 " be displayed on the screen, if you wish.  ",
                 blank,
                 " Do you want the time remaining in the     ",
                 " game to be displayed? (Y/N)               ",
                 blank});
  ShowTextPanel();
  return game.keyPress.text == "Y";
}

void AskMinutes() {
  for (;;) {
    pc::ClearScreen();
    const std::string blank(43, ' ');
    FillTextPanel(10, 16,
                  {blank,
                   "      ----- SETTING THE CLOCK -----        ",
                   blank,
                   " How many minutes should be put on the     ",
                   " clock? (10-99 minutes)                    ",
                   blank});
    ShowTextPanel();

    // Tens digit: the key that closed the panel; units digit: the next key. Non-digits count 0.
    game.clockMinutes = static_cast<std::int16_t>(KeyTextValue(game.keyPress.text) * 10);
    PrintAt(15, 43, game.keyPress.text, true);
    GetKey();
    game.clockMinutes = static_cast<std::int16_t>(game.clockMinutes +
                                                  KeyTextValue(game.keyPress.text));
    PrintAt(15, 44, game.keyPress.text, true);
    WaitTicks(kMinutesPauseTicks);  // both digits stay readable for a moment

    if (game.clockMinutes >= 10 && game.clockMinutes <= 99) return;
    pc::Beep();
  }
}

void AskSound() {
  pc::ClearScreen();
  const std::string blank(39, ' ');
  FillTextPanel(12, 16,
                {blank,
                 "      ----- SOUND EFFECTS -----        ",
                 blank,
                 "     Do you want sound effects to be   ",
                 "          used  (Y/N) ?                ",
                 blank});
  ShowTextPanel();
  game.soundSwitch = game.keyPress.text == "N" ? "OFF" : "ON";
}

}  // namespace

void FillTextPanel(std::int16_t row, std::int16_t column,
                   std::initializer_list<std::string> lines) {
  TextPanel& panel = game.panel;
  panel.row = row;
  panel.column = column;
  panel.lineCount = static_cast<std::int16_t>(lines.size());
  for (std::string& line : panel.lines) line.clear();
  std::size_t i = 1;
  for (const std::string& line : lines) {
    if (i >= panel.lines.size()) break;  // a panel holds twelve lines
    panel.lines[i++] = line;
  }
  panel.width = static_cast<std::int16_t>(panel.lines[2].size() + 2);
}

void ShowTextPanel() {
  ForceKeyboardLocks();
  TextPanel& panel = game.panel;
  std::int16_t top = static_cast<std::int16_t>(panel.row + 1);
  std::int16_t left = static_cast<std::int16_t>(panel.column + 1);
  std::int16_t bottom = static_cast<std::int16_t>(panel.row + panel.lineCount);
  std::int16_t right = static_cast<std::int16_t>(panel.column + panel.width);
  std::int16_t style = 2;  // double line
  std::int16_t foreground = 7;
  std::int16_t background = 0;
  std::int16_t grow = 1;     // drawn at once
  std::int16_t shadow = -1;  // in attribute 0
  std::int16_t titleColour = 1;
  std::string title;
  std::int16_t page = 0;
  std::int16_t fast = 0;
  BWINDOW(top, left, bottom, right, style, foreground, background, grow, shadow, titleColour,
          title, page, fast);

  pc::SetTextColors(0, 7, 0);  // black on light grey
  for (int i = 1; i <= panel.lineCount; ++i) {
    PrintAt(panel.row + i, panel.column + 2, panel.lines[i], true);
    panel.lines[i].clear();
  }
  pc::SetTextColors(7, 0, 0);
  GetKey();
  ForceKeyboardLocks();
}

void ShowTextLines() {
  pc::ClearScreen();
  const TextPanel& panel = game.panel;
  for (int i = 0; i <= panel.lineCount; ++i) {
    PrintAt(panel.row + i, panel.column, panel.lines[i], true);
  }
  GetKey();
}

void WaitAnyKey() {
  PrintAt(24, 30, "Any key continues.", false);
  GetKey();
}

void WaitForSpace() {
  FlushKeyboard();
  PrintAt(24, 11, "<SPACE> CONTINUES...", false);
  std::string key = " ";
  GetKeyFromList(" ", key);
}

void RunSetup() {
  // Start screen: the notice lines stay under the first panel.
  pc::SetTextMode();
  PrintAt(3, 20, kTitleLine, false);
  PrintAt(5, 19, kNoticeLine, false);

  AskTeamCount();

  std::string freeKeys = kFreeTeamKeys;
  for (std::int16_t team = 1; team <= game.teamCount; ++team) {
    ChooseTeamKey(team, freeKeys);
    ReadTeamName(team);
  }

  if (AskClock()) {
    game.clockOn = 1;
    AskMinutes();
  }

  AskSound();
}

}  // namespace game
