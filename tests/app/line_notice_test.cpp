// The notice of a failed line: the warning's text (file, line, reason) drawn across the top of
// the screen for five seconds; in the developer build a failed line of the running script shows
// it without a terminal.
#include "app/line_notice.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/flow_scene.h"

namespace {

using LineNotice = FlowScene;

// The texts drawn in the last presented frame, one after another.
std::string drawnTexts() {
  std::string all;
  for (const TestDrawCommand& c : testLastDrawList()) {
    if (c.kind == "text") all += c.text;
  }
  return all;
}

TEST_F(LineNotice, StaysFiveSecondsAndFitsTheScreen) {
  startScript("@@message,a$emp$emp\n");
  ASSERT_TRUE(untilMessage("a"));
  const std::string warning =
      u8"./script/scene_test.rvk5:3: picture "
      u8"\"./back/a_background_with_a_long_name_of_its_own.jpg\" "
      u8"not loaded: no such file, loose or in its folder's archive";
  lineNoticeShow(warning);
  const int32_t shown = sysNowMs();
  int lines = 0;
  bool fits = true;
  auto draw = [&] {
    gfxClearScreen();
    lineNoticeDraw();
    gfxPresent();
    lines = 0;
    for (const TestDrawCommand& c : testLastDrawList()) {
      if (c.kind != "text") continue;
      ++lines;
      fits = fits && c.x2 <= game().shared.ScreenWidth;
    }
  };
  draw();
  EXPECT_GE(lines, 2) << "a long warning takes more than one line";
  EXPECT_TRUE(fits);
  std::string all = drawnTexts();
  for (const char* part : {"./script/scene_test.rvk5:3:", "its_own.jpg", "folder's archive"}) {
    EXPECT_NE(all.find(part), std::string::npos) << part << "\n" << all;
  }
  testClockSet(shown + kLineNoticeMs - 10);
  draw();
  EXPECT_GE(lines, 2) << "still shown";
  testClockSet(shown + kLineNoticeMs);
  draw();
  EXPECT_EQ(lines, 0) << "gone after five seconds";
}

using DeveloperNotice = FlowScene;

TEST_F(DeveloperNotice, AFailedLineIsShownOnScreen) {
#ifndef LANTERNFALL_DEV_BUILD
  GTEST_SKIP() << "the notice is drawn only in the developer build";
#else
  ScriptScene::startScript("@@message,a$emp$emp\n\n@@back,./back/none.jpg\n@@message,b$emp$emp\n",
                           1);
  mouseAt(960, 650);
  ASSERT_TRUE(untilMessage("a"));
  advance();
  ASSERT_TRUE(untilMessage("b"));
  runFrames(1);
  const std::string all = drawnTexts();
  EXPECT_NE(all.find("./script/scene_test.rvk5:3:"), std::string::npos) << all;
  EXPECT_NE(all.find("./back/none.jpg"), std::string::npos) << all;
#endif
}

}  // namespace
