// Choices on the running frame loop: @@select fills the table and raises the panel, a click on a
// drawn row jumps to its label (also as the first click back from the backlog or after the
// window was hidden, neither of which shows the panel), clicks elsewhere and the advancing click
// choose nothing, texts with "@" trail bytes stay whole, long texts are cut, a fourth choice is
// refused, a choice line without choices is refused, and a return to the title leaves nothing
// pending for the next game.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "script/flow.h"
#include "stage/choice.h"
#include "stage/choice_state.h"
#include "tests/support/flow_scene.h"
#include "tests/support/scripted_player.h"

namespace {

// A question, the choice line, and a message after each label.
std::string choiceScript(const std::string& selectLine) {
  return "@@message,question$emp$emp\n" + selectLine +
         "\n@@label la\n@@message,at a$emp$emp\n@@goto,end\n"
         "@@label lb\n@@message,at b$emp$emp\n@@goto,end\n"
         "@@label lc\n@@message,at c$emp$emp\n@@label end\n@@message,end$emp$emp\n";
}

constexpr int kRowX = 960;                     // layout x inside every row
int rowY(int row) { return 150 + 100 * row; }  // layout y in the middle of row 1..3

// What the player does while the choice waits, before the one click on a row.
enum Detour {
  kNoDetour,
  kBacklogLeftByRightClick,  // the backlog opened with the wheel, left with a right click
  kBacklogClosed,            // ... left with its close button
  kBacklogWheeledBack,       // ... left with the wheel turned towards the player
  kWindowHidden,             // the window hidden with a right click and shown again
};

class Choices : public FlowScene {
 protected:
  // Starts the script, advances past the question: the choice is pending with its panel up.
  void upToTheChoice(const std::string& selectLine) {
    startScript(choiceScript(selectLine));
    ASSERT_TRUE(untilMessage("question"));
    advance();
    ASSERT_TRUE(game().shared.ChoicePending);
    ASSERT_TRUE(game().choice.ChoicePanelActive);
  }
  // Clicks a layout point once the latch is free.
  void clickAt(int x, int y) {
    settle();
    mouseAt(x, y);
    clickFrameAndRelease();
  }
  void expectStillPending() {
    runFrames(3);
    EXPECT_TRUE(game().shared.ChoicePending);
    EXPECT_TRUE(game().choice.ChoicePanelActive);
    EXPECT_STREQ(game().msg.MessageLines[0], "question");
  }
  static const TestDrawCommand* drawnText(const std::string& text) {
    for (const TestDrawCommand& c : testLastDrawList()) {
      if (c.kind == "text" && c.text == text) return &c;
    }
    return nullptr;
  }
  static int drawnRows(ImageHandle image) {
    int n = 0;
    for (const TestDrawCommand& c : testLastDrawList()) {
      if (c.kind == "stretch" && c.handle == image) ++n;
    }
    return n;
  }
  // The panel of a two-answer choice in the last frame drawn: its rows and its texts, or none.
  static void expectPanelDrawn(bool drawn) {
    EXPECT_EQ(drawnRows(game().choice.ChoiceImages[0].off), drawn ? 2 : 0);
    EXPECT_EQ(drawnText("Alpha") != nullptr, drawn);
    EXPECT_EQ(drawnText("Beta") != nullptr, drawn);
  }
  // Leaves the waiting choice and comes back to it as the detour says, checking that the panel
  // is not drawn while the player is away and is drawn again on the way back.
  void takeDetour(Detour detour) {
    if (detour == kNoDetour) return;
    GameState& g = game();
    settle();
    if (detour == kWindowHidden) {
      testSetMouseButtons(kMouseRight);
      runFrames(1);
      testSetMouseButtons(0);
      runFrames(2);
      ASSERT_TRUE(g.msg.WindowHidden);
      expectPanelDrawn(false);
      settle();
      testSetMouseButtons(kMouseRight);
      runFrames(1);
      testSetMouseButtons(0);
      ASSERT_FALSE(g.msg.WindowHidden);
    } else {
      testAddWheel(1);
      runFrames(1);
      ASSERT_EQ(g.shared.SceneId, Scene::Backlog);
      runFrames(2);
      expectPanelDrawn(false);
      if (detour == kBacklogLeftByRightClick) {
        testSetMouseButtons(kMouseRight);
        runFrames(1);
        testSetMouseButtons(0);
      } else if (detour == kBacklogClosed) {
        mouseAt(1660, 560);
        runFrames(1);
        testSetMouseButtons(kMouseLeft);
        runFrames(1);
        testSetMouseButtons(0);
      } else {
        testAddWheel(-1);
        runFrames(1);
      }
      ASSERT_EQ(g.shared.SceneId, Scene::Script);
    }
    runFrames(2);
    expectPanelDrawn(true);
    ASSERT_TRUE(g.shared.ChoicePending);
  }
};

struct JumpCase {
  const char* name;
  const char* select;
  int row;
  const char* reached;
  Detour detour = kNoDetour;
};

// Test names show the case name only.
void PrintTo(const JumpCase& c, std::ostream* os) { *os << c.name; }

class ChoiceJump : public Choices, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(ChoiceJump, ARowJumpsToItsLabel) {
  const JumpCase& c = GetParam();
  upToTheChoice(c.select);
  takeDetour(c.detour);
  clickAt(kRowX, rowY(c.row));
  EXPECT_FALSE(game().shared.ChoicePending);
  EXPECT_FALSE(game().choice.ChoicePanelActive);
  ASSERT_TRUE(untilMessage(c.reached, 30)) << game().msg.MessageLines[0];
  // The branch goes on to the common end.
  advance();
  EXPECT_TRUE(untilMessage("end", 30));
}

const JumpCase kJumps[] = {
    {"TwoFirst", "@@select,Alpha@@la,Beta@@lb", 1, "at a"},
    {"TwoSecond", "@@select,Alpha@@la,Beta@@lb", 2, "at b"},
    {"ThreeFirst", "@@select,Alpha@@la,Beta@@lb,Gamma@@lc", 1, "at a"},
    {"ThreeSecond", "@@select,Alpha@@la,Beta@@lb,Gamma@@lc", 2, "at b"},
    {"ThreeThird", "@@select,Alpha@@la,Beta@@lb,Gamma@@lc", 3, "at c"},
    {"OrderIsTheRowsNotTheLabels", "@@select,Gamma@@lc,Alpha@@la", 1, "at c"},
    {"SmallKatakanaA", "@@select,ァイウ@@la,全角　空白@@lb", 1, "at a"},
    {"FullWidthSpace", "@@select,ァイウ@@la,全角　空白@@lb", 2, "at b"},
    {"TrailAtBeforeTheSeparator", "@@select,ァ@@la,全角　@@lb", 2, "at b"},
    // A label that does not exist: the script goes on after the choice, not at its top.
    {"MissingLabelGoesOnAfterTheChoice", "@@select,Alpha@@la,Beta@@none", 2, "at a"},
    // Back from the backlog or with the window shown again, one click still chooses.
    {"AfterTheBacklogLeftByRightClick", "@@select,Alpha@@la,Beta@@lb", 2, "at b",
     kBacklogLeftByRightClick},
    {"AfterTheBacklogClosed", "@@select,Alpha@@la,Beta@@lb", 1, "at a", kBacklogClosed},
    {"AfterTheBacklogWheeledBack", "@@select,Alpha@@la,Beta@@lb", 2, "at b", kBacklogWheeledBack},
    {"AfterTheWindowWasHidden", "@@select,Alpha@@la,Beta@@lb", 2, "at b", kWindowHidden},
};
INSTANTIATE_TEST_SUITE_P(Rows, ChoiceJump, ::testing::ValuesIn(kJumps),
                         [](const ::testing::TestParamInfo<JumpCase>& i) {
                           return std::string(i.param.name);
                         });

TEST_F(Choices, TheTableAndThePanelHoldTheTextsRowByRow) {
  StdoutCapture out;
  upToTheChoice("@@select,Alpha@@la,Beta@@lb,Gamma@@lc");
  const GameState& g = game();
  ASSERT_EQ(g.script.ChoiceCount, 3);
  EXPECT_STREQ(g.script.ChoiceTable[1].text, "Beta");
  EXPECT_STREQ(g.script.ChoiceTable[1].label, "lb");
  const std::string log = out.text();
  EXPECT_NE(log.find("Alpha la\nBeta lb\nGamma lc\n"), std::string::npos) << log;
  EXPECT_NE(log.find(u8"条件 1: Alphaをセットするね\n条件 2: Betaをセットするね\n条件 3: "
                     u8"Gammaをセットするね\n"),
            std::string::npos)
      << log;

  // Drawn: text r on row r, each row image of variant 0 (view 0) at its rectangle.
  mouseAt(100, 100);
  runFrames(2);
  const ImageHandle off = g.choice.ChoiceImages[0].off;
  EXPECT_EQ(drawnRows(off), 3);
  const char* texts[] = {"Alpha", "Beta", "Gamma"};
  for (int r = 1; r <= 3; ++r) {
    const TestDrawCommand* t = drawnText(texts[r - 1]);
    ASSERT_NE(t, nullptr) << texts[r - 1];
    EXPECT_EQ(t->x1, px(360));
    EXPECT_EQ(t->y1, py(100 + 100 * r + 30)) << "text " << r << " on row " << r;
  }
}

TEST_F(Choices, TheSecondWindowViewUsesTheSecondButtonImages) {
  startScript(
      "@@chView,2\n@@message,question$emp$emp\n@@select,Alpha@@la,Beta@@lb\n@@label la\n"
      "@@message,at a$emp$emp\n@@label lb\n");
  ASSERT_TRUE(untilMessage("question"));
  advance();
  ASSERT_TRUE(game().shared.ChoicePending);
  runFrames(2);
  const ChoiceState& c = game().choice;
  EXPECT_EQ(drawnRows(c.ChoiceImages[1].off), 2);
  EXPECT_EQ(drawnRows(c.ChoiceImages[0].off), 0);
  EXPECT_EQ(c.ChoiceRowCount, 2) << "only filled rows are raised";
}

TEST_F(Choices, ClicksBesideTheRowsChooseNothing) {
  upToTheChoice("@@select,Alpha@@la,Beta@@lb");
  const int misses[][2] = {
      {kRowX, rowY(3)},  // the third row has no choice
      {250, rowY(1)},    // left of the panel
      {1700, rowY(2)},   // right of the panel
      {kRowX, 150},      // above the first row
      {kRowX, 700},      // below the rows, over the stage
  };
  for (const auto& m : misses) {
    clickAt(m[0], m[1]);
    expectStillPending();
  }
  clickAt(kRowX, rowY(2));
  EXPECT_TRUE(untilMessage("at b", 30));
}

TEST_F(Choices, TheClickThatShowsTheChoiceDoesNotChoose) {
  startScript(choiceScript("@@select,Alpha@@la,Beta@@lb"));
  ASSERT_TRUE(untilMessage("question"));
  untilComplete();
  settle();
  // The advancing click is made over the first row and held: the choice comes up under it.
  mouseAt(kRowX, rowY(1));
  testSetMouseButtons(kMouseLeft);
  runFrames(1);
  ASSERT_TRUE(game().shared.ChoicePending);
  runFrames(10);
  testSetMouseButtons(0);
  runFrames(1);
  expectStillPending();
  // A new click on the same row chooses it.
  clickAt(kRowX, rowY(1));
  EXPECT_TRUE(untilMessage("at a", 30));
}

TEST_F(Choices, LongTextsAndLabelsAreCutOnACharacterBoundary) {
  // 1 + 60 bytes of text: the cut keeps 51 bytes, never half a character.
  const std::string text = "aあいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほ";
  const std::string label(60, 'l');
  upToTheChoice("@@select," + text + "@@" + label + ",Beta@@lb");
  const ChoiceEntry& e = game().script.ChoiceTable[0];
  EXPECT_EQ(std::string(e.text), text.substr(0, 51));
  EXPECT_EQ(std::string(e.label), label.substr(0, 52));
  // The cut label names no line: the click prints its line naming it, and the script goes on
  // with the line after the choice (it does not start again from its top).
  StdoutCapture out;
  StderrCapture err;
  clickAt(kRowX, rowY(1));
  EXPECT_TRUE(untilMessage("at a", 30));
  EXPECT_NE(out.text().find(u8"スクリプトエラー；条件分岐のラベルが間違っているよ(-1 行目 " +
                            label.substr(0, 52) + " )\n"),
            std::string::npos);
  // The warning channel names the label and the line of the choice (line 2 of the file).
  const std::string warning = err.text();
  EXPECT_NE(warning.find("lanternfall: ./script/scene_test.rvk5:2: the choice \"a"),
            std::string::npos)
      << warning;
  EXPECT_NE(warning.find("jumps to the label " + label.substr(0, 52) +
                         ", which the script does not have\n"),
            std::string::npos)
      << warning;
  EXPECT_FALSE(game().shared.ChoicePending);
  EXPECT_FALSE(game().choice.ChoicePanelActive);
}

TEST_F(Choices, AFourthChoiceIsRefusedWithALine) {
  StdoutCapture out;
  upToTheChoice("@@select,Alpha@@la,Beta@@lb,Gamma@@lc,Delta@@la");
  EXPECT_NE(out.text().find(u8"選択肢は3個までだから、4個目から先は使わないね"), std::string::npos);
  const GameState& g = game();
  EXPECT_EQ(g.script.ChoiceCount, 3);
  EXPECT_STREQ(g.script.ChoiceTable[3].text, "");
  EXPECT_EQ(g.choice.ChoiceRowCount, 3);
  clickAt(kRowX, rowY(3));
  EXPECT_TRUE(untilMessage("at c", 30));
}

TEST_F(Choices, ASelectWithoutChoicesIsRefusedWithALineAndTheScriptGoesOn) {
  startScript(choiceScript("@@select"));
  ASSERT_TRUE(untilMessage("question"));
  StdoutCapture out;
  advance();
  EXPECT_TRUE(untilMessage("at a", 30));
  EXPECT_NE(out.text().find(u8"2行目 選択肢がひとつもないから、この選択はとばすね\n"),
            std::string::npos);
  EXPECT_FALSE(game().shared.ChoicePending);
  EXPECT_FALSE(game().choice.ChoicePanelActive);
}

TEST_F(Choices, AReturnToTheTitleLeavesNothingPendingInTheNextGame) {
  upToTheChoice("@@select,Alpha@@la,Beta@@lb");
  settle();
  mouseAt(1833, 976);  // the toolbar's Return
  testSetMouseButtons(kMouseLeft);
  runFrames(1);
  ASSERT_EQ(game().shared.SceneId, Scene::Title);
  testSetMouseButtons(0);

  // Through the title and the first answer into the next game, as a player would.
  ScriptedPlayer player(480, 380, {});
  bool seenAtTitle = false, pendingAtTitle = true, panelAtTitle = true;
  ASSERT_TRUE(runUntil([&] { return player.routeStarted() && player.messages().size() >= 2; }, 600,
                       [&](int) {
                         if (inTitle() && !seenAtTitle) {
                           seenAtTitle = true;
                           pendingAtTitle = game().shared.ChoicePending;
                           panelAtTitle = game().choice.ChoicePanelActive;
                         }
                         player.frame();
                       }))
      << "the next game's script does not advance";
  EXPECT_TRUE(seenAtTitle);
  EXPECT_FALSE(pendingAtTitle);
  EXPECT_FALSE(panelAtTitle);
  EXPECT_STREQ(game().script.cursor.path, "./script/usa.rvk5");
  EXPECT_FALSE(game().choice.ChoicePanelActive);
}

}  // namespace
