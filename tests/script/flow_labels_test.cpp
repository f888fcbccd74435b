// The label search and @@goto on loaded scripts: a found label, a missing one (the script goes on
// with the next line), the stop at a line of spaces, the unterminated last line, the space form.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "script/flow.h"
#include "script/interpreter.h"
#include "script/script_internal.h"
#include "tests/support/flow_scene.h"

namespace {

struct LabelCase {
  const char* name;
  const char* script;  // its line 1 is "@@goto,<label>"
  const char* label;
  int found;         // findLabel's result
  int nextLine;      // the line the frame loop runs after the jump
  bool missingLine;  // the missing-label line is printed
};

// Test names show the case name only.
void PrintTo(const LabelCase& c, std::ostream* os) { *os << c.name; }

// A jump that finds no label goes on with the line after it (2), never at the top of the script.
const LabelCase kLabelCases[] = {
    {"Found", "@@message,zero\n@@goto,x\n@@message,skipped\n@@label x\n@@message,after\n", "x", 3,
     4, false},
    {"MissingGoesOnWithTheNextLine", "@@message,zero\n@@goto,y\n@@message,next\n@@label x\n", "y",
     -1, 2, true},
    {"BehindALineOfSpacesIsNeverReached",
     "@@message,zero\n@@goto,x\n@@message,next\n   \n@@label x\n@@message,after\n", "x", -1, 2,
     true},
    {"UnterminatedLastLineIsNotSearched", "@@message,zero\n@@goto,x\n@@message,next\n@@label x",
     "x", -1, 2, true},
    {"SpacesAroundAndBetween", "@@message,zero\n@@goto,x\n  @@label   x  \n@@message,after\n", "x",
     2, 3, false},
    {"ExtraFieldsAfterTheName", "@@message,zero\n@@goto,x\n@@label x more words\n@@message,after\n",
     "x", 2, 3, false},
    {"CommaFormIsNotALabel", "@@message,zero\n@@goto,x\n@@message,next\n@@label,x\n", "x", -1, 2,
     true},
    {"NameComparedWhole", "@@message,zero\n@@goto,x\n@@label xy\n@@label x\n@@message,after\n", "x",
     3, 4, false},
    {"FirstOfTwoWins", "@@message,zero\n@@goto,x\n@@label x\n@@label x\n", "x", 2, 3, false},
    {"ShiftJisName", "@@message,zero\n@@goto,灯籠\n@@message,next\n@@label 灯籠\n", "灯籠", 3, 4,
     false},
    {"ALabelOnTheFirstLine", "@@label x\n@@goto,x\n@@message,next\n", "x", 0, 1, false},
};

class Labels : public GameTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(Labels, SearchAndJump) {
  const LabelCase& c = GetParam();
  ASSERT_TRUE(writeScript("./script/labels.rvk5", c.script));
  ASSERT_EQ(loadScript("./script/labels.rvk5"), 0);
  EXPECT_EQ(findLabel(c.label, scriptState().cursor), c.found);

  StdoutCapture out;
  ScriptCursor& cursor = scriptState().cursor;
  cursor.lineIndex = 1;
  executeLine(scriptLineText(1));
  cursor.lineIndex += 1;  // the frame loop's increment
  EXPECT_EQ(cursor.lineIndex, c.nextLine);
  const std::string missing = std::string(u8"スクリプトエラー：指定したラベル ") + c.label +
                              u8" が見つからなかったよ(1 行目)\n";
  EXPECT_EQ(out.text().find(missing) != std::string::npos, c.missingLine) << out.text();
}

INSTANTIATE_TEST_SUITE_P(Cases, Labels, ::testing::ValuesIn(kLabelCases),
                         [](const ::testing::TestParamInfo<LabelCase>& i) {
                           return std::string(i.param.name);
                         });

// On the running frame loop: a missing label prints its line naming the label and the script
// goes on with the line after the jump; the label lines it passes run without a script error.
class GotoScene : public FlowScene {};

TEST_F(GotoScene, AMissingLabelGoesOnWithTheNextLine) {
  startScript(
      "@@message,first$emp$emp\n@@message,second$emp$emp\n@@goto,nowhere\n"
      "@@message,third$emp$emp\n");
  ASSERT_TRUE(untilMessage("first"));
  advance();
  ASSERT_TRUE(untilMessage("second"));
  StdoutCapture out;
  advance();  // the jump fails at line 2 and the script goes on with line 3
  ASSERT_TRUE(untilMessage("third", 20));
  EXPECT_NE(out.text().find(u8"指定したラベル nowhere が見つからなかったよ(2 行目)"),
            std::string::npos);
  EXPECT_EQ(scriptState().cursor.lineIndex, 4);
}

TEST_F(GotoScene, TheLabelLinesOfACorrectScriptPrintNoScriptError) {
  StdoutCapture out;
  startScript(
      "@@goto,ahead\n@@message,skipped$emp$emp\n@@label ahead\n@@message,landed$emp$emp\n"
      "@@label fallen\n@@message,fell through$emp$emp\n");
  ASSERT_TRUE(untilMessage("landed"));
  advance();
  ASSERT_TRUE(untilMessage("fell through"));
  EXPECT_EQ(out.text().find(u8"スクリプトエラー"), std::string::npos) << out.text();
}

}  // namespace
