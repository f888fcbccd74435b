// Rules of the input side that need no frame loop: the speed setting's frame delay, the
// screenshot numbering and the Shift + S key rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_internal.h"
#include "app/input_gate.h"
#include "app/lifecycle.h"
#include "core/display.h"
#include "core/input.h"
#include "core/run_flags.h"
#include "db/settings.h"
#include "menus/menus_state.h"
#include "menus/screenshot.h"
#include "platform/test_hooks.h"
#include "stage/sound.h"
#include "tests/support/test_kit.h"

namespace {

// Calls the rules directly and sets up by hand what a running frame would supply: a reset game,
// the test clock and the keys. After testSetKey the tests call testLatchInput and then
// fillFrameKeys, in that order, before the rule runs. Where a key is merely held, only the clock
// moves on and the rule is called again, so the time guard alone decides the result. The numbering
// test needs none of this, as it passes a list of file names and reads back a number.
TEST(ApplySpeed, SetsTheFrameDelayAndTheFadeStep) {
  struct Case {
    int speed;
    int before;
    int delay;
  };
  // Speeds 1 and 2 share the 5 ms delay, 3 gives 15 and 4 gives 30. Outside 1 to 4 the delay stays
  // as it was: 0 keeps 15 and 5 keeps 30. The fade step equals the delay in these cases too.
  const Case cases[] = {{1, 30, 5}, {2, 30, 5}, {3, 30, 15}, {4, 5, 30}, {0, 15, 15}, {5, 30, 30}};
  for (const Case& c : cases) {
    gameReset();
    holdBgmVolume(150);
    setFrameDelayMs(c.before);
    applySpeed(c.speed);
    EXPECT_EQ(runFlags().FrameDelayMs, c.delay) << "speed " << c.speed;
    EXPECT_FLOAT_EQ(bgmFadeStep(), static_cast<float>(c.delay)) << "speed " << c.speed;
  }
}

TEST(ScreenshotNumber, FirstFreeExactName) {
  struct Case {
    const char* label;
    std::vector<std::string> names;
    int expected;
  };
  std::vector<std::string> all;
  // The zero is part of the prefix, not padding: 1 gives SS_01.png, 10 gives SS_010.png and 100
  // gives SS_0100.png.
  for (int n = 1; n <= 100; ++n) all.push_back("SS_0" + std::to_string(n) + ".png");
  std::vector<std::string> allButSeventy = all;
  // The list starts at number 1, so index 69 is SS_070.png.
  allButSeventy.erase(allButSeventy.begin() + 69);
  // A result of 0 means that no number from 1 to 100 is free.
  const Case cases[] = {
      {"empty folder", {}, 1},
      {"a gap is filled first", {"SS_01.png", "SS_03.png"}, 2},
      {"after the gap", {"SS_01.png", "SS_02.png", "SS_03.png"}, 4},
      {"other spellings do not count", {"ss_01.png", "SS_1.png", "SS_01.PNG", "SS_001.png"}, 1},
      {"ten is SS_010",
       {"SS_01.png", "SS_02.png", "SS_03.png", "SS_04.png", "SS_05.png", "SS_06.png", "SS_07.png",
        "SS_08.png", "SS_09.png", "SS_010.png"},
       11},
      {"other files ignored", {"notes.txt", "SS_01.png.bak"}, 1},
      {"one free among a hundred", allButSeventy, 70},
      {"all taken", all, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(screenshotFreeNumber(c.names), c.expected) << c.label;
}

TEST(ScreenshotKeyRule, OnePressEvery350MsWhileHeld) {
  TempDir folder("lf_shot", true);  // where a screenshot taken after the present would go
  gameReset();
  testResetPlatform();
  testClockSet(10000);
  testSetKey(kKeyLShift, true);
  testSetKey(kKeyS, true);
  testLatchInput();
  fillFrameKeys();
  screenshotKeyRule();
  EXPECT_TRUE(menusView().ScreenshotPending);
  // Taking the shot clears the request, so what the checks below read was set by the key rule and
  // is not left over.
  screenshotAfterPresent();  // taken after the present
  ASSERT_FALSE(menusView().ScreenshotPending);
  testClockAdvance(300);
  screenshotKeyRule();
  EXPECT_FALSE(menusView().ScreenshotPending) << "within 350 ms";
  // 300 + 51 makes 351 ms since the first request, just past the limit.
  testClockAdvance(51);
  screenshotKeyRule();
  EXPECT_TRUE(menusView().ScreenshotPending);
  // S alone, or Shift alone, clears a pending request.
  testSetKey(kKeyLShift, false);
  testLatchInput();
  fillFrameKeys();
  // The request from the step before is still pending here, with S held but no Shift, so the rule
  // itself has to drop it.
  screenshotKeyRule();
  EXPECT_FALSE(menusView().ScreenshotPending);
  testSetKey(kKeyRShift, true);
  testLatchInput();
  fillFrameKeys();
  testClockAdvance(400);
  screenshotKeyRule();
  EXPECT_TRUE(menusView().ScreenshotPending) << "right Shift counts";
  // Shift and S are still down at this point; the reset keeps them out of the tests that follow.
  testResetPlatform();
}

TEST(DeveloperKeys, VolumeLevelsStepEvery300MsAndStopAtTheirLimits) {
#ifndef LANTERNFALL_DEV_BUILD
  GTEST_SKIP() << "the developer keys exist only in the developer build";
#else
  struct Case {
    int key;
    int before;       // level before the press
    int after;        // level after it
    bool guardMoved;  // LastVolumeKeyMs renewed
  };
  const Case cases[] = {
      {kKeyDown, 5, 4, true},  {kKeyUp, 5, 6, true},       {kKeyDown, 0, 0, false},
      {kKeyUp, 10, 10, false}, {kKeyLeft, 5, 4, true},     {kKeyRight, 5, 6, true},
      {kKeyLeft, 0, 0, false}, {kKeyRight, 10, 10, false},
  };
  for (const Case& c : cases) {
    gameReset();
    testResetPlatform();
    setWindowSize(kFullScreen1920x1080);  // full screen counts as active
    bool music = c.key == kKeyDown || c.key == kKeyUp;
    // A reference and not a copy, so the checks below read the level as it is after each key rule
    // call.
    const int32_t& level = music ? settingsRow().dgm_vol : settingsRow().se_vol;
    if (music) {
      settingsSetMusicLevel(c.before);
    } else {
      settingsSetEffectLevel(c.before);
    }
    testClockSet(10000);
    // 301 ms ago is just outside the guard, so the first call may step at once.
    inputState().LastVolumeKeyMs = 10000 - 301;
    testSetKey(c.key, true);
    testLatchInput();
    fillFrameKeys();
    keyboardShortcuts();
    EXPECT_EQ(level, c.after) << "key " << c.key << " from " << c.before;
    // At a limit nothing steps and the time stays at 9699; a real step renews it to 10000.
    EXPECT_EQ(inputState().LastVolumeKeyMs, c.guardMoved ? 10000 : 10000 - 301) << "key " << c.key;
    if (c.guardMoved) {
      // Held on: the next step only after more than 300 ms.
      testClockAdvance(300);
      // Exactly 300 ms after the step is still too early; the further 1 ms below lets the next one
      // through.
      keyboardShortcuts();
      EXPECT_EQ(level, c.after) << "key " << c.key << " within 300 ms";
      testClockAdvance(1);
      keyboardShortcuts();
      // A second step of the same size and direction: 5, 4, 3 or 5, 6, 7. The cases that move
      // start at 5, so neither limit gets in the way.
      EXPECT_EQ(level, c.after + (c.after - c.before)) << "key " << c.key << " after 300 ms";
    }
  }
  testResetPlatform();
#endif
}

}  // namespace
