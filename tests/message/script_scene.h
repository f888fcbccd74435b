// Fixture for scene tests of the message window, the input gate and the backlog: the game booted
// headless, a small script of the test's own loaded, the script scene running with the mouse in
// the middle of the screen and a typewriter speed.
#pragma once

#include <string>

#include "script/loader.h"
#include "tests/support/game_test.h"

class ScriptScene : public GameTest {
 protected:
  // Boots the game and starts the script text (Shift-JIS lines) in scene 1, speed 3
  // (typewriter, 15 ms frames).
  void startScript(const std::string& text) {
    bootGame(kAnswerNo);
    GameState& g = game();
    ASSERT_TRUE(writeScript("./script/scene_test.rvk5", text));
    ASSERT_EQ(loadScript("./script/scene_test.rvk5", g.script.cursor), 0);
    g.settings.speed = 3;
    g.shared.FrameDelayMs = 15;
    g.settings.skip = false;
    g.shared.SceneId = 1;
    testReleaseAllInput();
    testSetWindowActive(true);
    testSetMouse(640, 400);
  }

  // Runs until the latch is free and an advance would be accepted (more than 200 ms since the
  // last accepted input), with every button up.
  void settle() {
    GameState& g = game();
    testSetMouseButtons(0);
    testSetKey(kKeyEnter, false);
    ASSERT_TRUE(runUntil(
        [&] { return !g.shared.InputLock && sysNowMs() - g.shared.InputLockTime > 230; }, 200));
  }

  // Runs until the current message is shown whole.
  void untilComplete() {
    ASSERT_TRUE(runUntil([] { return game().msg.TextComplete; }, 400));
  }

  // One frame with the left button down, then the button up.
  void clickFrame() {
    testSetMouseButtons(kMouseLeft);
    runFrames(1);
    testSetMouseButtons(0);
  }

  static std::string line0() { return game().msg.MessageLines[0]; }
};
