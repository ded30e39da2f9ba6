// The message box of boards left out, and the help lines about the boards folder.
#include "hosts/desktop/boards_notice.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "hosts/desktop/sdl_display.h"

namespace hosts::desktop {

namespace {

// Error lines become a warning in three steps: each is cut down to a bare file name, the distinct
// names are counted and listed, and the finished text goes to an SDL message box. An empty text is
// the signal that there is nothing to show, and it ends the work before SDL is touched. The help
// text is built separately from its two arguments, and no state is kept between calls.
constexpr char kTitle[] = "QUIBBLEX: boards left out";

// The file an error line is about: the text before ": ", without a ":LINE" at its end.
std::string FileOfError(const std::string& line) {
  // Without a ": " find gives npos, so the whole line is taken. "boards/a.board:12: bad clue"
  // becomes "boards/a.board:12" here, then "boards/a.board", and "a.board" is returned.
  std::string file = line.substr(0, line.find(": "));
  const std::size_t colon = file.rfind(':');
  // The size check matters because all_of is true for an empty range, so a bare trailing colon
  // would otherwise count as a line number.
  if (colon != std::string::npos && colon + 1 < file.size() &&
      std::all_of(file.begin() + static_cast<std::ptrdiff_t>(colon) + 1, file.end(),
                  [](unsigned char c) { return std::isdigit(c) != 0; })) {
    file.erase(colon);
  }
  const std::string name = std::filesystem::path(file).filename().string();
  return name.empty() ? file : name;
}

}  // namespace

std::string LeftOutBoardsMessage(const std::vector<std::string>& errors,
                                 const std::string& errorsFile) {
  std::vector<std::string> files;
  for (const std::string& line : errors) {
    const std::string file = FileOfError(line);
    // A file with several errors counts once, and the names keep the order of their first error.
    if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
  }
  if (files.empty()) return "";
  std::string text = files.size() == 1
                         ? "1 of your board files was left out of the board chooser:\n\n"
                         : std::to_string(files.size()) +
                               " of your board files were left out of the board chooser:\n\n";
  // With 14 files, 12 are named and the last line says "and 2 more".
  const std::size_t listed = std::min<std::size_t>(files.size(), kListedLeftOutFiles);
  for (std::size_t i = 0; i < listed; ++i) text += "    " + files[i] + "\n";
  if (files.size() > listed) text += "    and " + std::to_string(files.size() - listed) + " more\n";
  text += "\nThe reasons, with the file and the line of each problem, are written ";
  text += errorsFile.empty() ? "on the terminal.\n" : "in\n" + errorsFile + "\n(and on the terminal).\n";
  text += "\nThe game goes on with the other boards.";
  return text;
}

void ShowLeftOutBoards(const std::vector<std::string>& errors, const std::string& errorsFile) {
  std::error_code error;
  // The error_code overload makes a failed lookup return false instead of throwing; the text then
  // points to the terminal alone.
  const std::string file =
      !errorsFile.empty() && std::filesystem::is_regular_file(errorsFile, error) ? errorsFile : "";
  const std::string text = LeftOutBoardsMessage(errors, file);
  if (text.empty()) return;
  // Video must be started before the driver check, since SDL has no current driver until then.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
  // Only on a display someone looks at: a memory-only driver shows nothing to anyone.
  if (DisplayDriverUsable(SDL_GetCurrentVideoDriver(), nullptr)) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, kTitle, text.c_str(), nullptr);
  }
  // SDL counts subsystem starts, so this undoes only the one above.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string BoardsHelpText(const std::string& boardsFolder, const std::string& errorsFile) {
  std::string text = "Teachers' boards: every *.board file in the boards folder is read at start";
  text += boardsFolder.empty() ? " (no boards folder: HOME is not set).\n"
                               : ":\n  " + boardsFolder + "\n";
  if (!errorsFile.empty()) {
    text += "Boards left out of the chooser, and why, are written to\n  " + errorsFile + "\n";
  }
  return text;
}

}  // namespace hosts::desktop
