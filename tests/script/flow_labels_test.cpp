// The label search and @@goto on loaded scripts: a found label, a missing one (the script goes on
// with its line 1), the stop at a line of spaces, the unterminated last line, the space form.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "script/flow.h"
#include "script/interpreter.h"
#include "tests/support/flow_scene.h"

namespace {

struct LabelCase {
  const char* name;
  const char* script;  // its line 0 is "@@goto,<label>"
  const char* label;
  int found;         // findLabel's result
  int nextLine;      // the line the frame loop runs after the jump
  bool missingLine;  // the missing-label line is printed
};

// Test names show the case name only.
void PrintTo(const LabelCase& c, std::ostream* os) { *os << c.name; }

const LabelCase kLabelCases[] = {
    {"Found", "@@goto,x\n@@message,skipped\n@@label x\n@@message,after\n", "x", 2, 3, false},
    {"Missing", "@@goto,y\n@@message,second\n@@label x\n", "y", -1, 1, true},
    {"BehindALineOfSpaces", "@@goto,x\n@@message,second\n   \n@@label x\n@@message,after\n", "x", 0,
     1, false},
    {"UnterminatedLastLineIsNotSearched", "@@goto,x\n@@message,second\n@@label x", "x", -1, 1,
     true},
    {"SpacesAroundAndBetween", "@@goto,x\n  @@label   x  \n@@message,after\n", "x", 1, 2, false},
    {"ExtraFieldsAfterTheName", "@@goto,x\n@@label x more words\n@@message,after\n", "x", 1, 2,
     false},
    {"CommaFormIsNotALabel", "@@goto,x\n@@message,second\n@@label,x\n", "x", -1, 1, true},
    {"NameComparedWhole", "@@goto,x\n@@label xy\n@@label x\n@@message,after\n", "x", 2, 3, false},
    {"FirstOfTwoWins", "@@goto,x\n@@label x\n@@label x\n", "x", 1, 2, false},
    {"ShiftJisName", "@@goto,灯籠\n@@message,second\n@@label 灯籠\n", "灯籠", 2, 3, false},
};

class Labels : public GameTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(Labels, SearchAndJump) {
  const LabelCase& c = GetParam();
  GameState& g = game();
  ASSERT_TRUE(writeScript("./script/labels.rvk5", c.script));
  ASSERT_EQ(loadScript("./script/labels.rvk5", g.script.cursor), 0);
  EXPECT_EQ(findLabel(c.label, g.script.cursor), c.found);

  StdoutCapture out;
  ScriptCursor& cursor = g.script.cursor;
  cursor.lineIndex = 0;
  executeLine(scriptLineText(0), cursor);
  cursor.lineIndex += 1;  // the frame loop's increment
  EXPECT_EQ(cursor.lineIndex, c.nextLine);
  const bool printed =
      out.text().find(u8"スクリプトエラー：指定したラベルが見つからなかったよ(0 行目)\n") !=
      std::string::npos;
  EXPECT_EQ(printed, c.missingLine);
}

INSTANTIATE_TEST_SUITE_P(Cases, Labels, ::testing::ValuesIn(kLabelCases),
                         [](const ::testing::TestParamInfo<LabelCase>& i) {
                           return std::string(i.param.name);
                         });

// On the running frame loop: a missing label restarts the script at its second line, so the
// message after line 0 shows next.
class GotoScene : public FlowScene {};

TEST_F(GotoScene, AMissingLabelGoesOnWithLineOne) {
  startScript("@@message,first$emp$emp\n@@message,second$emp$emp\n@@goto,nowhere\n");
  ASSERT_TRUE(untilMessage("first"));
  advance();
  ASSERT_TRUE(untilMessage("second"));
  StdoutCapture out;
  advance();  // the jump fails at line 2 and the script goes on with line 1
  ASSERT_TRUE(untilMessage("second", 20));
  EXPECT_NE(out.text().find(u8"ラベルが見つからなかったよ(2 行目)"), std::string::npos);
  EXPECT_EQ(game().script.cursor.lineIndex, 2);
}

}  // namespace
