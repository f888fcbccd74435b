// The one loop of the screens that run their own frames: how each Escape rule ends it, what the
// step learns of Escape, the window's close, and the notice drawn over the screen's picture.
#include "stage/modal_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "stage/message_state.h"
#include "stage/message_window.h"
#include "stage/notice.h"
#include "tests/support/stage_test.h"

namespace {

class ModalLoop : public stage_test::StageTest {};

// What a run of the loop did, frame by frame.
struct LoopRun {
  ModalEnd end = ModalEnd::kLeft;
  std::vector<std::string> steps;  // per step: "-" plain, "held" escaping, "released"
};

// Runs a screen whose step at frame k presses Escape for the next pumps when k is in
// [pressFrom, releaseAt) and lets it go from releaseAt on; it goes on for at most frames frames,
// and no more once a release was seen.
LoopRun runScreen(EscapeRule rule, int pressFrom, int releaseAt, int frames) {
  LoopRun run;
  bool released = false;
  ModalScreen screen;
  screen.escape = rule;
  screen.sleepMs = 0;
  screen.goesOn = [&] { return !released && static_cast<int>(run.steps.size()) < frames; };
  screen.step = [&](const ModalFrame& frame) {
    run.steps.push_back(frame.escapeReleased ? "released" : (frame.escaping ? "held" : "-"));
    released = frame.escapeReleased;
    const int next = static_cast<int>(run.steps.size());
    testSetKey(kKeyEscape, next >= pressFrom && next < releaseAt);
  };
  screen.draw = [] {};
  testSetKey(kKeyEscape, false);
  run.end = runModalLoop(screen);
  testSetKey(kKeyEscape, false);
  return run;
}

TEST_F(ModalLoop, EachEscapeRuleEndsTheLoopItsWay) {
  using Steps = std::vector<std::string>;
  struct Case {
    const char* name;
    EscapeRule rule;
    ModalEnd end;
    Steps steps;
  };
  // Escape is down for the pumps of frames 2 and 3 and up again from frame 4 on.
  const Case cases[] = {
      {"down ends at the frame's head", EscapeRule::kDown, ModalEnd::kEscaped, {"-", "-"}},
      {"released at once: the frame of the release is not run",
       EscapeRule::kReleaseAtOnce,
       ModalEnd::kEscaped,
       {"-", "-", "-", "held"}},
      {"released in the frame: that frame runs and learns it",
       EscapeRule::kReleaseInFrame,
       ModalEnd::kLeft,
       {"-", "-", "-", "held", "released"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LoopRun run = runScreen(c.rule, 2, 4, 10);
    EXPECT_EQ(run.end, c.end);
    EXPECT_EQ(run.steps, c.steps);
  }
  // Without Escape the screen decides: ten frames, then it goes on no more.
  for (EscapeRule rule :
       {EscapeRule::kDown, EscapeRule::kReleaseAtOnce, EscapeRule::kReleaseInFrame}) {
    const LoopRun run = runScreen(rule, 100, 100, 10);
    EXPECT_EQ(run.end, ModalEnd::kLeft);
    EXPECT_EQ(run.steps.size(), 10u);
  }
}

TEST_F(ModalLoop, AClosedWindowEndsItAtTheNextHead) {
  int steps = 0;
  ModalScreen screen;
  screen.escape = EscapeRule::kReleaseAtOnce;
  screen.sleepMs = 0;
  screen.goesOn = [] { return true; };
  screen.step = [&](const ModalFrame&) {
    if (++steps == 3) testRequestClose();
  };
  screen.draw = [] {};
  EXPECT_EQ(runModalLoop(screen), ModalEnd::kClosed);
  testCancelClose();
  EXPECT_EQ(steps, 3);
}

// The notice line lies over whatever the screen draws, and comes before the present.
TEST_F(ModalLoop, TheNoticeIsDrawnLastOverTheScreensPicture) {
  messageCreateFonts("Noto Sans CJK JP", kMessageFontSize, -1);  // the notice's face
  noticeShow("the notice");
  int frames = 0;
  ModalScreen screen;
  screen.sleepMs = 0;
  screen.goesOn = [&] { return frames < 1; };
  screen.step = [&](const ModalFrame&) { ++frames; };
  screen.draw = [] { gfxFillBox(0, 0, 1280, 720, colorOf(10, 20, 30)); };
  bool afterPresent = false;
  screen.afterPresent = [&] { afterPresent = true; };
  runModalLoop(screen);
  EXPECT_TRUE(afterPresent);
  const std::vector<TestDrawCommand>& list = testLastDrawList();
  ASSERT_GE(list.size(), 2u);
  EXPECT_EQ(list.front().kind, "box") << "the screen's picture first";
  EXPECT_EQ(list.back().kind, "text");
  EXPECT_EQ(list.back().text, "the notice");
}

}  // namespace
