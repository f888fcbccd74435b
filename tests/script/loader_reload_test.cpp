// Reading the running script again: the line on screen runs again with its new text, the stage
// stays, a script that ran past its end goes on with the lines added after it, and a file that
// cannot be read leaves the script running as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "script/loader.h"
#include "tests/support/flow_scene.h"

namespace {

// Shows a message, overwrites the script file through addScript and then calls reloadScript on the
// live cursor, in that order because the file is what gets read. On 0 the script goes on from the
// new lines over the stage as it stands; on -1 the cursor and the old lines stay in use, which the
// tests prove by advancing into old text. While a message waits, the cursor is already one past
// its line, so the numbers compared here are those of the following line.
class Reload : public FlowScene {
 protected:
  // Compares whole text commands of the last frame drawn, so the message must be complete and a
  // frame must have run since then.
  static bool drawn(const std::string& text) {
    for (const TestDrawCommand& c : testLastDrawList()) {
      if (c.kind == "text" && c.text == text) return true;
    }
    return false;
  }
};

const char* const kBefore =
    "@@back,./back/room.jpg\n@@message,first$emp$emp\n\n@@message,old text$emp$emp\n"
    "@@message,after$emp$emp\n";
const char* const kAfter =
    "@@back,./back/room.jpg\n@@message,first$emp$emp\n\n@@message,new text$emp$emp\n"
    "@@message,after$emp$emp\n";

TEST_F(Reload, TheLineOnScreenShowsItsNewTextAndTheStageStays) {
  startScript(kBefore);
  ASSERT_TRUE(untilMessage("first"));
  advance();
  ASSERT_TRUE(untilMessage("old text"));
  GameState& g = game();
  const int line = g.script.cursor.lineIndex;
  const ImageHandle background = g.stage.GraphNodes[1].image;
  ASSERT_GT(background, 0);

  addScript("scene_test", kAfter);
  ASSERT_EQ(reloadScript(g.script.cursor), 0);
  ASSERT_TRUE(untilMessage("new text"));
  untilComplete();
  runFrames(1);
  EXPECT_TRUE(drawn("new text"));
  EXPECT_EQ(g.script.cursor.lineIndex, line) << "the same line";
  EXPECT_EQ(g.stage.GraphNodes[1].image, background) << "the background was not loaded again";
  EXPECT_NE(g.stage.GraphViews[1].slot, 0);
  advance();
  EXPECT_TRUE(untilMessage("after"));
}

// The line on screen is found in the new script by its text, near its old number: lines added or
// removed above it move it.
struct MovedCase {
  const char* name;
  const char* after;    // the new script (the old one is kMoved)
  const char* shown;    // the message shown after the reload
  const char* speaker;  // its speaker
  const char* next;     // the message after it
};

const char* const kMoved =
    "@@name,akane\n@@message,first$emp$emp\n@@name,shion\n@@message,on screen$two$emp\n"
    "@@message,after$emp$emp\n";

const MovedCase kMovedCases[] = {
    {"FourMessagesAddedAbove",
     "@@name,akane\n@@message,first$emp$emp\n@@message,new 1$emp$emp\n@@message,new 2$emp$emp\n"
     "@@message,new 3$emp$emp\n@@message,new 4$emp$emp\n@@name,shion\n"
     "@@message,on screen$two$emp\n@@message,after$emp$emp\n",
     "on screen", "shion", "after"},
    {"AddedAboveAndItsSecondLineChanged",
     "@@name,akane\n@@message,first$emp$emp\n@@message,new 1$emp$emp\n@@message,new 2$emp$emp\n"
     "@@name,shion\n@@message,on screen$second$emp\n@@message,after$emp$emp\n",
     "on screen", "shion", "after"},
    {"AddedAboveAndChangedWhole",
     "@@name,akane\n@@message,first$emp$emp\n@@message,new 1$emp$emp\n@@message,new 2$emp$emp\n"
     "@@name,shion\n@@message,rewritten$emp$emp\n@@message,after$emp$emp\n",
     "rewritten", "shion", "after"},
    {"LinesRemovedAbove", "@@name,shion\n@@message,on screen$two$emp\n@@message,after$emp$emp\n",
     "on screen", "shion", "after"},
};

void PrintTo(const MovedCase& c, std::ostream* os) { *os << c.name; }

class ReloadMoved : public Reload, public ::testing::WithParamInterface<MovedCase> {};

TEST_P(ReloadMoved, TheLineOnScreenIsFoundByItsText) {
  const MovedCase& c = GetParam();
  startScript(kMoved);
  ASSERT_TRUE(untilMessage("first"));
  advance();
  ASSERT_TRUE(untilMessage("on screen"));
  addScript("scene_test", c.after);
  GameState& g = game();
  ASSERT_EQ(reloadScript(g.script.cursor), 0);
  ASSERT_TRUE(untilMessage(c.shown, 60));
  EXPECT_STREQ(g.msg.SpeakerName, c.speaker);
  // The next message proves the position: in the first case a cursor left at 4 would go on with
  // "new 3" instead of "after".
  advance();
  EXPECT_TRUE(untilMessage(c.next, 60));
}

INSTANTIATE_TEST_SUITE_P(Cases, ReloadMoved, ::testing::ValuesIn(kMovedCases),
                         [](const ::testing::TestParamInfo<MovedCase>& i) {
                           return std::string(i.param.name);
                         });

TEST_F(Reload, ALineThatIsGoneIsNamedAndTheScriptRunsOnAsItWas) {
  startScript(kMoved);
  ASSERT_TRUE(untilMessage("first"));
  advance();
  ASSERT_TRUE(untilMessage("on screen"));
  GameState& g = game();
  const int line = g.script.cursor.lineIndex;
  // The message on screen is taken out: the one after it moves up into its place.
  addScript("scene_test",
            "@@name,akane\n@@message,first$emp$emp\n@@name,shion\n@@message,after$emp$emp\n");
  StderrCapture err;
  // Unlike a rewritten message, this one leaves nothing between its old neighbours, so there is no
  // line to run again and the reload is refused. The warning gives its old line in the file,
  // counted from 1.
  EXPECT_EQ(reloadScript(g.script.cursor), -1);
  EXPECT_NE(err.text().find("lanternfall: script \"./script/scene_test.rvk5\" not reloaded: line "
                            "4 (@@message,on screen$two$emp) is gone from it; the script runs on "
                            "as it was"),
            std::string::npos);
  EXPECT_EQ(g.script.cursor.lineIndex, line);
  EXPECT_STREQ(g.msg.MessageLines[0], "on screen");
  advance();
  EXPECT_TRUE(untilMessage("after"));
}

TEST_F(Reload, AScriptThatRanPastItsEndGoesOnWithTheLinesAdded) {
  startScript("@@message,only$emp$emp\n");
  ASSERT_TRUE(untilMessage("only"));
  advance();
  GameState& g = game();
  // The script must have stopped before the file grows, or the reload would not be tested on a
  // finished script.
  ASSERT_TRUE(runUntil([&] { return g.shared.ScriptStopped; }, 100));

  addScript("scene_test", "@@message,only$emp$emp\n@@message,added$emp$emp\n");
  ASSERT_EQ(reloadScript(g.script.cursor), 0);
  // No advance is needed: after the reload the script runs on by itself, and the stop flag is
  // cleared.
  EXPECT_TRUE(untilMessage("added"));
  EXPECT_FALSE(g.shared.ScriptStopped);
}

TEST_F(Reload, AChoiceOnScreenComesBackWithItsNewText) {
  const char* before = "@@message,q$emp$emp\n@@select,old@@a,other@@a\n@@label a\n@@end\n";
  const char* after = "@@message,q$emp$emp\n@@select,new@@a,other@@a\n@@label a\n@@end\n";
  startScript(before);
  ASSERT_TRUE(untilMessage("q"));
  advance();
  GameState& g = game();
  ASSERT_TRUE(g.shared.ChoicePending);
  addScript("scene_test", after);
  ASSERT_EQ(reloadScript(g.script.cursor), 0);
  // Frames pass so that the @@select line can run again; only the text of the first choice differs
  // between the two scripts.
  runFrames(3);
  EXPECT_TRUE(g.shared.ChoicePending);
  EXPECT_STREQ(g.script.ChoiceTable[0].text, "new");
}

TEST_F(Reload, AScriptThatCannotBeReadRunsOnAsItWas) {
  startScript(kBefore);
  ASSERT_TRUE(untilMessage("first"));
  GameState& g = game();
  const int line = g.script.cursor.lineIndex;
  std::filesystem::remove("./script/scene_test.rvk5");
  StderrCapture err;
  EXPECT_EQ(reloadScript(g.script.cursor), -1);
  EXPECT_NE(err.text().find("lanternfall: script \"./script/scene_test.rvk5\" not reloaded: "),
            std::string::npos);
  // A loadScript that fails changes to the title scene; a failed reload must leave the running
  // scene alone.
  EXPECT_EQ(g.shared.SceneId, Scene::Script);
  EXPECT_EQ(g.script.cursor.lineIndex, line);
  advance();
  // The file no longer exists, so this text can only come from the lines already in memory.
  EXPECT_TRUE(untilMessage("old text"));
}

}  // namespace
