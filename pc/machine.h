// The emulated PC as the program sees it: its devices, the host it runs on, and the services the
// program calls (screen, graphics, speaker, clock, keyboard). Every wait goes through the host's
// one idle point.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "pc/host.h"
#include "pc/keyboard.h"
#include "pc/pctime.h"
#include "pc/speaker.h"
#include "pc/video.h"

namespace pc {

struct Machine {
  Video video;
  Keyboard keyboard;
  Speaker speaker;
  Host* host = nullptr;
};

// The one machine.
Machine& M();
// Power on: a fresh machine (text mode, cleared screen, empty type-ahead, locks off, speaker in
// foreground mode) running on `host`, which is handed every sound the speaker schedules
// (Host::Sound). A key typed into the full type-ahead beeps.
void PowerOn(Host& host);

// The mode switch to graphics raises this when the host has no colour graphics.
struct GraphicsUnavailable : std::runtime_error {
  GraphicsUnavailable() : std::runtime_error("no colour graphics") {}
};
// The user closed the window: the program ends.
struct HostClosed {};
// A run-time error that ends the program with an error report, e.g. "File not found: SQ.BRD".
struct RunTimeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// ---- Screen (text and graphics) -------------------------------------------------------------
void SetTextMode();      // 80x25 text, cleared, cursor at 1,1, colours 7 on 0
void SetGraphicsMode();  // 320x200 four colours, cleared, foreground 3, background 0, palette 1,
                         // viewport reset; throws GraphicsUnavailable without colour graphics
void ClearScreen();      // text: whole screen in the current colours; graphics: the viewport (or
                         // the whole screen) to colour 0; the cursor goes to 1,1
void SetTextColors(int foreground, int background, int border);  // text mode: 0-31, 0-15
void SetGraphicsColors(int background, int palette);             // graphics mode
void Locate(int row, int column);
void HideTextCursor();
void ShowTextCursor();
// Prints at the cursor; characters wrap at the end of a row, a line end moves to the next row,
// scrolling the screen up from the last row. Graphics mode prints on the 40x25 grid in the 8x8
// font, foreground colour on colour 0, and ignores the viewport.
void PrintText(const std::string& text, bool lineEnd);
// The printed form of an integer: a blank or "-", the digits, one blank.
std::string NumberText(long value);

// ---- Graphics (coordinates relative to the viewport when it is relative) --------------------
void SetViewport(int x1, int y1, int x2, int y2, bool relative);
void ResetViewport();
// colour -1 means the foreground colour. box: the outline of the rectangle. The pen ends at (x2, y2).
void DrawLine(int x1, int y1, int x2, int y2, int colour = -1, bool box = false);
void PlotPoint(int x, int y, int colour = -1);  // the pen moves to (x, y)
int PointColour(int x, int y);                  // -1 outside the viewport
void FloodFill(int x, int y, int paint, int border);
void DrawTurtle(const std::string& commands);   // "C" n, "U"/"D"/"L"/"R" n, "P" p,b, ...
// Block image: 16-bit width in bits, 16-bit height, rows of (bits + 7) / 8 bytes.
using BlockImage = std::vector<std::uint8_t>;
BlockImage GrabImage(int x1, int y1, int x2, int y2);
enum class Combine { Pset = 3, Preset = 4, And = 2, Or = 1, Xor = 0 };
void DrawImage(int x, int y, const BlockImage& image, Combine combine = Combine::Pset);
// Loads a picture file from the picture folder (below) into graphics memory. Throws RunTimeError
// ("File not found" and the name, or a clear reason for a damaged file) and never writes
// outside graphics memory.
void LoadPicture(const std::string& fileName);
// The folder picture files are read from unless set: the running program's own folder when the
// pictures are there (a build), else ../share/quibblex beside it (an installed tree).
void SetPictureDirectory(const std::string& directory);
// Raw display memory and the mode-number byte, for the routines that write it directly.
std::uint8_t* VideoMemory();
std::uint8_t VideoModeNumber();
// The 8x8 character font, codes 0-127, 8 bytes a character, top row first, high bit leftmost.
const std::uint8_t* Font8x8();
// The 8x16 text-mode font, 256 characters of 16 bytes.
const std::uint8_t* Font8x16();

// ---- Speaker -------------------------------------------------------------------------------
void PlayTone(int frequencyHz, double durationTicks);
void PlayMusic(const std::string& music);
void Beep();

// ---- Clock ---------------------------------------------------------------------------------
float ClockSeconds();        // seconds since midnight, to the hundredth
std::int32_t TickCount();    // ticks since midnight, back to 0 at midnight
// The clock reading and, from the same moment, the midnights passed since the program started.
void ReadClock(float& secondsSinceMidnight, std::int32_t& day);
// Idles until the tick count has moved on by `ticks` from `startTick` (through midnight too).
void IdleUntilTicksPassed(std::int32_t startTick, std::int32_t ticks);

// ---- Keyboard ------------------------------------------------------------------------------
// "" when no key waits; one character; or two (code 0, then the extended code).
std::string ReadKeyNoWait();
// Waits (at the idle point) for the next key: its character code and extended (scan) code.
void ReadKeyWait(int& characterCode, int& extendedCode);
bool KeyWaiting();
std::uint8_t LockState();
void SetLockState(std::uint8_t state);
// The idle point for a program that polls the keyboard and found nothing.
void IdleForKey();

}  // namespace pc
