// The game's command line as a table: each line of words and what the game makes of it.
#include "app/options.h"

#include <gtest/gtest.h>

namespace {

// Rows fill these fields by position, so their order matters. A row may stop early, and the fields
// it leaves out keep the defaults, which are also what the parser must then return.
struct OptionsCase {
  const char* name;
  std::vector<std::string> words;
  game::StartAction action;
  bool window = false;
  std::string boardsFolder{};
  std::vector<std::string> boardFiles{};
  std::string error{};  // part of the message for a refused line
};

// GoogleTest finds this overload by the argument's type and uses it to name the case in failure
// messages.
void PrintTo(const OptionsCase& c, std::ostream* os) { *os << c.name; }

class GameOptionsTest : public testing::TestWithParam<OptionsCase> {};

TEST_P(GameOptionsTest, ParsesTheLine) {
  const OptionsCase& c = GetParam();
  const game::GameOptions options = game::ParseGameOptions(c.words);
  EXPECT_EQ(options.action, c.action);
  // A refused line is judged by its message alone, and the other options are not compared. Its row
  // must give part of the message, since an empty part would be found in any text.
  if (c.action == game::StartAction::UsageError) {
    EXPECT_NE(options.error.find(c.error), std::string::npos) << options.error;
    return;
  }
  EXPECT_EQ(options.error, "");
  EXPECT_EQ(options.window, c.window);
  EXPECT_EQ(options.boardsFolder, c.boardsFolder);
  EXPECT_EQ(options.boardFiles, c.boardFiles);
}

using A = game::StartAction;
// The rows also fix which word wins: an unknown option beats --help, --help beats --version
// wherever it stands, and --window is still recorded beside --help. Row names become part of the
// test names, so they must differ and hold just letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Lines, GameOptionsTest,
    testing::Values(
        OptionsCase{"Nothing", {}, A::Play},
        OptionsCase{"Window", {"--window"}, A::Play, true},
        OptionsCase{"Help", {"--help"}, A::Help},
        OptionsCase{"ShortHelp", {"-h"}, A::Help},
        OptionsCase{"Version", {"--version"}, A::Version},
        OptionsCase{"HelpWinsOverVersion", {"--version", "--help"}, A::Help},
        OptionsCase{"HelpEvenWithOtherOptions", {"--window", "--help"}, A::Help, true},
        OptionsCase{"BoardsFolder", {"--boards", "class/7b", "--window"}, A::Play, true, "class/7b"},
        OptionsCase{"BoardFiles", {"planets.board", "--window", "rivers.board"}, A::Play, true, "",
                    {"planets.board", "rivers.board"}},
        OptionsCase{"BoardsAndFiles", {"--boards", "b", "x.board"}, A::Play, false, "b", {"x.board"}},
        OptionsCase{"UnknownOption", {"--fullscreen"}, A::UsageError, false, "", {}, "unknown option '--fullscreen'"},
        OptionsCase{"UnknownAfterGood", {"--window", "-x"}, A::UsageError, false, "", {}, "'-x'"},
        OptionsCase{"UnknownBeatsHelp", {"--help", "--what"}, A::UsageError, false, "", {}, "'--what'"},
        OptionsCase{"BoardsWithoutFolder", {"--boards"}, A::UsageError, false, "", {}, "--boards needs a folder"},
        OptionsCase{"BoardsTwice", {"--boards", "a", "--boards", "b"}, A::UsageError, false, "", {}, "more than once"},
        OptionsCase{"NotABoardFile", {"notes.txt"}, A::UsageError, false, "", {}, "'notes.txt' is not a board file"},
        OptionsCase{"BareSuffix", {".board"}, A::UsageError, false, "", {}, "not a board file"}),
    [](const testing::TestParamInfo<OptionsCase>& info) { return std::string(info.param.name); });

TEST(ClassroomOption, OffUnlessAskedWithThePortOrTheDefault) {
  EXPECT_FALSE(game::ParseGameOptions({}).classroom);
  // A bare --classroom turns the mode on with port 8700; a port of one's own has to be joined to
  // the word by an equals sign.
  const game::GameOptions plain = game::ParseGameOptions({"--classroom"});
  EXPECT_TRUE(plain.classroom);
  EXPECT_EQ(plain.classroomPort, 8700);
  const game::GameOptions port = game::ParseGameOptions({"--window", "--classroom=9000"});
  EXPECT_EQ(port.action, game::StartAction::Play);
  EXPECT_TRUE(port.classroom);
  EXPECT_EQ(port.classroomPort, 9000);
  // The refused values sit around the valid range 1 to 65535: 0 and 65536 are one step outside it,
  // "80a" has a valid start but a stray letter, and 99999999999 is too large for a 32-bit integer,
  // so it must not wrap round to some usable port.
  for (const char* bad : {"--classroom=", "--classroom=0", "--classroom=65536", "--classroom=80a",
                          "--classroom=99999999999", "--classroom=-1"}) {
    const game::GameOptions refused = game::ParseGameOptions({bad});
    EXPECT_EQ(refused.action, game::StartAction::UsageError) << bad;
    EXPECT_NE(refused.error.find("--classroom=PORT needs a port"), std::string::npos) << bad;
  }
}

TEST(GameUsage, NamesEveryOption) {
  // Copied into a std::string so that it can be searched and its last character read.
  const std::string usage = game::kGameUsage;
  for (const char* word : {"--window", "--boards DIR", "FILE.board", "--help", "--version",
                           "--classroom[=PORT]"})
    EXPECT_NE(usage.find(word), std::string::npos) << word;
  // The text ends its own last line, so whoever prints it need not add a line break.
  EXPECT_EQ(usage.back(), '\n');
}

}  // namespace
