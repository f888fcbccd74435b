// Fixture for scene tests on the running frame loop: the game booted headless, small scripts of
// the test's own written into the game folder copy, the script scene running one of them, and
// helpers that wait for the input latch, click and convert layout units to back-buffer pixels.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "core/display.h"
#include "core/input.h"
#include "core/run_flags.h"
#include "core/scene.h"
#include "db/settings.h"
#include "script/loader.h"
#include "stage/message_state.h"
#include "tests/support/game_test.h"

// The sources map beside the game folder, as the game-folder build writes it; removed when the
// test ends (it lies outside the folder copy).
class SourcesMap {
 public:
  explicit SourcesMap(const std::string& gameDir, const std::string& text)
      : path_(gameDir + ".sources") {
    EXPECT_TRUE(writeFile(path_, text));
  }
  ~SourcesMap() { std::remove(path_.c_str()); }

 private:
  std::string path_;
};

class ScriptScene : public GameTest {
 protected:
  // Writes a script (Shift-JIS text) as ./script/NAME.rvk5.
  void addScript(const std::string& name, const std::string& text) {
    ASSERT_TRUE(writeScript("./script/" + name + ".rvk5", text));
  }

  // Boots the game and starts the script text (Shift-JIS lines) in the script scene at the given
  // speed (3: typewriter; 1: the whole message at once) with 15 ms frames, every input released,
  // the window active and the mouse at back-buffer pixel (640, 400).
  // afterBoot runs once the game has started, before the script is loaded.
  void startScript(const std::string& text, int speed = 3,
                   const std::function<void()>& afterBoot = {}) {
    bootGame(kAnswerNo);
    if (afterBoot) afterBoot();
    addScript("scene_test", text);
    ASSERT_EQ(loadScript("./script/scene_test.rvk5"), 0);
    settingsSetSpeed(speed);
    setFrameDelayMs(15);
    settingsSetSkip(false);
    changeScene(Scene::Script);
    testReleaseAllInput();
    testSetWindowActive(true);
    testSetMouse(640, 400);
  }

  // Layout position to back-buffer pixels, at the scale the game booted with.
  static int px(int x) { return static_cast<int>(x * display().ScaleX); }
  static int py(int y) { return static_cast<int>(y * display().ScaleY); }
  static void mouseAt(int layoutX, int layoutY) { testSetMouse(px(layoutX), py(layoutY)); }

  // Runs until the latch is free and an advance would be accepted (more than 200 ms since the
  // last accepted input), with every button up.
  void settle() {
    testSetMouseButtons(0);
    testSetKey(kKeyEnter, false);
    ASSERT_TRUE(runUntil(
        [&] { return !latchState().InputLock && sysNowMs() - latchState().InputLockTime > 230; },
        200));
  }

  // Runs until the current message is shown whole.
  void untilComplete() {
    ASSERT_TRUE(runUntil([] { return messageView().TextComplete; }, 400));
  }

  // One frame with the left button down, then the button up (the next frame run sees the
  // release).
  void clickFrame() {
    testSetMouseButtons(kMouseLeft);
    runFrames(1);
    testSetMouseButtons(0);
  }
  // One frame with the left button down, then one frame with it up.
  void clickFrameAndRelease() {
    clickFrame();
    runFrames(1);
  }

  static std::string line0() { return messageView().MessageLines[0]; }
};
