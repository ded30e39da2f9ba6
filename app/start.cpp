// The one start of every host: command line, teachers' boards, then the program.
#include "app/start.h"

#include "app/program.h"

namespace game {

// Carries one start from the command line to the exit status. StartQuibblex answers help, version
// and refusals at once; otherwise it gets the boards in place, makes the host and runs the program
// on it.
TeacherBoardsReport ReadBoardsAtStart(const StartBoards& boards, std::ostream& messages) {
  return LoadStartBoards(boards, messages);
}

int StartQuibblex(const std::vector<std::string>& arguments, const HostStart& start,
                  std::ostream& out, std::ostream& err) {
  const GameOptions options = ParseGameOptions(arguments);
  switch (options.action) {
    case StartAction::Help:
      out << kGameUsage << start.helpNotes;
      return 0;
    case StartAction::Version:
      out << "quibblex " << start.version << "\n";
      return 0;
    case StartAction::UsageError:
      err << "quibblex: " << options.error << "\n" << kGameUsage;
      return kUsageErrorStatus;
    case StartAction::Play:
      break;
  }
  // A host that installs its own boards bypasses the command line's folder and files, and
  // boardsRead is not called.
  if (start.installKeptBoards) {
    start.installKeptBoards();
  } else {
    StartBoards boards;
    boards.folder = options.boardsFolder;
    boards.folderGiven = !options.boardsFolder.empty();
    boards.files = options.boardFiles;
    const TeacherBoardsReport report = ReadBoardsAtStart(boards, err);
    if (start.boardsRead) start.boardsRead(report);
  }
  // The result is dereferenced next, so makeHost must not return null.
  const std::unique_ptr<pc::Host> host = start.makeHost(options);
  return start.run ? start.run(*host, options) : RunQuibblex(*host);
}

}  // namespace game
