// The developer build's reload key: F5 in the script scene reads the running script again from
// disk, and the line on screen shows its new text at the same line, the stage kept; a press held
// over several frames reloads once.
#include <gtest/gtest.h>

#include <string>

#include "script/script_state.h"
#include "stage/stage_state.h"
#include "tests/support/flow_scene.h"

namespace {

using DeveloperReload = FlowScene;

TEST_F(DeveloperReload, F5ShowsTheChangedLineAtTheSameLine) {
#ifndef LANTERNFALL_DEV_BUILD
  GTEST_SKIP() << "the reload key exists only in the developer build";
#else
  startScript(
      "@@back,./back/room.jpg\n@@chara,160,80,3,3,./07/akane_normal.png\n"
      "@@message,old text$emp$emp\n@@message,after$emp$emp\n");
  ASSERT_TRUE(untilMessage("old text"));
  untilComplete();
  const int line = scriptView().cursor.lineIndex;
  ASSERT_NE(stageView().GraphViews[3].slot, 0);

  // The writer changes the line on disk (and rebuilds the game folder), then presses F5.
  addScript("scene_test",
            "@@back,./back/room.jpg\n@@chara,160,80,3,3,./07/akane_normal.png\n"
            "@@message,new text$emp$emp\n@@message,after$emp$emp\n");
  StdoutCapture out;
  testSetKey(kKeyF5, true);
  runFrames(4);  // held: one reload
  testSetKey(kKeyF5, false);
  ASSERT_TRUE(untilMessage("new text"));
  untilComplete();
  runFrames(1);
  bool onScreen = false;
  for (const TestDrawCommand& c : testLastDrawList()) {
    onScreen = onScreen || (c.kind == "text" && c.text == "new text");
  }
  EXPECT_TRUE(onScreen);
  EXPECT_EQ(scriptView().cursor.lineIndex, line);
  EXPECT_NE(stageView().GraphViews[1].slot, 0) << "the background stays";
  EXPECT_NE(stageView().GraphViews[3].slot, 0) << "the character stays";
  const std::string printed = out.text();
  const std::string reloaded = u8"を読み直したよ";
  const size_t first = printed.find(reloaded);
  EXPECT_NE(first, std::string::npos) << printed;
  EXPECT_EQ(printed.find(reloaded, first + 1), std::string::npos) << "one reload per press";
#endif
}

}  // namespace
