// Fixture for scene tests on the running frame loop: the game booted headless, small scripts of
// the test's own written into the game folder copy, the script scene running one of them, and
// helpers that wait for the input latch, click and convert layout units to back-buffer pixels.
#pragma once

#include <cstdio>
#include <string>

#include "script/loader.h"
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
  void startScript(const std::string& text, int speed = 3) {
    bootGame(kAnswerNo);
    GameState& g = game();
    addScript("scene_test", text);
    ASSERT_EQ(loadScript("./script/scene_test.rvk5", g.script.cursor), 0);
    g.settings.speed = speed;
    g.shared.FrameDelayMs = 15;
    g.settings.skip = false;
    g.shared.SceneId = Scene::Script;
    testReleaseAllInput();
    testSetWindowActive(true);
    testSetMouse(640, 400);
  }

  // Layout position to back-buffer pixels, at the scale the game booted with.
  static int px(int x) { return static_cast<int>(x * game().shared.ScaleX); }
  static int py(int y) { return static_cast<int>(y * game().shared.ScaleY); }
  static void mouseAt(int layoutX, int layoutY) { testSetMouse(px(layoutX), py(layoutY)); }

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

  static std::string line0() { return game().msg.MessageLines[0]; }
};
