// Game pads through SDL's virtual pads: plugging in and out, the buttons as mouse buttons and
// keys, the directions as focus moves that repeat while held, beside the scripted input.
#include <vector>

#include "tests/platform/gfx_test_support.h"

namespace {

class PadTest : public GfxTest {
 protected:
  // Plugs a pad in and pumps once, so the platform has opened it.
  int plug() {
    const int pad = testPadAttach();
    EXPECT_GT(pad, 0);
    EXPECT_EQ(sysProcessMessages(), 0);
    return pad;
  }
  // Pumps frames of frameMs on the test clock for durationMs, from the clock's present time;
  // the clock times (from the start) of the frames in which the key read as down.
  std::vector<int> framesDown(int code, int durationMs, int frameMs = 10) {
    std::vector<int> down;
    for (int t = 0; t <= durationMs; t += frameMs) {
      sysProcessMessages();
      if (inKeyDown(code)) down.push_back(t);
      testClockAdvance(frameMs);
    }
    return down;
  }
};

TEST_F(PadTest, PluggedPadIsOpenedAndUnpluggedClosed) {
  EXPECT_EQ(inPadCount(), 0);
  const int first = plug();
  EXPECT_EQ(inPadCount(), 1);
  const int second = plug();
  EXPECT_EQ(inPadCount(), 2);
  testPadDetach(first);
  sysProcessMessages();
  EXPECT_EQ(inPadCount(), 1);
  testPadDetach(second);
  sysProcessMessages();
  EXPECT_EQ(inPadCount(), 0);
}

// What each control reads as while held, and that all of it is up once released.
TEST_F(PadTest, ControlsReadAsMouseButtonsAndKeys) {
  const struct {
    int control;
    int mouse;  // MouseButton bits
    int key;    // game key code
  } cases[] = {
      {kTestPadA, kMouseLeft, kKeyPadA},
      {kTestPadB, kMouseRight, kKeyPadB},
      {kTestPadX, 0, kKeyPadX},
      {kTestPadY, 0, kKeyPadY},
      {kTestPadBack, 0, kKeyPadBack},
      {kTestPadStart, 0, kKeyPadStart},
      {kTestPadRightShoulder, 0, kKeyLCtrl},
  };
  const int pad = plug();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    testPadSetButton(pad, c.control, true);
    sysProcessMessages();
    sysProcessMessages();  // held: still down in the next frame
    EXPECT_EQ(inMouseButtons(), c.mouse);
    uint8_t keys[256];
    inAllKeys(keys);
    for (int code = 0; code < 256; ++code) EXPECT_EQ(keys[code], code == c.key ? 1 : 0) << code;
    testPadSetButton(pad, c.control, false);
    sysProcessMessages();
    EXPECT_EQ(inMouseButtons(), 0);
    EXPECT_EQ(inKeyDown(c.key), 0);
  }
}

// A pad unplugged while A is held lets go of the button; a pad plugged in again plays at once.
TEST_F(PadTest, HotPlugReleasesAndRestoresThePad) {
  int pad = plug();
  testPadSetButton(pad, kTestPadA, true);
  sysProcessMessages();
  EXPECT_EQ(inMouseButtons(), kMouseLeft);
  testPadDetach(pad);
  sysProcessMessages();
  EXPECT_EQ(inMouseButtons(), 0);
  EXPECT_EQ(inKeyDown(kKeyPadA), 0);
  pad = plug();
  EXPECT_EQ(inPadCount(), 1);
  testPadSetButton(pad, kTestPadA, true);
  sysProcessMessages();
  EXPECT_EQ(inMouseButtons(), kMouseLeft);
}

TEST_F(PadTest, PadAndScriptedInputReadTogether) {
  const int pad = plug();
  testSetMouseButtons(kMouseRight);
  testSetKey(kKeyEnter, true);
  testPadSetButton(pad, kTestPadA, true);
  sysProcessMessages();
  EXPECT_EQ(inMouseButtons(), kMouseLeft | kMouseRight);
  EXPECT_EQ(inKeyDown(kKeyEnter), 1);
  EXPECT_EQ(inKeyDown(kKeyPadA), 1);
  testPadSetButton(pad, kTestPadA, false);
  sysProcessMessages();
  EXPECT_EQ(inMouseButtons(), kMouseRight);
}

// A direction held moves at once, then after the repeat delay once every repeat period, each
// move one frame down between frames up.
TEST_F(PadTest, DirectionMovesOnceThenRepeatsWhileHeld) {
  const int pad = plug();
  testPadSetButton(pad, kTestPadDown, true);
  const std::vector<int> moves = framesDown(kKeyPadDown, 900);
  const std::vector<int> expected = {0, kPadRepeatDelayMs, kPadRepeatDelayMs + kPadRepeatMs,
                                     kPadRepeatDelayMs + 2 * kPadRepeatMs,
                                     kPadRepeatDelayMs + 3 * kPadRepeatMs};
  EXPECT_EQ(moves, expected);
  testPadSetButton(pad, kTestPadDown, false);
  EXPECT_TRUE(framesDown(kKeyPadDown, 900).empty());
}

// Frames slower than the repeat period still show each move as a press: a frame up between.
TEST_F(PadTest, SlowFramesKeepAFrameUpBetweenMoves) {
  const int pad = plug();
  testPadSetButton(pad, kTestPadRight, true);
  const std::vector<int> moves = framesDown(kKeyPadRight, 1000, 200);
  const std::vector<int> expected = {0, 400, 800};
  EXPECT_EQ(moves, expected);
}

// The left stick moves as the d-pad does past half its travel, keeps its direction down to three
// eighths, and gives way to the d-pad.
TEST_F(PadTest, StickMovesTheFocusWithAMargin) {
  const int pad = plug();
  const struct {
    const char* what;
    int x, y;
    int dpad;  // a d-pad control held too, -1 none
    int code;  // the direction that moves in this step, 0 none
  } steps[] = {
      {"pushed down", 0, 30000, -1, kKeyPadDown},
      {"eased to 14000: still held, no new move", 0, 14000, -1, 0},
      {"let go below 12288", 0, 10000, -1, 0},
      {"14000 from rest: not pushed", 0, 14000, -1, 0},
      {"pushed left", -30000, 2000, -1, kKeyPadLeft},
      {"pushed up", 1000, -32768, -1, kKeyPadUp},
      {"d-pad right beside the stick", 1000, -32768, kTestPadRight, kKeyPadRight},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    testPadSetStick(pad, s.x, s.y);
    if (s.dpad >= 0) testPadSetButton(pad, s.dpad, true);
    testClockAdvance(10);
    sysProcessMessages();
    for (int code : {kKeyPadUp, kKeyPadDown, kKeyPadLeft, kKeyPadRight})
      EXPECT_EQ(inKeyDown(code), code == s.code ? 1 : 0) << code;
    testClockAdvance(10);
    sysProcessMessages();  // the frame up after a move
  }
}

}  // namespace
