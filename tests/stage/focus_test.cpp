// The game pad's focus over a screen's buttons: which button a move reaches, the pointer put on
// its middle, and when the focus stops showing.
#include "stage/focus.h"

#include <gtest/gtest.h>

#include <vector>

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

}  // namespace
