// The script language: what each kind of line turns into, and the message and line number of
// every kind of bad line.
#include "hosts/script/script.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using hosts::script::ParseScript;
using hosts::script::ScriptCommand;
using Kind = ScriptCommand::Kind;

// Feeds script text to ParseScript and checks either the command list or the first error. The good
// script mixes comments, blank lines, a tab and a carriage return, so that layout is shown not to
// matter, and each command must still remember its source line. The bad scripts are a table run
// through one parameterised test. Total waiting time is checked from both sides of its limit: the
// exact limit passes, and one tick more fails.
TEST(ScriptTest, CommandsOfAScript) {
  const auto parsed = ParseScript(
      "# answer the setup\n"
      "\n"
      "key 2 shift+b ctrl+alt+del   # three keys\r\n"
      "press enter\n"
      "wait 30t\n"
      "wait 2s\n"
      "\twait 11m\n"
      "snap board-1\n"
      "state after_setup.v2\n"
      "key shift++ / \\ ; , . - = [ ] ' `\n");
  ASSERT_FALSE(parsed.error) << parsed.error->message;
  const auto& c = parsed.commands;
  // Stops the test here if the count is wrong, because the checks below index up to c[7].
  ASSERT_EQ(c.size(), 8u);

  EXPECT_EQ(c[0].kind, Kind::Key);
  EXPECT_EQ(c[0].line, 3);
  ASSERT_EQ(c[0].keys.size(), 3u);
  EXPECT_EQ(c[0].keys[0].key, pc::KeyId::Digit2);
  EXPECT_TRUE(c[0].keys[0].modifiers.empty());
  EXPECT_EQ(c[0].keys[1].key, pc::KeyId::B);
  EXPECT_EQ(c[0].keys[1].modifiers, std::vector<pc::KeyId>{pc::KeyId::LeftShift});
  EXPECT_EQ(c[0].keys[2].key, pc::KeyId::Del);
  // Modifiers keep the order in which they were typed.
  EXPECT_EQ(c[0].keys[2].modifiers, (std::vector<pc::KeyId>{pc::KeyId::LeftCtrl, pc::KeyId::LeftAlt}));

  EXPECT_EQ(c[1].kind, Kind::Press);
  EXPECT_EQ(c[1].keys[0].key, pc::KeyId::Enter);
  EXPECT_EQ(c[2].waitCycles, 30 * pc::kCyclesPerTick);
  EXPECT_EQ(c[3].waitCycles, pc::SecondsToCycles(2));
  // 11 minutes is 11 * 60 = 660 seconds.
  EXPECT_EQ(c[4].waitCycles, pc::SecondsToCycles(660));
  EXPECT_EQ(c[5].kind, Kind::Snap);
  EXPECT_EQ(c[5].name, "board-1");
  EXPECT_EQ(c[6].kind, Kind::State);
  EXPECT_EQ(c[6].name, "after_setup.v2");
  EXPECT_EQ(c[7].keys.size(), 12u);
  // In "shift++" the first plus joins and the second is the key itself.
  EXPECT_EQ(c[7].keys[0].modifiers, std::vector<pc::KeyId>{pc::KeyId::LeftShift});
  EXPECT_EQ(c[7].line, 10);
}

TEST(ScriptTest, WaitsMayAddUpToAThousandDays) {
  // 1000000 + 440000 = 1440000 minutes, and a day has 1440, so this is exactly 1000 days. The
  // limit itself is allowed, and it applies to the sum of the waits.
  const auto parsed = ParseScript("wait 1000000m\nwait 440000m\n");
  ASSERT_FALSE(parsed.error) << parsed.error->message;
  EXPECT_EQ(parsed.commands[0].waitCycles + parsed.commands[1].waitCycles,
            hosts::script::kMaxScriptWaitCycles);
}

TEST(ScriptTest, EmptyScriptHasNoCommands) {
  // Covers no text at all, bare line ends, and comments where the last one is indented and has no
  // line end.
  for (const char* text : {"", "\n\n", "# nothing\n   # at all"}) {
    const auto parsed = ParseScript(text);
    EXPECT_FALSE(parsed.error);
    EXPECT_TRUE(parsed.commands.empty());
  }
}

// A script with a fault, the line on which it must be reported, counted from 1, and the exact
// message.
struct BadLine {
  const char* script;
  int line;
  const char* message;
};

class ScriptErrorTest : public testing::TestWithParam<BadLine> {};

TEST_P(ScriptErrorTest, NamesTheLineAndTheFault) {
  const auto parsed = ParseScript(GetParam().script);
  // Must stop the test when there is no error, since the next checks read through it.
  ASSERT_TRUE(parsed.error);
  EXPECT_EQ(parsed.error->line, GetParam().line);
  EXPECT_EQ(parsed.error->message, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    BadLines, ScriptErrorTest,
    testing::Values(
        BadLine{"kee a", 1, "unknown command 'kee'"},
        BadLine{"KEY a", 1, "unknown command 'KEY'"},
        BadLine{"key a\n\n# fine so far\nkey ctr+a", 4, "unknown key name 'ctr+a'"},
        BadLine{"key A", 1, "unknown key name 'A'"},
        BadLine{"press f13", 1, "unknown key name 'f13'"},
        BadLine{"key a+", 1, "unknown key name 'a+'"},
        BadLine{"key shift+", 1, "unknown key name 'shift+'"},
        BadLine{"key", 1, "missing argument: 'key' needs key names"},
        BadLine{"press   # nothing", 1, "missing argument: 'press' needs key names"},
        BadLine{"wait", 1, "missing argument: 'wait' needs a time, e.g. 'wait 2s'"},
        BadLine{"wait 2x", 1, "bad wait unit in '2x' (use t, s or m)"},
        BadLine{"wait 2", 1, "bad wait unit in '2' (use t, s or m)"},
        BadLine{"wait 2S", 1, "bad wait unit in '2S' (use t, s or m)"},
        BadLine{"wait s", 1, "bad wait time 's' (a whole number and t, s or m, e.g. '2s')"},
        BadLine{"wait -1s", 1, "bad wait time '-1s' (a whole number and t, s or m, e.g. '2s')"},
        BadLine{"wait 9999999999t", 1, "wait time too long '9999999999t'"},
        BadLine{"wait 2s 3s", 1, "too many arguments for 'wait'"},
        BadLine{"wait 999999999m", 1, "the waits add up to more than 1000 days, the limit of a script"},
        BadLine{"wait 1440000m\nkey a\nwait 1t", 3,
                "the waits add up to more than 1000 days, the limit of a script"},
        BadLine{"wait 999999999m\nwait 999999999m", 1,
                "the waits add up to more than 1000 days, the limit of a script"},
        BadLine{"snap", 1, "missing argument: 'snap' needs a name"},
        BadLine{"state a b", 1, "too many arguments for 'state'"},
        BadLine{"snap ../up", 1,
                "bad name '../up' (letters, digits, '_', '-' and '.', not starting with '.')"},
        BadLine{"state sub/dir", 1,
                "bad name 'sub/dir' (letters, digits, '_', '-' and '.', not starting with '.')"}));

}  // namespace
