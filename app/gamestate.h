// The one record of settings and game state shared by every screen of the game, and the key
// press record every screen reads the keyboard through.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace game {

struct KeyPress {
  std::string text;  // one character, or code 0 followed by the extended code
  std::int16_t firstCode = 0;
  std::int16_t lastCode = 0;
};

// 5 rows by 6 columns of flags, 0 open and 1 played, addressed [row][column] from 1
// (index 0 unused).
using UsedCells = std::array<std::array<std::int16_t, 7>, 6>;

// One board cut out of its record. Columns and rows count from 1 (index 0 unused).
struct BoardContents {
  std::array<std::array<std::string, 6>, 7> answers;  // [column 1-6][row 1-5], 30 characters each
  std::array<std::string, 7> categoryNames;           // [column 1-6], 10 characters each
  std::string finalAnswer;                            // 30 characters
  std::int16_t dailyDoubleColumn = 0;
  std::int16_t dailyDoubleRow = 0;
};

struct TextPanel {
  std::int16_t row = 0;        // R: top-left corner of the frame
  std::int16_t column = 0;     // C
  std::int16_t lineCount = 0;  // N
  std::int16_t width = 0;      // W: text columns inside the frame
  std::array<std::string, 13> lines;  // 1-12; line 0 is always empty
};

// The most teams a game has; teams count from 1.
inline constexpr int kMaxTeams = 3;

struct GameState {
  std::int16_t teamCount = 0;
  std::array<std::string, kMaxTeams + 1> teamKey;   // [team 1-kMaxTeams]
  std::string allTeamKeys;
  std::array<std::string, kMaxTeams + 1> teamName;  // [team 1-kMaxTeams]
  std::int16_t clockOn = 0;
  std::int16_t clockMinutes = 0;
  float clockStart = 0;
  std::int32_t clockStartDay = 0;  // the midnights passed (since start-up) when the clock started
  std::string soundSwitch;
  std::string doubleBoard;
  std::string fontLoaded;
  std::int16_t cursorRow = 0;
  std::int16_t cursorColumn = 0;
  UsedCells usedCells{};
  BoardContents board;
  std::int16_t chosenBoard = 0;
  std::string bannerText;
  KeyPress keyPress;
  TextPanel panel;
  std::array<std::uint8_t, 16000> screenSave{};
};

// The one game state of the process.
extern GameState game;

void GetKey();
void ForceKeyboardLocks();
void SaveScreen();
void RestoreScreen();

}  // namespace game
