// Notices on the running frame loop: what the game reports to the player shows for two seconds
// in the top right corner, then goes.
#include <gtest/gtest.h>

#include <string>

#include "stage/notice.h"
#include "tests/support/script_scene.h"

namespace {

class Notices : public ScriptScene {
 protected:
  static bool drawn(const std::string& text) {
    for (const TestDrawCommand& c : testLastDrawList()) {
      if (c.kind == "text" && c.text == text) return true;
    }
    return false;
  }
};

TEST_F(Notices, AScreenshotIsNamedThenTheNoticeGoesAfterTwoSeconds) {
  startScript("@@back,./back/room.jpg\n@@message,picture$emp$emp\n");
  testClockAdvance(1000);  // the screenshot key wants 350 ms since the last picture
  runFrames(5);
  testSetKey(kKeyLShift, true);
  testSetKey(kKeyS, true);
  runFrames(1);
  testSetKey(kKeyLShift, false);
  testSetKey(kKeyS, false);
  runFrames(1);
  const std::string text = "Screenshot saved: saved_screen/SS_01.png";
  EXPECT_EQ(std::string(noticeText()), text);
  runFrames(1);
  EXPECT_TRUE(drawn(text)) << "drawn over the frame";
  const int32_t shown = sysNowMs();
  ASSERT_TRUE(runUntil([&] { return sysNowMs() - shown > kNoticeShownMs + 50; }, 1000));
  runFrames(1);
  EXPECT_STREQ(noticeText(), "");
  EXPECT_FALSE(drawn(text));
}

}  // namespace
