// The backlog scene on the running frame loop: opening it with the wheel and the Log button,
// scrolling, the slider, and the three ways back to the script.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/display.h"
#include "core/input.h"
#include "core/run_flags.h"
#include "core/scene.h"
#include "core/widgets.h"
#include "stage/backlog.h"
#include "stage/stage_internal.h"
#include "tests/support/script_scene.h"

namespace {

class BacklogScene : public ScriptScene {
 protected:
  // A script of count one-line messages "m0", "m1", ...; runs through them with Ctrl held,
  // stopping on the last one, and waits for it to be shown whole.
  void startWithMessages(int count) {
    std::string script;
    for (int i = 0; i < count; ++i) script += "@@message,m" + std::to_string(i) + "$emp$emp\n";
    script += "@@message,last$emp$emp\n";
    startScript(script);
    testSetKey(kKeyLCtrl, true);
    ASSERT_TRUE(runUntil([&] { return line0() == "last"; }, 200));
    testSetKey(kKeyLCtrl, false);
    runFrames(1);
    untilComplete();
    settle();
    ASSERT_EQ(currentScene(), Scene::Script);
  }

  void wheel(int notches, int frames = 1) {
    testAddWheel(notches);
    runFrames(frames);
  }

  static std::vector<std::string> view() {
    std::vector<std::string> lines;
    for (const auto& line : backlogState().LogView) lines.emplace_back(line);
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
  }

  // Checks what every way back to the script has in common.
  static void expectBackInTheScript() {
    EXPECT_EQ(currentScene(), Scene::Script);
    EXPECT_FALSE(backlogState().InBacklog);
    EXPECT_EQ(runFlags().AwaitClick, 1);
    EXPECT_TRUE(latchState().InputLock);
    EXPECT_EQ(line0(), "last");
  }
};

TEST_F(BacklogScene, WheelAwayOpensTheViewAndScrollsBackToTheOldest) {
  startWithMessages(14);  // 15 one-line messages
  wheel(1);
  ASSERT_EQ(currentScene(), Scene::Backlog);
  std::vector<std::string> v = view();
  ASSERT_EQ(v.size(), 12u);
  EXPECT_EQ(v.front(), "m3");
  EXPECT_EQ(v.back(), "last");
  EXPECT_EQ(backlogState().BacklogSlider.divNum, 4);
  EXPECT_EQ(backlogState().BacklogSlider.height, 225);

  wheel(1);
  EXPECT_EQ(backlogState().BacklogScroll, 1);
  EXPECT_EQ(view().front(), "m2");
  EXPECT_EQ(backlogState().BacklogSlider.position, 2);
  wheel(1);
  wheel(1);
  EXPECT_EQ(backlogState().BacklogScroll, 3);
  EXPECT_TRUE(backlogState().BacklogAtEnd);
  EXPECT_EQ(view().front(), "m0");
  wheel(1);
  EXPECT_EQ(backlogState().BacklogScroll, 3) << "at the oldest entry a turn away does nothing";

  wheel(-1);
  EXPECT_EQ(backlogState().BacklogScroll, 2);
  EXPECT_FALSE(backlogState().BacklogAtEnd);
  wheel(-1);
  wheel(-1);
  EXPECT_EQ(backlogState().BacklogScroll, 0);
  EXPECT_EQ(currentScene(), Scene::Backlog);
  // At the newest position a turn towards the player leaves (R3).
  wheel(-1);
  expectBackInTheScript();
  EXPECT_EQ(backlogState().BacklogScroll, 0);
  EXPECT_EQ(backlogState().CloseOff, -1) << "the close images are released";
}

TEST_F(BacklogScene, EachWheelStepPrintsTheScrollItMovedTo) {
  startWithMessages(14);
  wheel(1);
  ASSERT_EQ(currentScene(), Scene::Backlog);
  struct Step {
    int notches;
    int scroll;           // BacklogScroll after the step
    const char* printed;  // the fill's scroll line
  };
  const Step steps[] = {{1, 1, u8"はぁ、1回だよ\n"},
                        {1, 2, u8"はぁ、2回だよ\n"},
                        {-1, 1, u8"はぁ、1回だよ\n"},
                        {-1, 0, u8"はぁ、0回だよ\n"}};
  for (const Step& s : steps) {
    std::string text;
    {
      StdoutCapture out;
      wheel(s.notches);
      text = out.text();
    }
    EXPECT_EQ(backlogState().BacklogScroll, s.scroll);
    EXPECT_NE(text.find(s.printed), std::string::npos) << "to " << s.scroll << ": " << text;
  }
}

TEST_F(BacklogScene, TheRightButtonDoesNotHoldTheLatchInTheBacklog) {
  startWithMessages(3);
  wheel(1);
  ASSERT_EQ(currentScene(), Scene::Backlog);
  // A latch taken 200 ms ago (a slider press, say): the right click releases it, then leaves.
  takeInputLock(sysNowMs() - 200);
  std::string text;
  {
    StdoutCapture out;
    testSetMouseButtons(kMouseRight);
    runFrames(1);
    testSetMouseButtons(0);
    text = out.text();
  }
  EXPECT_NE(text.find(u8"ロックを解除したよ\n"), std::string::npos);
  expectBackInTheScript();
}

TEST_F(BacklogScene, RightClickReturnsWithTheMessageShownWhole) {
  startWithMessages(3);
  wheel(1);
  ASSERT_EQ(currentScene(), Scene::Backlog);
  testSetMouseButtons(kMouseRight);
  runFrames(1);
  testSetMouseButtons(0);
  expectBackInTheScript();
  EXPECT_TRUE(messageState().TextComplete ||
              messageState().RevealChar == messageState().LastLineLen);
  runFrames(1);
  EXPECT_TRUE(messageState().TextComplete);
  EXPECT_EQ(messageState().WindowHidden, false) << "the right click did not also hide the window";
}

TEST_F(BacklogScene, CloseButtonReturnsToTheScript) {
  startWithMessages(3);
  wheel(1);
  ASSERT_EQ(currentScene(), Scene::Backlog);
  testSetMouse(static_cast<int>(1660 * display().ScaleX), static_cast<int>(560 * display().ScaleY));
  runFrames(1);
  EXPECT_EQ(backlogState().CloseCurrent, backlogState().CloseOn) << "hovered";
  testSetMouseButtons(kMouseLeft);
  runFrames(1);
  testSetMouseButtons(0);
  expectBackInTheScript();
  EXPECT_EQ(backlogState().CloseOff, -1);
  EXPECT_EQ(backlogState().CloseOn, -1);
}

TEST_F(BacklogScene, SliderPressScrollsToItsBand) {
  startWithMessages(14);
  wheel(1);
  ASSERT_EQ(currentScene(), Scene::Backlog);
  const ListSlider& s = backlogState().BacklogSlider;
  ASSERT_EQ(s.divNum, 4);
  // Band 3 spans layout y 989 - 3 x 225 .. 989 - 2 x 225.
  testSetMouse(static_cast<int>(1388 * display().ScaleX), static_cast<int>(420 * display().ScaleY));
  testSetMouseButtons(kMouseLeft);
  runFrames(1);
  EXPECT_EQ(s.position, 3);
  EXPECT_EQ(backlogState().BacklogScroll, 2);
  EXPECT_EQ(view().front(), "m1");
  EXPECT_EQ(s.y, 989 - 3 * 225);
  // Dragging down to band 1: the newest view, with the newest entry.
  testSetMouse(static_cast<int>(1388 * display().ScaleX), static_cast<int>(950 * display().ScaleY));
  runFrames(1);
  EXPECT_EQ(backlogState().BacklogScroll, 0);
  EXPECT_EQ(view().back(), "last");
  testSetMouseButtons(0);
  runFrames(1);
  EXPECT_FALSE(s.moved);
  EXPECT_EQ(currentScene(), Scene::Backlog);
}

// Each band of the slider shows what the wheel shows at the same position: band 1 the newest
// view, band divNum the oldest.
TEST_F(BacklogScene, TheSliderAndTheWheelShowTheSameViewAtEachPosition) {
  startWithMessages(14);  // 15 one-line messages: four positions
  const ListSlider& s = backlogState().BacklogSlider;
  struct Case {
    int band;    // 1 = the bottom band
    int scroll;  // the wheel's scroll at the same position
    const char* first;
    const char* last;
    bool atEnd;
  };
  const Case cases[] = {
      {1, 0, "m3", "last", false},
      {2, 1, "m2", "m13", false},
      {3, 2, "m1", "m12", false},
      {4, 3, "m0", "m11", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("band " + std::to_string(c.band));
    // By the wheel from the newest view.
    wheel(1);
    ASSERT_EQ(currentScene(), Scene::Backlog);
    for (int i = 0; i < c.scroll; ++i) wheel(1);
    const std::vector<std::string> byWheel = view();
    EXPECT_EQ(backlogState().BacklogScroll, c.scroll);
    EXPECT_EQ(s.position, c.band);
    // By the slider, pressed in the middle of the band.
    const int y = 989 - c.band * s.height + s.height / 2;
    testSetMouse(static_cast<int>(1388 * display().ScaleX), static_cast<int>(y * display().ScaleY));
    testSetMouseButtons(kMouseLeft);
    runFrames(1);
    testSetMouseButtons(0);
    runFrames(1);
    EXPECT_EQ(s.position, c.band);
    EXPECT_EQ(backlogState().BacklogScroll, c.scroll);
    EXPECT_EQ(view(), byWheel);
    ASSERT_FALSE(byWheel.empty());
    EXPECT_EQ(byWheel.front(), c.first);
    EXPECT_EQ(byWheel.back(), c.last);
    EXPECT_EQ(backlogState().BacklogAtEnd, c.atEnd);
    // Back to the script with a right click, for the next case.
    testSetMouse(640, 400);
    testSetMouseButtons(kMouseRight);
    runFrames(1);
    testSetMouseButtons(0);
    settle();
    ASSERT_EQ(currentScene(), Scene::Script);
  }
}

TEST_F(BacklogScene, LogButtonOpensTheViewAndAnEmptyBacklogStaysInTheScript) {
  startScript("@@message,only$emp$emp\n");
  // Nothing logged yet when the first message has not run: clear the ring to check the empty case.
  untilComplete();
  settle();
  backlogClear();
  StdoutCapture out;
  testSetMouse(static_cast<int>(1730 * display().ScaleX), static_cast<int>(976 * display().ScaleY));
  clickFrame();
  EXPECT_EQ(currentScene(), Scene::Script);
  EXPECT_NE(out.text().find(u8"logが空みたいだ"), std::string::npos);

  backlogAdd("mess", "only", "", "", 4, 1);
  settle();
  testSetMouse(static_cast<int>(1730 * display().ScaleX), static_cast<int>(976 * display().ScaleY));
  clickFrame();
  EXPECT_EQ(currentScene(), Scene::Backlog);
  EXPECT_TRUE(backlogState().InBacklog);
  EXPECT_EQ(view(), std::vector<std::string>{"only"});
}

TEST_F(BacklogScene, OpeningAndClosingAgainHoldsNoMoreImages) {
  startWithMessages(3);
  int live = 0;
  for (int round = 0; round < 4; ++round) {
    if (round == 1) live = testLiveHandleCount();
    wheel(1);
    ASSERT_EQ(currentScene(), Scene::Backlog);
    testSetMouseButtons(kMouseRight);
    runFrames(1);
    testSetMouseButtons(0);
    settle();
    ASSERT_EQ(currentScene(), Scene::Script);
  }
  EXPECT_EQ(testLiveHandleCount(), live);
}

}  // namespace
