// The interpreter core: comma and "$" splitting, dispatch by exact name, the unknown-command line.
#include "script/interpreter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "app/lifecycle.h"
#include "script/commands.h"
#include "script/script_internal.h"
#include "tests/support/game_test.h"

namespace {

// Feeds single lines to executeLine with no frame loop and reads back what splitting left in the
// shared script state. The comma fields of the last line come through scriptField and
// scriptFieldCount, the "$" parts of the last split through scriptPart, so each check must follow
// its own call. That state outlives a test, hence the gameReset before each one in the fixture.
// The last tests fill the line buffer by hand to probe its ends and compare the command table with
// a written list of names.
class Interpreter : public ::testing::Test {
 protected:
  void SetUp() override { gameReset(); }
  ScriptCursor& cursor() { return scriptState().cursor; }
  std::vector<std::string> fields() {
    std::vector<std::string> out;
    for (int i = 0; i < scriptFieldCount(); ++i) out.push_back(scriptField(i));
    return out;
  }
};

using Strings = std::vector<std::string>;

struct SplitCase {
  const char* line;
  Strings expected;
};

TEST_F(Interpreter, CommaRunsCollapseAndEndsAreIgnored) {
  const SplitCase cases[] = {
      {"@@name,ami", {"@@name", "ami"}},
      {"@@message,,x", {"@@message", "x"}},
      {",,@@message,a,,,b,,", {"@@message", "a", "b"}},
      {"@@back", {"@@back"}},
      {"", {}},
      {",,,", {}},
      {"@@name,あい,う", {"@@name", "あい", "う"}},
  };
  for (const SplitCase& c : cases) {
    executeLine(c.line);
    EXPECT_EQ(fields(), c.expected) << c.line;
    // Fields beyond the given ones read as empty strings.
    EXPECT_STREQ(scriptField(static_cast<int>(c.expected.size())), "") << c.line;
    // The last index a full line of one hundred fields can use, then one past it and one before
    // the first: a bad index must read as an empty string.
    EXPECT_STREQ(scriptField(99), "") << c.line;
    EXPECT_STREQ(scriptField(100), "") << c.line;
    EXPECT_STREQ(scriptField(-1), "") << c.line;
  }
}

TEST_F(Interpreter, FieldsOfAnEarlierLineDoNotSurvive) {
  // "@@zz" is not in the command table, so no handler runs, yet the line is still split. It leaves
  // five fields and the next line two; indexes 2 and 4 held "b" and "d" before.
  executeLine("@@zz,a,b,c,d");
  executeLine("@@zz,e");
  EXPECT_EQ(fields(), (Strings{"@@zz", "e"}));
  EXPECT_STREQ(scriptField(2), "");
  EXPECT_STREQ(scriptField(4), "");
}

TEST_F(Interpreter, AtMostOneHundredFields) {
  std::string line = "@@zz";
  for (int i = 1; i <= 120; ++i) line += "," + std::to_string(i);
  // The command name takes field 0, so the line has 121 fields; the numbers 1 to 99 fill the rest
  // and 100 to 120 are dropped.
  executeLine(line.c_str());
  EXPECT_EQ(scriptFieldCount(), 100);
  EXPECT_STREQ(scriptField(99), "99");
}

TEST_F(Interpreter, OverlongFieldIsCutOnCharacterBoundary) {
  // 1001 two-byte characters (2002 bytes): a plain cut at 1999 bytes would split the 1000th.
  std::string text;
  for (int i = 0; i < 1001; ++i) text += "あ";
  std::string line = "@@zz," + text;
  executeLine(line.c_str());
  // 999 whole characters: the cut gives up one byte of room rather than keep half of the 1000th.
  EXPECT_EQ(std::string(scriptField(1)), text.substr(0, 1998));
}

struct PartCase {
  const char* field;
  Strings expected;  // the ten parts
};

TEST_F(Interpreter, DollarPartsFollowTheCommaRules) {
  const PartCase cases[] = {
      {"a$b$c", {"a", "b", "c"}},
      {"$$a$$$b$", {"a", "b"}},
      {"emp$x", {"emp", "x"}},
      {"", {}},
      {"1$2$3$4$5$6$7$8$9$10$11$12", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
  };
  for (const PartCase& c : cases) {
    int n = scriptSplitParts(c.field);
    EXPECT_EQ(n, static_cast<int>(c.expected.size())) << c.field;
    // Reads the unused parts as well: after "a$b$c" the second case gives two parts, so a "c" left
    // over in part 2 would show here.
    for (int i = 0; i < kScriptPartMax; ++i) {
      std::string want = i < n ? c.expected[i] : "";
      EXPECT_EQ(std::string(scriptPart(i)), want) << c.field << " part " << i;
    }
  }
}

TEST_F(Interpreter, UnknownCommandPrintsTheScriptErrorLine) {
  const char* unknown[] = {
      "@@Message,x",  // names are case-sensitive
      "message,x",    "@@messagex",
      "@@labelstart",  // no label: the name must stand apart
      "@@labels x",
  };
  for (const char* line : unknown) {
    // The printed number is the zero-based line index as it stands, hence 41 and not 42.
    cursor().lineIndex = 41;
    StdoutCapture out;
    executeLine(line);
    EXPECT_EQ(out.text(), u8"スクリプトエラー(41行目)\n") << line;
  }
}

TEST_F(Interpreter, EmptyLinesAndLabelsRunNothing) {
  // The space form is the line a jump lands on: it runs as the label command too.
  for (const char* line :
       {"", ",,", "@@label", "@@label,start", "@@label start", "  @@label   start  "}) {
    StdoutCapture out;
    EXPECT_EQ(executeLine(line), 0) << line;
    EXPECT_EQ(out.text(), "") << line;
  }
}

TEST_F(Interpreter, LineTextOutsideTheBufferIsEmpty) {
  ScriptLines& lines = scriptState().ScriptBuffer;
  auto store = [&lines](const char* text) {
    // The offset is noted before the text goes in, so starts[i] is the first byte of line i; the
    // copied terminator ends the line.
    lines.starts.push_back(static_cast<uint32_t>(lines.text.size()));
    lines.text.insert(lines.text.end(), text, text + std::strlen(text) + 1);
  };
  store("@@name,a");
  // With the lines stored before and after the loop this makes exactly kScriptMaxLines, so
  // "@@name,b" has the last valid index.
  for (int i = 1; i < kScriptMaxLines - 1; ++i) store("");
  store("@@name,b");
  EXPECT_STREQ(scriptLineText(0), "@@name,a");
  EXPECT_STREQ(scriptLineText(kScriptMaxLines - 1), "@@name,b");
  EXPECT_STREQ(scriptLineText(-1), "");
  EXPECT_STREQ(scriptLineText(kScriptMaxLines), "");
}

TEST(CommandTable, HoldsEveryCommandOnce) {
  const char* names[] = {
      "@@message",    "@@name",    "@@ruby",      "@@mescat",     "@@chara",    "@@charaload",
      "@@changeface", "@@hide",    "@@delchara",  "@@alldel",     "@@move",     "@@fall",
      "@@back",       "@@quake",   "@@pintout",   "@@zoom",       "@@blink",    "@@filter",
      "@@attack",     "@@blood",   "@@shoot",     "@@timePassed", "@@run",      "@@seload",
      "@@seplay",     "@@sestop",  "@@bgm",       "@@chView",     "@@armerOn",  "@@armerOff",
      "@@ecm",        "@@usaMode", "@@comWindow", "@@zoomWin",    "@@usaAlart", "@@cg",
      "@@label",      "@@goto",    "@@select",    "@@nescript",   "@@chaim",    "@@op",
      "@@ending",     "@@end",
  };
  std::set<std::string> seen;
  for (int i = 0; i < commandCount(); ++i) {
    const CommandRow& row = commandTable()[i];
    EXPECT_TRUE(seen.insert(row.name).second) << "twice: " << row.name;
    EXPECT_NE(row.handler, nullptr) << row.name;
  }
  for (const char* name : names) {
    const CommandRow* row = findCommand(name);
    ASSERT_NE(row, nullptr) << name;
    EXPECT_STREQ(row->name, name);
  }
  // No name twice, every listed name found and equal counts together mean the table holds this
  // list and nothing else; a new command needs its name added above.
  EXPECT_EQ(commandCount(), static_cast<int>(sizeof names / sizeof names[0]));
  EXPECT_EQ(findCommand("@@MESSAGE"), nullptr);
}

}  // namespace
