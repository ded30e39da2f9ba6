// The text of the window that tells the teacher which boards were left out, and the help lines
// that name the boards folder and the errors file.
#include "hosts/desktop/boards_notice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using hosts::desktop::BoardsHelpText;
using hosts::desktop::LeftOutBoardsMessage;

// An empty error list gives an empty text even when an errors file is named, so the text alone
// shows whether there is something to tell.
TEST(LeftOutBoardsMessage, NothingWhenNoBoardWasLeftOut) {
  EXPECT_EQ(LeftOutBoardsMessage({}, "/home/t/.local/share/quibblex/boards-errors.txt"), "");
}

// Four errors in three files: both Volcano.board problems fold into one entry, so the count is 3,
// and the files keep the order of their first error. The folder, the line number and the reason
// are all cut away, yet "Quiz.board.txt" must keep its whole name.
TEST(LeftOutBoardsMessage, CountsAndNamesEachFileOnceAndSaysWhereTheReasonsAre) {
  const std::string errorsFile = "/home/t/.local/share/quibblex/boards-errors.txt";
  const std::string text = LeftOutBoardsMessage(
      {"/home/t/.local/share/quibblex/boards/Volcano.board:12: the clue does not fit",
       "/home/t/.local/share/quibblex/boards/Volcano.board:30: no response",
       "/home/t/.local/share/quibblex/boards/Rivers.board: the file cannot be read",
       "/home/t/.local/share/quibblex/boards/Quiz.board.txt: the game reads only files whose "
       "names end in .board; rename the file to Quiz.board"},
      errorsFile);
  EXPECT_EQ(text,
            "3 of your board files were left out of the board chooser:\n\n"
            "    Volcano.board\n"
            "    Rivers.board\n"
            "    Quiz.board.txt\n"
            "\nThe reasons, with the file and the line of each problem, are written in\n" +
                errorsFile +
                "\n(and on the terminal).\n"
                "\nThe game goes on with the other boards.");

  // A bare name without a folder passes through as it is, the verb turns to "was" for one file,
  // and an empty errors file leaves only the terminal to point at.
  const std::string one = LeftOutBoardsMessage({"Moon.board:3: no name line"}, "");
  EXPECT_EQ(one.rfind("1 of your board files was left out of the board chooser:\n\n    Moon.board\n", 0), 0u)
      << one;
  EXPECT_NE(one.find("are written on the terminal."), std::string::npos) << one;
}

TEST(LeftOutBoardsMessage, ListsAFewFilesAndCountsTheRest) {
  std::vector<std::string> errors;
  // Five more files than are listed by name: the names run from B0 up to the one before
  // kListedLeftOutFiles, the rest become "and 5 more", and the heading still counts them all.
  for (int i = 0; i < hosts::desktop::kListedLeftOutFiles + 5; ++i) {
    errors.push_back("b/B" + std::to_string(i) + ".board:1: bad");
  }
  const std::string text = LeftOutBoardsMessage(errors, "");
  EXPECT_EQ(text.rfind(std::to_string(errors.size()) + " of your board files were left out", 0), 0u);
  EXPECT_NE(text.find("    B0.board\n"), std::string::npos);
  EXPECT_EQ(text.find("B" + std::to_string(hosts::desktop::kListedLeftOutFiles) + ".board"),
            std::string::npos);
  EXPECT_NE(text.find("    and 5 more\n"), std::string::npos) << text;
}

TEST(BoardsHelpText, NamesTheBoardsFolderAndTheErrorsFile) {
  const std::string text = BoardsHelpText("/home/t/.local/share/quibblex/boards",
                                          "/home/t/.local/share/quibblex/boards-errors.txt");
  // The line breaks around the path matter: the folder's path is also the beginning of the errors
  // file's path, so without the closing one this search would succeed on the other line.
  EXPECT_NE(text.find("\n  /home/t/.local/share/quibblex/boards\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n  /home/t/.local/share/quibblex/boards-errors.txt\n"), std::string::npos)
      << text;
  EXPECT_NE(BoardsHelpText("", "").find("no boards folder"), std::string::npos);
}

}  // namespace
