// Read marks per line: the lines shown are kept per script (t_readmark), so a branch the player
// never saw stays unread after another branch was read, whatever line numbers it has; a script
// rebuilt with lines moved keeps the marks of the lines it kept, found by their text.
#include <gtest/gtest.h>

#include <string>

#include "core/run_flags.h"
#include "db/additions.h"
#include "script/loader.h"
#include "script/script_state.h"
#include "stage/choice_state.h"
#include "stage/message_state.h"
#include "tests/support/flow_scene.h"

namespace {

const char* const kBranches =
    "@@message,question$emp$emp\n"
    "@@select,Alpha@@la,Beta@@lb\n"
    "@@label la\n@@message,at a$emp$emp\n@@goto,end\n"
    "@@label lb\n@@message,at b$emp$emp\n@@goto,end\n"
    "@@label end\n@@message,end$emp$emp\n";

constexpr int kRowX = 960;
int rowY(int row) { return 150 + 100 * row; }

class ReadMarks : public FlowScene {
 protected:
  bool inReadColour() { return messageView().TextColour == messageView().ColourRead; }
  void choose(int row) {
    ASSERT_TRUE(untilMessage("question"));
    advance();
    ASSERT_TRUE(runFlags().ChoicePending);
    settle();
    mouseAt(kRowX, rowY(row));
    clickFrameAndRelease();
  }
  // The script left (its marks stored) and loaded again, as a second play of it.
  void playAgain() {
    storeReadProgress();
    ASSERT_EQ(loadScript("./script/scene_test.rvk5"), 0);
    setAwaitClick(0);
    testSetMouse(640, 400);
  }
};

TEST_F(ReadMarks, ABranchNeverShownIsNeitherReadNorSkippedAfterTheOtherWasRead) {
  startScript(kBranches);
  settingsSetSkip(true);
  choose(1);
  ASSERT_TRUE(untilMessage("at a"));
  EXPECT_FALSE(inReadColour()) << "the first play reads nothing twice";
  advance();
  ASSERT_TRUE(untilMessage("end"));

  playAgain();
  ASSERT_TRUE(untilMessage("question"));
  runFrames(1);
  EXPECT_TRUE(inReadColour()) << "the question was shown before";
  choose(2);
  ASSERT_TRUE(untilMessage("at b"));
  runFrames(1);
  EXPECT_FALSE(inReadColour()) << "the second branch was never shown";

  // Skip of read lines only (the toolbar's Skip): it stops at once on the unread branch.
  settle();
  mouseAt(1780, 864);
  clickFrameAndRelease();
  EXPECT_FALSE(runFlags().SkipMode);
  runFrames(5);
  EXPECT_EQ(line0(), "at b") << "the unread line waits for the player";
}

TEST_F(ReadMarks, ARebuiltScriptKeepsTheMarksOfTheLinesItKept) {
  startScript(kBranches);
  settingsSetSkip(true);
  choose(1);
  ASSERT_TRUE(untilMessage("at a"));
  advance();
  ASSERT_TRUE(untilMessage("end"));
  storeReadProgress();

  // Three lines added at the top: every line moves down by three.
  addScript("scene_test",
            std::string("@@message,new$emp$emp\n@@message,newer$emp$emp\n@@wait,1\n") + kBranches);
  ASSERT_EQ(loadScript("./script/scene_test.rvk5"), 0);
  const int question = 3, atA = 6, atB = 9, end = 12;
  EXPECT_FALSE(scriptLineRead(0));
  EXPECT_FALSE(scriptLineRead(1));
  EXPECT_TRUE(scriptLineRead(question));
  EXPECT_TRUE(scriptLineRead(atA));
  EXPECT_FALSE(scriptLineRead(atB));
  EXPECT_TRUE(scriptLineRead(end));
}

// A file from before the marks: its read progress stands for the lines before it until the
// script's marks are first stored.
TEST_F(ReadMarks, AScriptWithoutMarksCountsTheLinesBeforeItsReadProgress) {
  startScript(kBranches);
  DbConnection* db = dbOpen(kDescriptionFile);
  ASSERT_EQ(dbExec(db, "INSERT INTO t_scenario VALUES ('./script/scene_test.rvk5', 4)"), kDbOk);
  ASSERT_EQ(dbExec(db, "DELETE FROM t_readmark"), kDbOk);
  dbClose(db);
  ASSERT_EQ(loadScript("./script/scene_test.rvk5"), 0);
  for (int line = 0; line < 6; ++line) EXPECT_EQ(scriptLineRead(line), line < 4) << line;
}

}  // namespace
