// The game's command line.
#include "app/options.h"
#include "pc/printablename.h"

namespace game {

// Turns the command-line words into a GameOptions value. ParseGameOptions walks them once from
// left to right, and the first bad word ends the walk through Refused, which starts from fresh
// options and so drops the settings read before it. Help and version are only noted on the way and
// decided after the loop, so a bad word anywhere wins over both.
const char kGameUsage[] =
    "usage: quibblex [--window] [--boards DIR] [--classroom[=PORT]] [FILE.board...]\n"
    "       quibblex --help | --version\n"
    "Plays QUIBBLEX, the classroom quiz-show game, full-screen (Alt+Enter switches to a window).\n"
    "  --window       start in a window instead of full-screen\n"
    "  --boards DIR   use the teachers' board files (*.board) in the folder DIR\n"
    "  --classroom[=PORT]  phones as buzzers over the classroom network (port 8700)\n"
    "  FILE.board     use this teacher's board file (any number of them)\n"
    "  --help         print this help and exit\n"
    "  --version      print the version and exit\n";

namespace {

// The strict size test refuses text equal to the ending: "a.board" passes, ".board" alone does
// not.
bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

GameOptions Refused(std::string error) {
  GameOptions options;
  options.action = StartAction::UsageError;
  options.error = std::move(error);
  return options;
}

}  // namespace

GameOptions ParseGameOptions(const std::vector<std::string>& arguments) {
  GameOptions options;
  bool help = false, version = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& arg = arguments[i];
    if (arg == "--help" || arg == "-h") {
      help = true;
    } else if (arg == "--version") {
      version = true;
    } else if (arg == "--window") {
      options.window = true;
    } else if (arg == "--boards") {
      // Refusing an empty folder lets an empty boardsFolder mean "not given yet" in the next
      // check.
      if (i + 1 >= arguments.size() || arguments[i + 1].empty())
        return Refused("--boards needs a folder");
      if (!options.boardsFolder.empty()) return Refused("--boards given more than once");
      options.boardsFolder = arguments[++i];
    } else if (arg == "--classroom") {
      options.classroom = true;
    } else if (arg.rfind("--classroom=", 0) == 0) {
      const std::string port = arg.substr(12);
      int value = 0;
      for (char c : port) {
        // Testing value before each further digit keeps it from overflowing: "655360" stops at its
        // sixth digit, when value is 65536.
        if (c < '0' || c > '9' || value > 65535) return Refused("--classroom=PORT needs a port 1-65535");
        value = value * 10 + (c - '0');
      }
      // Catches what the loop lets through: no digits, zero, and a last digit that passes the
      // limit, as in "65536".
      if (port.empty() || value < 1 || value > 65535) {
        return Refused("--classroom=PORT needs a port 1-65535");
      }
      options.classroom = true;
      options.classroomPort = value;
    } else if (!arg.empty() && arg[0] == '-') {
      // Tested before the file ending, so "-x.board" is refused as an option.
      return Refused("unknown option '" + pc::PrintableName(arg) + "'");
    } else if (EndsWith(arg, ".board")) {
      options.boardFiles.push_back(arg);
    } else {
      return Refused("'" + pc::PrintableName(arg) + "' is not a board file (FILE.board)");
    }
  }
  if (help) options.action = StartAction::Help;
  else if (version) options.action = StartAction::Version;
  return options;
}

}  // namespace game
