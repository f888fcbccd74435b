// The input gate on the running frame loop: clicks, Enter and the wheel against the typewriter,
// the latch, the top-left zone, hiding the window, Ctrl skip and auto mode.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/input.h"
#include "core/run_flags.h"
#include "core/scene.h"
#include "script/script_state.h"
#include "stage/backlog_state.h"
#include "stage/message_state.h"
#include "tests/support/script_scene.h"

namespace {

// The first message takes about sixty frames to reveal.
const char* kFirstLine = "あいうえおかきくけこさしすせそたちつてと";
// Five messages: a long first one, so that there is a reveal to interrupt, then one-word ones that
// show through line0() how far the script has advanced. The text up to the first $ must stay equal
// to kFirstLine.
const char* kThreeMessages =
    "@@message,あいうえおかきくけこさしすせそたちつてと$なにぬねのはひふへほまみむめもやゆよらり$"
    "るれろわをんアイウエオカキクケコサシスセ\n"
    "@@message,second$emp$emp\n"
    "@@message,third$emp$emp\n"
    "@@message,fourth$emp$emp\n"
    "@@message,fifth$emp$emp\n";

class InputGate : public ScriptScene {};

TEST_F(InputGate, ClickDuringRevealShowsTextWholeAndTheNextClickAdvances) {
  startScript(kThreeMessages);
  settle();
  ASSERT_EQ(line0(), kFirstLine);
  ASSERT_FALSE(messageView().TextComplete);
  // Kept so that completing the text, which leaves the index alone, can be told from advancing,
  // which adds one.
  int lineIndex = scriptView().cursor.lineIndex;

  clickFrame();
  EXPECT_EQ(messageView().RevealChar, messageView().LastLineLen);
  EXPECT_EQ(messageView().RevealLine, messageView().LastLine);
  EXPECT_EQ(runFlags().AwaitClick, 1);
  EXPECT_TRUE(latchState().InputLock);
  EXPECT_EQ(line0(), kFirstLine);

  // The first click left the latch set, so the next one has to wait before it can count.
  settle();
  EXPECT_TRUE(messageView().TextComplete);
  EXPECT_EQ(scriptView().cursor.lineIndex, lineIndex) << "the click that completed did not advance";
  clickFrame();
  runFrames(1);
  EXPECT_EQ(line0(), "second");
  EXPECT_EQ(scriptView().cursor.lineIndex, lineIndex + 1);
}

TEST_F(InputGate, HeldButtonAdvancesOnce) {
  startScript(kThreeMessages);
  untilComplete();
  settle();
  // Set directly because the button must stay down. If the latch ran out during the hold, the
  // press would count again and carry the script past "second".
  testSetMouseButtons(kMouseLeft);
  runFrames(60);  // 900 ms held
  EXPECT_EQ(line0(), "second");
  EXPECT_TRUE(latchState().InputLock);
  testSetMouseButtons(0);
  untilComplete();
  settle();
  clickFrame();
  runFrames(1);
  EXPECT_EQ(line0(), "third");
}

TEST_F(InputGate, TopLeftZoneIgnoresClicks) {
  startScript(kThreeMessages);
  // All three heights lie in the zone, 72 being the last row of it; x stays the same throughout,
  // so y alone decides.
  for (int y : {0, 30, 72}) {
    settle();
    testSetMouse(200, y);
    clickFrame();
    runFrames(20);
    EXPECT_EQ(line0(), kFirstLine) << "y " << y;
    EXPECT_EQ(runFlags().AwaitClick, 1) << "y " << y;
  }
  // Outside the zone the same click advances.
  untilComplete();
  settle();
  testSetMouse(200, 73);
  clickFrame();
  runFrames(1);
  EXPECT_EQ(line0(), "second");
}

// Hides the window with a right click, shows it again with the given input (down, then up)
// and checks that the message did not advance.
class HideAndShow : public InputGate {
 protected:
  // The callback gets true to press and, one frame later, false to let go. It must leave nothing
  // held, or the checks after it would run with the input still down.
  void check(const std::function<void(bool)>& input) {
    startScript(kThreeMessages);
    untilComplete();
    settle();
    testSetMouseButtons(kMouseRight);
    runFrames(1);
    testSetMouseButtons(0);
    EXPECT_TRUE(messageView().WindowHidden);
    settle();
    runFrames(10);
    EXPECT_EQ(line0(), kFirstLine);
    input(true);
    runFrames(1);
    input(false);
    EXPECT_FALSE(messageView().WindowHidden);
    // Gives the input that showed the window time to act a second time, so an advance leaking
    // through would be seen below.
    settle();
    EXPECT_EQ(line0(), kFirstLine) << "showing the window does not advance";
    EXPECT_EQ(runFlags().AwaitClick, 1);
    EXPECT_TRUE(messageView().TextComplete);
  }
};

TEST_F(HideAndShow, RightClickHidesAndALeftClickShowsTheWindowAgain) {
  check([](bool down) { testSetMouseButtons(down ? kMouseLeft : 0); });
}

TEST_F(HideAndShow, RightClickHidesAndEnterShowsTheWindowAgain) {
  check([](bool down) { testSetKey(kKeyEnter, down); });
}

TEST_F(HideAndShow, RightClickHidesAndTheWheelTowardsThePlayerShowsTheWindowAgain) {
  check([](bool down) {
    // A wheel notch has no release. Without the condition, the call with false would add a second
    // notch, which could advance the message.
    if (down) testAddWheel(-1);
  });
}

TEST_F(InputGate, CtrlSkipsOneLinePerFrameWithAShortFrameDelay) {
  startScript(kThreeMessages);
  settle();
  testSetKey(kKeyLCtrl, true);
  runFrames(1);
  EXPECT_TRUE(runFlags().SkipMode);
  EXPECT_TRUE(messageView().KeySkip);
  EXPECT_EQ(runFlags().FrameDelayMs, 5);
  // Read after the first skipping frame, so exactly three frames are counted. Even if that frame
  // skipped a line too, four advances from the first message end on the fifth.
  int before = scriptView().cursor.lineIndex;
  runFrames(3);
  EXPECT_EQ(scriptView().cursor.lineIndex, before + 3);
  testSetKey(kKeyLCtrl, false);
  runFrames(1);
  EXPECT_FALSE(runFlags().SkipMode);
  EXPECT_FALSE(messageView().KeySkip);
  EXPECT_EQ(runFlags().FrameDelayMs, 15) << "the speed setting's delay is back";
}

TEST_F(InputGate, AutoAdvancesTwoSecondsAfterTheTextCompletes) {
  startScript(kThreeMessages);
  settle();
  testSetKey(kKeyA, true);
  runFrames(2);  // the gate reads the key states of the frame before
  testSetKey(kKeyA, false);
  ASSERT_TRUE(runFlags().AutoMode);
  untilComplete();
  // The wait is measured from the game's own time stamp, so frames run after completion do not
  // shorten it.
  int32_t completeAt = messageView().TextCompleteTime;
  // 400 frames of 15 ms are 6000 ms, ample for the two-second wait.
  ASSERT_TRUE(runUntil([] { return line0() == "second"; }, 400));
  int32_t waited = sysNowMs() - completeAt;
  EXPECT_GT(waited, 2000);
  EXPECT_LT(waited, 2000 + 100) << "advanced within a few frames after 2000 ms";
}

TEST_F(InputGate, AutoWaitsWhileTheMouseRestsInTheTopLeftZone) {
  startScript(kThreeMessages);
  setAutoMode(true);
  testSetMouse(10, 10);
  // A reveal of about 900 ms plus the 2000 ms wait would be over well within this time, so only
  // the mouse position holds the message back.
  runFrames(300);  // 4.5 s
  EXPECT_EQ(line0(), kFirstLine);
  testSetMouse(640, 400);
  ASSERT_TRUE(runUntil([] { return line0() == "second"; }, 200));
}

TEST_F(InputGate, WheelTowardsThePlayerAdvancesAwayOpensTheBacklog) {
  startScript(kThreeMessages);
  untilComplete();
  settle();
  testAddWheel(-1);
  runFrames(2);
  EXPECT_EQ(line0(), "second");
  untilComplete();
  settle();
  // Text complete and input settled, as before the first notch, so only the direction differs.
  testAddWheel(1);
  runFrames(1);
  EXPECT_EQ(currentScene(), Scene::Backlog);
  EXPECT_TRUE(backlogView().InBacklog);
}

// E and A toggle once per press, however long the key is held (a tap lasts 60-120 ms, a slow
// one 300 ms; the latch of the first toggle is released after 100 ms while the key is still
// down).
TEST_F(InputGate, KeysEAndAToggleOncePerPressHoweverLongTheyAreHeld) {
  struct Case {
    int key;
    int heldMs;
  };
  // The times lie on both sides of the 100 ms after which the latch lets go, where a held key
  // could toggle again.
  const Case cases[] = {
      {kKeyE, 60}, {kKeyE, 100}, {kKeyE, 150}, {kKeyE, 210}, {kKeyE, 300}, {kKeyE, 1000},
      {kKeyA, 60}, {kKeyA, 100}, {kKeyA, 150}, {kKeyA, 210}, {kKeyA, 300}, {kKeyA, 1000},
  };
  startScript(kThreeMessages);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key == kKeyE ? "E" : "A") + " held " + std::to_string(c.heldMs) +
                 " ms");
    settle();
    auto state = [&] { return c.key == kKeyE ? messageView().OutlineText : runFlags().AutoMode; };
    // Taken afresh for each case, since one toggle leaves the flag flipped for the next case of
    // the same key.
    bool last = state();
    int toggles = 0;
    // Rounds up to whole frames: 100 ms at 15 ms a frame gives 114 / 15 = 7 frames.
    const int heldFrames = (c.heldMs + runFlags().FrameDelayMs - 1) / runFlags().FrameDelayMs;
    testSetKey(c.key, true);
    // The 20 frames after the release would catch a toggle that comes late or on letting go.
    for (int i = 0; i < heldFrames + 20; ++i) {
      if (i == heldFrames) testSetKey(c.key, false);
      runFrames(1);
      // Counts each change, because comparing only start and end would take three toggles for one.
      if (state() != last) ++toggles;
      last = state();
    }
    EXPECT_EQ(toggles, 1);
  }
}

TEST_F(InputGate, KeyETogglesOutlinedText) {
  startScript(kThreeMessages);
  settle();
  testSetKey(kKeyE, true);
  // Two frames, because the gate sees a key one frame late.
  runFrames(2);
  testSetKey(kKeyE, false);
  EXPECT_TRUE(messageView().OutlineText);
  settle();
  testSetKey(kKeyE, true);
  runFrames(2);
  testSetKey(kKeyE, false);
  EXPECT_FALSE(messageView().OutlineText);
}

}  // namespace
