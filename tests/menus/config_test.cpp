// The configuration screen played frame by frame on the headless platform: every control with its
// setting and image, the level rows and mute, the font list, the live window switch, and every way
// out with what it stores (read back by a second start of the game).
#include "menus/config.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/lifecycle.h"
#include "core/display.h"
#include "core/input.h"
#include "core/run_flags.h"
#include "core/scene.h"
#include "core/widgets.h"
#include "db/database.h"
#include "db/settings.h"
#include "menus/menus_internal.h"
#include "menus/settings.h"
#include "platform/test_hooks_gfx.h"
#include "stage/message_window.h"
#include "stage/notice.h"
#include "stage/sound.h"
#include "tests/support/game_test.h"
#include "tests/support/menu_scene.h"

using namespace menutest;

namespace {

// The shipped settings row: levels 5 / 5 / 10, window 1280 x 720, opacity 8, the game's cursor,
// no auto hide, speed 3, skip off, Noto Sans CJK JP.
constexpr int kShippedSpeed = 3;

struct Point {
  int x, y;  // layout units
};

// Middle of a control's rectangle (layout units).
constexpr Point kSize1280 = {234, 218}, kSize960 = {504, 218}, kSizeFull = {773, 218};
constexpr Point kDesignOff = {504, 383};
constexpr Point kAutoOn = {234, 545};
constexpr Point kMuteBgm = {1002, 314};
constexpr Point kTabText = {1082, 989};
constexpr Point kReturnToTitle = {1327, 989}, kGameEnd = {1572, 989};
constexpr Point kExit = {959, 1061};
constexpr Point kSkipOn = {234, 268};
constexpr Point kSpeed1 = {200, 461}, kSpeed4 = {807, 461};
constexpr Point kFontField = {380, 843};
constexpr Point kVoiceOn = {1441, 863};
constexpr Point kNowhere = {1700, 150};
// Middle of mark k of a level row (first mark x, y of the row).
Point mark(int firstX, int y, int k) { return {firstX + 78 * (k - 1) + 36, y}; }
Point bgmMark(int k) { return mark(1029, 313, k); }
Point seMark(int k) { return mark(1029, 475, k); }
Point mainMark(int k) { return mark(1029, 637, k); }
Point opacityMark(int k) { return mark(117, 638, k); }
// Middle of row r of the open font list (left of the slider).
Point fontRow(int r) { return {300, 843 + 72 * r}; }

int pxOf(Point p) { return px(p.x); }
int pyOf(Point p) { return py(p.y); }

// The pixel rectangle a control is drawn in at the current scale.
struct Rect {
  int x1, y1, x2, y2;
};
Rect rectOf(int x1, int y1, int x2, int y2) { return {px(x1), py(y1), px(x2), py(y2)}; }
int drawnAt(ImageHandle image, const Rect& r) {
  return menutest::drawnAt(image, r.x1, r.y1, r.x2, r.y2);
}

const ButtonImages& images(ConfigImageSet set) { return configState().Images[set]; }

// Lit marks drawn in the last presented frame in a level row (y of the row's top).
int litMarks(int rowTop) {
  int n = 0;
  for (const TestDrawCommand& c : testLastDrawList()) {
    if (c.handle == configState().MarkOn && c.y1 == py(rowTop)) ++n;
  }
  return n;
}

// A frame-by-frame script for the screen: each step runs at the start of one frame, before its
// input is latched. A press is three frames: point, button down, button up (the up frame
// releases the latch).
class ConfigScript {
 public:
  ConfigScript& point(Point p) {
    steps_.push_back([p] { testSetMouse(pxOf(p), pyOf(p)); });
    return *this;
  }
  ConfigScript& press(Point p) {
    point(p);
    steps_.push_back([] { testSetMouseButtons(kMouseLeft); });
    steps_.push_back([] { testSetMouseButtons(0); });
    return *this;
  }
  ConfigScript& rightClick() {
    steps_.push_back([] { testSetMouseButtons(kMouseRight); });
    steps_.push_back([] { testSetMouseButtons(0); });
    return *this;
  }
  ConfigScript& escape() {
    steps_.push_back([] { testSetKey(kKeyEscape, true); });
    steps_.push_back([] { testSetKey(kKeyEscape, false); });
    return *this;
  }
  // Alt+Enter, as the window takes it (the platform toggles full screen).
  ConfigScript& altEnter() {
    steps_.push_back([] {
      testPushKeyWithAlt(40, true);
      testPushKeyWithAlt(40, false);
    });
    return *this;
  }
  ConfigScript& wait(int frames) {
    for (int i = 0; i < frames; ++i) steps_.push_back([] {});
    return *this;
  }
  // Runs at the start of the next frame: the last presented frame is the one after the step
  // before.
  ConfigScript& then(std::function<void()> f) {
    steps_.push_back(std::move(f));
    return *this;
  }
  // Runs the screen (the first frame releases the latch of the entry); returns its result.
  Scene run() {
    const auto steps = steps_;
    return runScene(configScene, [steps](int f) {
      const int i = f - 1;
      if (i >= 0 && i < static_cast<int>(steps.size())) steps[i]();
    });
  }

 private:
  std::vector<std::function<void()>> steps_;
};

class ConfigScene : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    testSetPrimaryScreen(1920, 1080);
    testSetVirtualScreen(1920, 1080);
    bootGame(kAnswerNo);
    testSetWindowActive(true);
    openFrom(Scene::Script);
  }
  // As the toolbar's Config button (scene 1) or the title's options button (scene 0) opens it.
  void openFrom(Scene scene) { openScene(Scene::Config, scene); }
  // Ends this run of the game and starts it again in the same folder.
  void secondStart() {
    testResetPlatform();
    gameReset();
    testSetPrimaryScreen(1920, 1080);
    testSetVirtualScreen(1920, 1080);
    bootGame(kAnswerNo);
  }
};

// --- Each control: its setting and its image ----------------------------------------------------

struct ControlCase {
  const char* name;
  bool textPage;
  int x1, y1, x2, y2;  // the control's rectangle (layout units); pressed in its middle
  int images;          // its ConfigImageSet, -1 for a level mark (no hover look)
  std::function<void()> check;
};

class ConfigControls : public ConfigScene, public ::testing::WithParamInterface<ControlCase> {};

// Hovering shows the over image; a press changes the setting, and the control then shows its
// on image (the muted image for a mute button).
TEST_P(ConfigControls, APressChangesTheSettingAndTheImage) {
  const ControlCase& c = GetParam();
  const bool hasImages = c.images >= 0;
  auto drawnWith = [&](ImageHandle image) {
    return drawnAt(image, rectOf(c.x1, c.y1, c.x2, c.y2));  // at the scale in force now
  };
  int overDrawn = -1, onDrawn = -1;
  ConfigScript script;
  if (c.textPage) script.press(kTabText);
  script.point({(c.x1 + c.x2) / 2, (c.y1 + c.y2) / 2})
      .then([&] {
        if (hasImages) overDrawn = drawnWith(images(ConfigImageSet(c.images)).over);
        testSetMouseButtons(kMouseLeft);
      })
      .then([] { testSetMouseButtons(0); })
      .then([&] {
        if (hasImages) onDrawn = drawnWith(images(ConfigImageSet(c.images)).on);
        c.check();
        testRequestClose();
      })
      .run();
  if (hasImages) {
    EXPECT_EQ(overDrawn, 1) << "the hovered control does not show its over image";
    EXPECT_EQ(onDrawn, 1) << "the control does not show its on image after the press";
  }
}

// Rectangle of level mark k of a row whose first mark starts at firstX.
#define MARK_RECT(firstX, y1, y2, k) firstX + 78 * (k - 1), y1, firstX + 78 * (k - 1) + 72, y2

const ControlCase kControlCases[] = {
    {"Window960", false, 383, 182, 625, 254, kCfgImgSize2,
     [] {
       EXPECT_EQ(display().window_size, 2);
       EXPECT_EQ(display().ScreenWidth, 960);
       EXPECT_EQ(display().ScreenHeight, 540);
       EXPECT_DOUBLE_EQ(display().ScaleX, 0.5);
       int w = 0, h = 0;
       bool full = true;
       testScreenMode(&w, &h, &full);
       EXPECT_EQ(w, 960);
       EXPECT_FALSE(full);
     }},
    {"FullScreen", false, 652, 182, 894, 254, kCfgImgSize3,
     [] {
       EXPECT_EQ(display().window_size, 3);
       EXPECT_TRUE(display().FullScreen);
       EXPECT_EQ(display().ScreenWidth, 1920);
       EXPECT_EQ(winIsFullScreen(), 1);
     }},
    {"GameCursorOff", false, 383, 347, 625, 419, kCfgImgPairOff,
     [] { EXPECT_FALSE(settingsRow().mouse_design); }},
    {"AutoHideOn", false, 113, 509, 355, 581, kCfgImgPairOn,
     [] { EXPECT_TRUE(settingsRow().mouse_auto); }},
    {"MuteMusic", false, 986, 298, 1018, 330, kCfgImgMute,
     [] {
       EXPECT_EQ(settingsRow().dgm_vol, 0);
       EXPECT_EQ(bgmVolume(), 0);
       EXPECT_EQ(configState().RememberedBgm, 5);
       EXPECT_EQ(litMarks(298), 0);
     }},
    {"MuteEffects", false, 986, 460, 1018, 492, kCfgImgMute,
     [] {
       EXPECT_EQ(settingsRow().se_vol, 0);
       EXPECT_EQ(seVolume(), 0);
     }},
    {"MuteMain", false, 986, 622, 1018, 654, kCfgImgMute,
     [] { EXPECT_EQ(settingsRow().main_vol, 0); }},
    {"MusicMark7", false, MARK_RECT(1029, 298, 328, 7), -1,
     [] {
       EXPECT_EQ(settingsRow().dgm_vol, 7);
       EXPECT_EQ(bgmVolume(), 178);
       EXPECT_EQ(litMarks(298), 7);
     }},
    {"EffectsMark2", false, MARK_RECT(1029, 460, 490, 2), -1,
     [] {
       EXPECT_EQ(settingsRow().se_vol, 2);
       EXPECT_EQ(seVolume(), 51);
       EXPECT_EQ(litMarks(460), 2);
     }},
    {"MainMark4", false, MARK_RECT(1029, 622, 652, 4), -1,
     [] {
       EXPECT_EQ(settingsRow().main_vol, 4);
       EXPECT_EQ(litMarks(622), 4);
     }},
    {"ResetToDefaults", false, 1290, 829, 1532, 901, kCfgImgReset,
     [] {
       EXPECT_EQ(settingsRow().window_pct, 10);
       EXPECT_EQ(messageWindowAlpha(), 255);
       EXPECT_EQ(settingsRow().speed, 3);
       EXPECT_EQ(runFlags().FrameDelayMs, 15);
       EXPECT_EQ(settingsRow().dgm_vol, 5);
       EXPECT_EQ(display().window_size, 1) << "the reset keeps the window size";
     }},
    {"TextTab", false, 975, 952, 1190, 1027, kCfgImgTabText,
     [] { EXPECT_EQ(configState().Page, kConfigPageText); }},
    {"GeneralTab", true, 730, 952, 945, 1027, kCfgImgTabGeneral,
     [] { EXPECT_EQ(configState().Page, kConfigPageGeneral); }},
    {"SkipReadOnlyOn", true, 113, 232, 355, 304, kCfgImgPairOn,
     [] { EXPECT_TRUE(settingsRow().skip); }},
    {"Speed1", true, 113, 425, 288, 497, kCfgImgSpeed1,
     [] {
       EXPECT_EQ(settingsRow().speed, 1);
       EXPECT_EQ(runFlags().FrameDelayMs, 5);
       EXPECT_FLOAT_EQ(bgmFadeStep(), 127 / 30.0f);
     }},
    {"Speed2", true, 314, 425, 489, 497, kCfgImgSpeed2,
     [] {
       EXPECT_EQ(settingsRow().speed, 2);
       EXPECT_EQ(runFlags().FrameDelayMs, 5);
     }},
    {"Speed4", true, 720, 425, 895, 497, kCfgImgSpeed4,
     [] {
       EXPECT_EQ(settingsRow().speed, 4);
       EXPECT_EQ(runFlags().FrameDelayMs, 30);
       EXPECT_FLOAT_EQ(bgmFadeStep(), 127 / 5.0f);
     }},
    {"OpacityMark3", true, MARK_RECT(117, 623, 653, 3), -1,
     [] {
       EXPECT_EQ(settingsRow().window_pct, 3);
       EXPECT_EQ(messageWindowAlpha(), 76);
       EXPECT_EQ(litMarks(623), 3);
     }},
    {"FontField", true, 113, 807, 647, 879, kCfgImgFontField,
     [] { EXPECT_TRUE(configState().FontListOpen); }},
    {"VoiceOn", true, 1320, 827, 1562, 899, kCfgImgPairOn,
     [] { EXPECT_TRUE(settingsRow().voice); }},
};
#undef MARK_RECT
INSTANTIATE_TEST_SUITE_P(Controls, ConfigControls, ::testing::ValuesIn(kControlCases),
                         [](const ::testing::TestParamInfo<ControlCase>& i) {
                           return std::string(i.param.name);
                         });

// --- Level rows -----------------------------------------------------------------------------

struct MarkCase {
  const char* name;
  int layoutX;  // pointer x on the music row
  int level;    // music level after the press (5: unchanged)
};
class ConfigMarks : public ConfigScene, public ::testing::WithParamInterface<MarkCase> {};

// Mark k spans 72 units from 1029 + 78 (k - 1); a press in the 6-unit gap after a mark takes the
// mark on its right.
TEST_P(ConfigMarks, APressPicksTheMarkUnderItOrTheOneRightOfAGap) {
  const MarkCase& c = GetParam();
  int level = -1;
  ConfigScript()
      .press({c.layoutX, 313})
      .then([&] {
        level = settingsRow().dgm_vol;
        testRequestClose();
      })
      .run();
  EXPECT_EQ(level, c.level);
}

const MarkCase kMarkCases[] = {
    {"FirstMarkLeftEdge", 1029, 1}, {"InsideMark3", 1221, 3},        {"GapAfterMark3", 1260, 4},
    {"GapAfterMark9", 1728, 10},    {"LastMarkRightEdge", 1803, 10}, {"LeftOfTheRow", 1025, 5},
    {"RightOfTheRow", 1808, 5},
};
INSTANTIATE_TEST_SUITE_P(MusicRow, ConfigMarks, ::testing::ValuesIn(kMarkCases),
                         [](const ::testing::TestParamInfo<MarkCase>& i) {
                           return std::string(i.param.name);
                         });

TEST_F(ConfigScene, MutingMusicAtSevenAndUnmutingRestoresSevenWithSevenMarksLit) {
  int mutedLevel = -1, mutedLit = -1, level = -1, lit = -1;
  ConfigScript()
      .press(bgmMark(7))
      .press(kMuteBgm)
      .then([&] {
        mutedLevel = settingsRow().dgm_vol;
        mutedLit = litMarks(298);
      })
      .press(kMuteBgm)
      .then([&] {
        level = settingsRow().dgm_vol;
        lit = litMarks(298);
        testRequestClose();
      })
      .run();
  EXPECT_EQ(mutedLevel, 0);
  EXPECT_EQ(mutedLit, 0);
  EXPECT_EQ(level, 7);
  EXPECT_EQ(lit, 7);
  EXPECT_EQ(bgmVolume(), 178);
}

// A music level stored as 0: the mute button has no level to bring back.
TEST_F(ConfigScene, AMuteButtonWithNothingRememberedDoesNothing) {
  DbConnection* db = dbOpen(kDescriptionFile);
  ASSERT_EQ(dbExec(db, "UPDATE t_parameter SET dgm_vol = 0;"), kDbOk);
  dbClose(db);
  bool locked = true;
  ConfigScript()
      .point(kMuteBgm)
      .then([] { testSetMouseButtons(kMouseLeft); })
      .then([&] {
        locked = latchState().InputLock;
        testSetMouseButtons(0);
        testRequestClose();
      })
      .run();
  EXPECT_EQ(settingsRow().dgm_vol, 0);
  EXPECT_FALSE(locked) << "a mute press with nothing to restore took the latch";
}

TEST_F(ConfigScene, TheOpacityRowCannotReachZero) {
  std::vector<int> levels;
  const int firstMarkLeft = 117;
  ConfigScript()
      .press({1000, 989})  // nothing there
      .press(kTabText)
      .press({firstMarkLeft, 638})
      .then([&] { levels.push_back(settingsRow().window_pct); })
      .press({firstMarkLeft - 4, 638})  // just left of the first mark
      .then([&] {
        levels.push_back(settingsRow().window_pct);
        testRequestClose();
      })
      .run();
  EXPECT_EQ(levels, (std::vector<int>{1, 1}));
  EXPECT_EQ(messageWindowAlpha(), 25);
}

// --- Ignored presses --------------------------------------------------------------------------

// A press on the setting in force plays no sound and takes no latch.
TEST_F(ConfigScene, The960ButtonAt960IsSilentAndTakesNoLatch) {
  int playingAfterSwitch = -1, playingAfterRepeat = -1;
  bool lockedAfterRepeat = true;
  const SoundHandle click = configState().SuppressionSe;
  ASSERT_GT(click, 0);
  ConfigScript()
      .press(kSize960)
      .then([&] {
        playingAfterSwitch = sndIsPlaying(click);
        sndStop(click);
      })
      .point(kSize960)
      .then([] { testSetMouseButtons(kMouseLeft); })
      .then([&] {
        lockedAfterRepeat = latchState().InputLock;
        playingAfterRepeat = sndIsPlaying(click);
        testSetMouseButtons(0);
        testRequestClose();
      })
      .run();
  EXPECT_EQ(playingAfterSwitch, 1) << "the switch played no click";
  EXPECT_EQ(playingAfterRepeat, 0) << "the press at the size in force played the click";
  EXPECT_FALSE(lockedAfterRepeat);
  EXPECT_EQ(display().window_size, 2);
}

// --- Ways out: what is kept and what is stored ------------------------------------------------

enum Way { kByExit, kByRightButton, kByEscape, kByReturnToTitle, kByGameEnd };
struct LeaveCase {
  const char* name;
  Way way;
  Scene next;   // the scene configScene returns
  bool kept;    // this visit's changes are in force afterwards
  bool stored;  // they are in the database: a second start finds them
};
class ConfigLeave : public ConfigScene, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(ConfigLeave, EachWayOutKeepsAndStoresWhatItShould) {
  const SettingsRow& s = settingsRow();
  const LeaveCase& c = GetParam();
  auto capture = std::make_unique<StdoutCapture>();
  ConfigScript script;
  script.press(bgmMark(8)).press(kTabText).press(kSpeed4);
  switch (c.way) {
    case kByExit:
      script.press(kExit);
      break;
    case kByRightButton:
      script.rightClick();
      break;
    case kByEscape:
      script.escape();
      break;
    case kByReturnToTitle:
      script.press(kReturnToTitle);
      break;
    case kByGameEnd:
      script.press(kGameEnd);
      break;
  }
  const Scene next = script.wait(5).run();
  const std::string printed = capture->text();
  capture.reset();
  EXPECT_EQ(next, c.next);
  EXPECT_EQ(s.speed, c.kept ? 4 : kShippedSpeed);
  EXPECT_EQ(s.dgm_vol, c.kept ? 8 : 5);
  const bool savedLine = printed.find(u8"設定値を保存だね、任せて \n") != std::string::npos;
  EXPECT_EQ(savedLine, c.stored);
  const bool backLine = printed.find(u8"やあ、ただいま\n") != std::string::npos;
  EXPECT_EQ(backLine, c.way != kByEscape) << "Escape leaves without reading the settings back";

  secondStart();
  EXPECT_EQ(s.speed, c.stored ? 4 : kShippedSpeed);
  EXPECT_EQ(s.dgm_vol, c.stored ? 8 : 5);
  EXPECT_EQ(runFlags().FrameDelayMs, c.stored ? 30 : 15);
}

const LeaveCase kLeaveCases[] = {
    {"ExitButton", kByExit, Scene::Script, true, true},
    {"RightButton", kByRightButton, Scene::Script, true, true},
    {"Escape", kByEscape, Scene::Script, true, false},
    {"ReturnToTitle", kByReturnToTitle, Scene::Title, false, false},
    {"GameEnd", kByGameEnd, Scene::Quit, false, false},
};
INSTANTIATE_TEST_SUITE_P(Ways, ConfigLeave, ::testing::ValuesIn(kLeaveCases),
                         [](const ::testing::TestParamInfo<LeaveCase>& i) {
                           return std::string(i.param.name);
                         });

// Every stored column, read back by a second start.
TEST_F(ConfigScene, TheExitButtonStoresEveryColumn) {
  const SettingsRow& s = settingsRow();
  ConfigScript()
      .press(kSize960)
      .press(kDesignOff)
      .press(kAutoOn)
      .press(seMark(9))
      .press(mainMark(6))
      .press(kTabText)
      .press(kSkipOn)
      .press(kSpeed1)
      .press(opacityMark(4))
      .press(kVoiceOn)
      .press(kExit)
      .run();
  EXPECT_STREQ(noticeText(), "Settings stored.");
  secondStart();
  EXPECT_EQ(display().window_size, 2);
  EXPECT_EQ(display().ScreenWidth, 960);
  EXPECT_FALSE(s.mouse_design);
  EXPECT_TRUE(s.mouse_auto);
  EXPECT_EQ(s.se_vol, 9);
  EXPECT_EQ(s.main_vol, 6);
  EXPECT_EQ(s.dgm_vol, 5);
  EXPECT_TRUE(s.skip);
  EXPECT_EQ(s.speed, 1);
  EXPECT_EQ(s.window_pct, 4);
  EXPECT_STREQ(s.font, "Noto Sans CJK JP");
  EXPECT_TRUE(s.voice);
}

TEST_F(ConfigScene, EscapeHeldLeavesOnlyOnceReleasedSoTheNextSceneDoesNotTakeIt) {
  int framesWhileHeld = 0;
  bool stillOpenWhileHeld = false;
  const Scene next = runScene(configScene, [&](int f) {
    if (f == 1) testSetKey(kKeyEscape, true);
    if (f > 1 && f < 8) {
      ++framesWhileHeld;
      stillOpenWhileHeld = true;
    }
    if (f == 8) testSetKey(kKeyEscape, false);
  });
  EXPECT_EQ(next, Scene::Script);
  EXPECT_TRUE(stillOpenWhileHeld);
  EXPECT_EQ(inKeyDown(kKeyEscape), 0);
  EXPECT_EQ(framesWhileHeld, 6);
}

TEST_F(ConfigScene, ReturnToTitleDropsAWindowSwitchAndTheWindowGoesBack) {
  const Scene next = ConfigScript().press(kSizeFull).press(kReturnToTitle).run();
  EXPECT_EQ(next, Scene::Title);
  EXPECT_EQ(display().window_size, 1);
  EXPECT_FALSE(display().FullScreen);
  int w = 0, h = 0;
  bool full = true;
  testScreenMode(&w, &h, &full);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 720);
  EXPECT_FALSE(full) << "the dropped full screen stayed";
}

TEST_F(ConfigScene, OpenedFromTheTitleAnExitGoesBackToTheTitle) {
  openFrom(Scene::Title);
  EXPECT_EQ(ConfigScript().press(kExit).run(), Scene::Title);
}

// --- The live window switch --------------------------------------------------------------------

// Positions in window pixels: what a player's pointer gives at the window's size.
void pointInWindow(Point p) {
  int ww = 0, wh = 0;
  testWindowSize(&ww, &wh);
  testPushMouseMotion(p.x * ww / 1920, p.y * wh / 1080);
}

struct SwitchCase {
  const char* name;
  Point first;   // the switch pressed first (from 1280 x 720)
  Point second;  // then this one
  int width, height;
  bool full;
};
class ConfigWindowSwitch : public ConfigScene, public ::testing::WithParamInterface<SwitchCase> {};

// After each switch the window has the new size, the picture is drawn at the new scale, and a
// pointer over a control in window pixels still hits it.
TEST_P(ConfigWindowSwitch, TheWindowTakesTheSizeAndThePointerStillHitsTheControls) {
  const SwitchCase& c = GetParam();
  testSetPrimaryScreen(1920, 1200);
  int pageAfter = 0, tabOnDrawn = 0;
  int bw = 0, bh = 0, ww = 0, wh = 0;
  bool full = false;
  auto pressInWindow = [](Point p, std::vector<std::function<void()>>& steps) {
    steps.push_back([p] { pointInWindow(p); });
    steps.push_back([] { testPushMouseButton(kMouseLeft, true); });
    steps.push_back([] { testPushMouseButton(kMouseLeft, false); });
  };
  std::vector<std::function<void()>> steps;
  pressInWindow(c.first, steps);
  pressInWindow(c.second, steps);
  steps.push_back([&] {
    testScreenMode(&bw, &bh, &full);
    testWindowSize(&ww, &wh);
  });
  pressInWindow(kTabText, steps);
  steps.push_back([&] {
    pageAfter = configState().Page;
    tabOnDrawn = drawnAt(images(kCfgImgTabText).on, rectOf(975, 952, 1190, 1027));
    testRequestClose();
  });
  runScene(configScene, [&](int f) {
    if (f >= 1 && f - 1 < static_cast<int>(steps.size())) steps[f - 1]();
  });
  EXPECT_EQ(bw, c.width);
  EXPECT_EQ(bh, c.height);
  EXPECT_EQ(full, c.full);
  if (!c.full) {
    EXPECT_EQ(ww, c.width) << "the window did not take the back buffer's size";
    EXPECT_EQ(wh, c.height);
  }
  EXPECT_DOUBLE_EQ(display().ScaleX, c.width / 1920.0);
  EXPECT_DOUBLE_EQ(display().ScaleY, c.height / 1080.0);
  EXPECT_EQ(pageAfter, kConfigPageText) << "a press on the text tab missed it at the new size";
  EXPECT_EQ(tabOnDrawn, 1) << "the tab is not drawn at its place at the new scale";
}

const SwitchCase kSwitchCases[] = {
    {"To960", kSize960, kNowhere, 960, 540, false},
    {"To960AndBack", kSize960, kSize1280, 1280, 720, false},
    // 1920 x 1200: the width rounded down to a multiple of 16, the height to one of 9.
    {"ToFullScreen", kSizeFull, kNowhere, 1920, 1197, true},
    {"FullScreenTo960", kSizeFull, kSize960, 960, 540, false},
};
INSTANTIATE_TEST_SUITE_P(Switches, ConfigWindowSwitch, ::testing::ValuesIn(kSwitchCases),
                         [](const ::testing::TestParamInfo<SwitchCase>& i) {
                           return std::string(i.param.name);
                         });

// Alt+Enter and the screen mean the same full screen: the screen shows and takes the mode the
// window was toggled into, and its window buttons bring the window back.
TEST_F(ConfigScene, AltEnterAndTheScreenAgreeOnFullScreen) {
  int fullOnDrawn = 0, windowSize = 0, width = 0;
  bool fullAfterButton = true;
  ConfigScript()
      .altEnter()
      .wait(2)
      .then([&] {
        windowSize = display().window_size;
        width = display().ScreenWidth;
        fullOnDrawn = drawnAt(images(kCfgImgSize3).on, rectOf(652, 182, 894, 254));
      })
      .press(kSize1280)
      .then([&] {
        testScreenMode(nullptr, nullptr, &fullAfterButton);
        testRequestClose();
      })
      .run();
  EXPECT_EQ(windowSize, 3);
  EXPECT_EQ(width, 1920);
  EXPECT_EQ(fullOnDrawn, 1) << "the screen does not show the toggled full screen";
  EXPECT_FALSE(fullAfterButton) << "the 1280 x 720 button did not leave the toggled full screen";
  EXPECT_EQ(display().window_size, 1);
}

TEST_F(ConfigScene, AltEnterOutOfFullScreenGivesTheWindowSize) {
  int windowSize = 0, width = 0;
  ConfigScript()
      .press(kSizeFull)
      .altEnter()
      .wait(2)
      .then([&] {
        windowSize = display().window_size;
        width = display().ScreenWidth;
        testRequestClose();
      })
      .run();
  EXPECT_EQ(windowSize, 1);
  EXPECT_EQ(width, 1280);
  EXPECT_FALSE(display().FullScreen);
}

// --- The font list ----------------------------------------------------------------------------

class ConfigFonts : public ConfigScene {
 protected:
  static std::vector<std::string> families(int n) {
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) names.push_back("Face " + std::to_string(100 + i));
    return names;
  }
};

TEST_F(ConfigFonts, ARowPicksItsFaceAndRemakesTheMessageFonts) {
  testSetFontFamilies({"Noto Sans CJK JP", "Noto Serif CJK JP", "Noto Sans Mono CJK JP"});
  const FontHandle before = messageFontPlain();
  std::string shownRow0;
  ConfigScript()
      .press(kTabText)
      .press(kFontField)
      .then([&] {
        for (const TestDrawCommand& c : testLastDrawList()) {
          if (c.kind == "text" && c.y1 == py(832)) shownRow0 = c.text;
        }
      })
      .press(fontRow(1))
      .then([] { testRequestClose(); })
      .run();
  // The list opens with the face in use in its top row.
  EXPECT_EQ(shownRow0, "Noto Sans CJK JP");
  EXPECT_STREQ(settingsRow().font, "Noto Serif CJK JP");
  EXPECT_FALSE(configState().FontListOpen);
  EXPECT_NE(messageFontPlain(), before);
  EXPECT_GT(messageFontPlain(), 0);
  EXPECT_GT(messageFontEdged(), 0);
}

// Forty names at most; with the face not in the list the third row lies past the last name and
// a press there takes nothing.
TEST_F(ConfigFonts, TheListHoldsFortyNamesAndARowPastTheLastNamePicksNothing) {
  testSetFontFamilies(families(41));
  bool openAfter = false;
  int namesShown = -1;
  ConfigScript()
      .press(kTabText)
      .press(kFontField)
      .then([&] {
        namesShown = 0;
        for (const TestDrawCommand& c : testLastDrawList()) {
          if (c.kind == "text" && c.y1 > py(850) && c.x1 < px(647)) ++namesShown;  // the list
        }
      })
      .press(fontRow(2))
      .then([&] {
        openAfter = configState().FontListOpen;
        testRequestClose();
      })
      .run();
  EXPECT_EQ(configState().FontCount, 40);
  EXPECT_EQ(namesShown, 1) << "rows 1 and 2 should show the 39th name and nothing";
  EXPECT_STREQ(settingsRow().font, "Noto Sans CJK JP") << "an empty row copied a name";
  EXPECT_TRUE(openAfter);
}

TEST_F(ConfigFonts, APressOutsideTheOpenListClosesIt) {
  testSetFontFamilies(families(5));
  ConfigScript()
      .press(kTabText)
      .press(kFontField)
      .press({1400, 150})
      .then([] { testRequestClose(); })
      .run();
  EXPECT_FALSE(configState().FontListOpen);
  EXPECT_STREQ(settingsRow().font, "Noto Sans CJK JP");
}

TEST_F(ConfigFonts, DraggingTheSliderScrollsTheList) {
  testSetFontFamilies(families(12));
  std::string row0;
  ConfigScript()
      .press(kTabText)
      .press(kFontField)
      .point({611, 1020})  // the slider's bottom band: the end of the list
      .then([] { testSetMouseButtons(kMouseLeft); })
      .then([] { testSetMouseButtons(0); })
      .wait(1)
      .then([&] {
        for (const TestDrawCommand& c : testLastDrawList()) {
          if (c.kind == "text" && c.y1 == py(832)) row0 = c.text;
        }
        testRequestClose();
      })
      .run();
  EXPECT_EQ(configState().FontSlider.position, 1);
  EXPECT_EQ(row0, "Face 109") << "position 1 shows the last three names";
}

// --- Images and their lifetime -----------------------------------------------------------------

TEST_F(ConfigScene, TheScreensImagesAreReleasedWhenItClosesAndNotLoadedTwice) {
  const int before = testLiveHandleCount();
  int during = 0;
  ConfigScript().then([&] { during = testLiveHandleCount(); }).press(kExit).run();
  configReleaseImages();
  const int afterFirst = testLiveHandleCount();
  openFrom(Scene::Script);
  int duringSecond = 0;
  ConfigScript().then([&] { duringSecond = testLiveHandleCount(); }).press(kExit).run();
  configReleaseImages();
  EXPECT_GT(during, before);
  EXPECT_EQ(duringSecond, during) << "a second visit holds more handles than the first";
  EXPECT_EQ(afterFirst, before);
  EXPECT_EQ(testLiveHandleCount(), before);
}

// --- Storing ------------------------------------------------------------------------------------

TEST_F(ConfigScene, AMissingSettingsRowIsReportedNotTakenAsStored) {
  DbConnection* db = dbOpen(kDescriptionFile);
  ASSERT_EQ(dbExec(db, "DELETE FROM t_parameter;"), kDbOk);
  dbClose(db);
  auto capture = std::make_unique<StdoutCapture>();
  ConfigScript().press(kExit).run();
  const std::string printed = capture->text();
  capture.reset();
  EXPECT_EQ(printed.find(u8"設定値を保存だね、任せて \n"), std::string::npos);
  EXPECT_NE(printed.find(u8"ごめんね失敗したみたいEXTREME\n"), std::string::npos);
  EXPECT_NE(printed.find(u8"設定の行が見つからないから、何も保存できなかったよ\n"),
            std::string::npos);
  EXPECT_NE(printed.find(u8"保存はやめて、元に戻しておいたよ\n"), std::string::npos);
  EXPECT_STREQ(noticeText(), "Settings not stored: the save file could not be written.");
}

}  // namespace
