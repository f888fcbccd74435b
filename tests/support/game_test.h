// Fixture for tests that run the game: a private copy of the game folder as the working
// directory, a fresh game (every record at its start, gameReset) and a fresh platform for every
// test.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "core/scene.h"
#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "tests/support/test_kit.h"

// Scenes print as their stored number in test messages.
inline std::ostream& operator<<(std::ostream& os, Scene scene) {
  return os << static_cast<int>(scene);
}

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override;     // copies LANTERNFALL_GAME_DIR to a temp folder and enters it
  void TearDown() override;  // ends the platform, leaves and removes the temp folder

  // Start-up as the program does it, up to the frame loop, with the window question answered
  // (kAnswerNo: a window of the stored size). Fails the test when start-up does not reach the loop.
  void bootGame(int answer = kAnswerNo);
  // Runs n frames of the real frame loop (modal scenes included: every platform pump counts as a
  // frame). perFrame(i) runs at the start of frame i (0-based within this call), before input is
  // latched: set input there with the test hooks. Returns false when the game ended by itself.
  bool runFrames(int n, const std::function<void(int frame)>& perFrame = {});
  // Runs frames until done() is true or maxFrames pass. Returns true when done() became true.
  bool runUntil(const std::function<bool()>& done, int maxFrames = 600,
                const std::function<void(int frame)>& perFrame = {});
  // A left click: button down for the next frame, up the frame after (the latch needs a release).
  // Use inside perFrame callbacks via clickAt / releaseAt or with runFrames(1) steps.
  void click(int x, int y, int holdFrames = 1);

  std::string dir;  // the game folder copy (native path), also the working directory

 private:
  std::unique_ptr<TempDir> folder_;
};
// Scrambles a plain Shift-JIS script text with the game folder's key pair (from "vector") and
// writes it to path, so a test can load its own small script.
bool writeScript(const std::string& path, const std::string& sjisText);
