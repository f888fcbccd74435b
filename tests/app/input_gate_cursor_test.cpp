// The game-drawn cursor's upkeep: it hides after 5001 ms without movement when mouse_auto is on,
// shows again on any movement, and above the client area the system cursor takes over.
#include <gtest/gtest.h>

#include <string>

#include "app/app_internal.h"
#include "app/input_gate.h"
#include "db/settings.h"
#include "tests/support/script_scene.h"

namespace {

class Cursor : public ScriptScene {
 protected:
  // One upkeep with the mouse at (x, y), ms after the previous one; returns what it printed.
  std::string upkeep(int x, int y, int ms) {
    testSetMouse(x, y);
    testClockAdvance(ms);
    std::string text;
    {
      StdoutCapture out;
      sysProcessMessages();  // latches the mouse position
      cursorUpkeep();
      text = out.text();
    }
    return text;
  }
};

TEST_F(Cursor, HidesAfter5001MsStillAndShowsAgainOnMovement) {
  startScript("@@message,text$emp$emp\n");
  settingsSetMouseAuto(true);
  settingsSetMouseDesign(false);
  struct Step {
    int x, y, ms;      // mouse position and time since the previous step
    bool shown;        // GameCursorShown afterwards
    const char* line;  // diagnostic line printed, "" for none
  };
  const Step steps[] = {
      {100, 100, 10, true, u8"マウスを表示し直したよ\n"},  // the first sample counts as a move
      {100, 100, 5000, true, ""},                          // 5000 ms still
      {100, 100, 1, false, u8"マウスを消したよ\n"},        // 5001 ms still: hidden
      {100, 100, 3000, false, ""},                         // stays hidden, nothing printed again
      {101, 100, 10, true, u8"マウスを表示し直したよ\n"},  // moved: shown again
      {101, 100, 4000, true, ""},
      {102, 100, 4000, true, ""},  // movement restarts the idle time
      {102, 100, 4000, true, ""},
  };
  for (const Step& s : steps) {
    std::string printed = upkeep(s.x, s.y, s.ms);
    EXPECT_EQ(inputState().GameCursorShown, s.shown) << s.x << "," << s.y << " +" << s.ms;
    EXPECT_EQ(printed, s.line) << s.x << "," << s.y << " +" << s.ms;
  }
}

TEST_F(Cursor, StaysShownWithoutMouseAuto) {
  startScript("@@message,text$emp$emp\n");
  settingsSetMouseAuto(false);
  upkeep(100, 100, 10);
  upkeep(100, 100, 60000);
  EXPECT_TRUE(inputState().GameCursorShown);
}

TEST_F(Cursor, AboveTheClientAreaTheSystemCursorShows) {
  startScript("@@message,text$emp$emp\n");
  settingsSetMouseDesign(true);
  settingsSetMouseAuto(false);
  upkeep(100, 100, 10);
  EXPECT_FALSE(inputState().SystemCursorShown);
  upkeep(100, -5, 10);
  EXPECT_TRUE(inputState().SystemCursorShown);
  upkeep(100, 0, 10);
  EXPECT_FALSE(inputState().SystemCursorShown);
  EXPECT_TRUE(inputState().GameCursorShown);
}

}  // namespace
