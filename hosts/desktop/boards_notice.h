// The teacher's boards left out of the chooser, told in a window before the setup: a teacher who
// starts the game from the desktop menu sees no terminal. Also the lines of --help that name the
// boards folder and the file the reasons are written to.
#pragma once
#include <string>
#include <vector>

namespace hosts::desktop {

// The window's text from the start-up's error lines ("FILE:LINE: reason" or "FILE: reason"):
// how many files were left out, which (at most kListedLeftOutFiles by name), and where the full
// reasons are: `errorsFile` when it is not empty, and the terminal. "" when nothing was left out.
inline constexpr int kListedLeftOutFiles = 12;
std::string LeftOutBoardsMessage(const std::vector<std::string>& errors,
                                 const std::string& errorsFile);

// Shows that text in a message box on the desktop's display and waits for the teacher to close
// it. Nothing is shown when nothing was left out or when there is no display to show it on
// (SDL's memory-only video drivers included).
void ShowLeftOutBoards(const std::vector<std::string>& errors, const std::string& errorsFile);

// For --help: where the teacher's boards are read from and where the reasons for boards left
// out are written.
std::string BoardsHelpText(const std::string& boardsFolder, const std::string& errorsFile);

}  // namespace hosts::desktop
