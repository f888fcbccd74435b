// The game pad's focus over a screen's buttons: which button a move reaches, the pointer put on
// its middle, and when the focus stops showing.
#include "stage/focus.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/display.h"
#include "platform/platform.h"
#include "platform/test_hooks.h"

namespace {

// Two columns of two, and a wide button under both (as an exit under a page).
const FocusRects kButtons = {
    {100, 100, 300, 150},  // 0 top left
    {500, 100, 700, 150},  // 1 top right
    {100, 300, 300, 350},  // 2 bottom left
    {500, 300, 700, 350},  // 3 bottom right
    {340, 500, 440, 540},  // 4 below, between the columns, nearer the left one
};

class Focus : public ::testing::Test {
 protected:
  void SetUp() override {
    testResetPlatform();
    ASSERT_EQ(sysInit(), 0);
    focusReset();
    testSetMouse(0, 0);
    testLatchInput();
  }
  void TearDown() override {
    focusReset();
    testResetPlatform();
  }
  // One step with a direction key down (0: none).
  int step(int key, const FocusRects& buttons = kButtons) {
    uint8_t keys[256] = {};
    if (key != 0) keys[key] = 1;
    return focusStep(buttons, keys);
  }
};

TEST_F(Focus, MovesReachTheNearestButtonThatWay) {
  const struct {
    int key;
    int index;  // the button focused after the move
  } moves[] = {
      {kKeyPadRight, 0},  // from the pointer at (0, 0): the nearest that way
      {kKeyPadRight, 1}, {kKeyPadDown, 3}, {kKeyPadDown, 4}, {kKeyPadDown, 4},  // nothing below
      {kKeyPadUp, 2},    // both ahead alike: the one nearer across
      {kKeyPadLeft, 2},  // nothing left of it
      {kKeyPadUp, 0},
  };
  for (const auto& m : moves) {
    EXPECT_EQ(step(m.key), m.index) << m.key;
    int x = 0, y = 0;
    inMousePos(&x, &y);
    const FocusRect& r = kButtons[m.index];
    EXPECT_EQ(x, (r.x1 + r.x2) / 2);
    EXPECT_EQ(y, (r.y1 + r.y2) / 2);
  }
}

TEST_F(Focus, ItShowsWhileThePointerStaysWhereItPutIt) {
  EXPECT_EQ(step(0), -1) << "no focus before a move";
  ASSERT_EQ(step(kKeyPadDown), 0);
  EXPECT_EQ(step(0), 0);
  EXPECT_TRUE(focusShown());

  testSetMouse(600, 125);  // the mouse moved
  testLatchInput();
  EXPECT_EQ(step(0), -1);
  EXPECT_FALSE(focusShown());
  EXPECT_EQ(step(kKeyPadDown), 3) << "a move from the pointer, which rests on button 1";

  // Another screen's buttons, the pointer where it was: the focus does not show on them.
  const FocusRects other = {
      {0, 0, 50, 50}, {60, 0, 110, 50}, {120, 0, 170, 50}, {800, 800, 900, 900}};
  EXPECT_EQ(step(0, other), -1);
}

// A button whose edge is the screen's (the music room's exit at the bottom): its frame is drawn
// whole inside the screen, over the button's own edge.
TEST_F(Focus, AButtonAtTheScreensEdgeHasItsFrameSeenWhole) {
  const int w = display().ScreenWidth, h = display().ScreenHeight;
  const FocusRects atTheEdge = {{w / 2 - 100, h - 40, w / 2 + 100, h - 1}};
  ASSERT_EQ(step(kKeyPadDown, atTheEdge), 0);
  gfxClearScreen();
  focusDraw();
  testForceFullRedraw();
  gfxPresent();
  std::vector<uint32_t> pixels;
  int fw = 0, fh = 0;
  ASSERT_TRUE(testReadFrame(pixels, fw, fh));
  ASSERT_EQ(fw, w);
  ASSERT_EQ(fh, h);
  // The frame's light colour on the bottom rows, below the button's middle.
  auto lightInRow = [&](int y) {
    const uint32_t c = pixels[static_cast<size_t>(y) * w + w / 2];
    return ((c >> 16) & 0xff) > 200 && ((c >> 8) & 0xff) > 180;
  };
  bool seen = false;
  for (int y = h - 10; y < h; ++y) seen = seen || lightInRow(y);
  EXPECT_TRUE(seen) << "the frame's lower line is off the screen";
}

}  // namespace
