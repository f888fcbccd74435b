// The title menu played frame by frame on the headless platform: hover, press, the input latch,
// keyboard and wheel steps that move the pointer, the extras sub-menu, and the ways out.
#include "menus/title.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/frame_loop.h"
#include "core/display.h"
#include "core/input.h"
#include "core/run_flags.h"
#include "core/scene.h"
#include "core/widgets.h"
#include "menus/menus_internal.h"
#include "stage/choice.h"
#include "stage/choice_state.h"
#include "stage/effects.h"
#include "stage/graph.h"
#include "stage/message_state.h"
#include "stage/message_window.h"
#include "stage/sound.h"
#include "stage/stage_state.h"
#include "tests/support/game_test.h"
#include "tests/support/menu_scene.h"

using namespace menutest;

namespace {

// Pixel rectangle of main row i / sub-menu row i.
struct Rect {
  int x1, y1, x2, y2;
};
// Rows are 115 layout units apart and 60 high, so row 3 covers y 842 to 902. Scaling to pixels
// comes last, after the row has been added in layout units.
Rect mainRow(int i) { return {px(1178), py(497 + 115 * i), px(1818), py(557 + 115 * i)}; }
Rect subRow(int i) { return {px(438), py(497 + 115 * i), px(1078), py(557 + 115 * i)}; }
// The qualified call is needed: inside this namespace the overload hides the five-argument
// function from unqualified lookup.
int drawnAt(ImageHandle image, const Rect& r) {
  return menutest::drawnAt(image, r.x1, r.y1, r.x2, r.y2);
}

// 527 is halfway between a row's bounds 497 and 557, so the pointer stays inside the row at any of
// the screen sizes.
void pointAtMain(int row) { testSetMouse(px(1498), py(527 + 115 * row)); }
// x 858 lies in the sub-menu's columns (438 to 1078) and left of the main column, so the pointer
// cannot hover a main button here.
void pointAtSub(int row) { testSetMouse(px(858), py(527 + 115 * row)); }
void pointNowhere() { testSetMouse(px(100), py(100)); }

// Frame hook of a title visit left by a click on START.
void leaveByStart(int f) {
  // The pointer comes first and the press three frames later, because the latch has to see the
  // buttons up before a press counts.
  if (f == 0) pointAtMain(0);
  if (f == 3) testSetMouseButtons(kMouseLeft);
  if (f == 4) testSetMouseButtons(0);
}

// Each test starts with a booted game, an active window and the latch closed. Presses in the first
// frames would be ignored, so the tests give them from frame 2 or later.
class TitleScene : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    bootGame(kAnswerNo);
    testSetWindowActive(true);
    holdInputLock();  // as the frame loop sets it before the title
  }
};

// --- Pressing the main buttons ---------------------------------------------------------------

struct PressCase {
  // Index into the main column, which also picks the test's name in pressName.
  int row;
  Scene next;
};
class TitlePress : public TitleScene, public ::testing::WithParamInterface<PressCase> {};

TEST_P(TitlePress, HoverShowsOverAndAPressLeavesForTheButtonsScene) {
  const PressCase c = GetParam();
  MenusState& m = menusState();
  int overDrawn = -1;
  const Scene next = runScene(titleScene, [&](int f) {
    if (f == 0) pointAtMain(c.row);
    // drawnAt looks at what has already been drawn, so this sees the hover look from before the
    // press takes effect.
    if (f == 3) overDrawn = drawnAt(m.TitleButtons[c.row].over, mainRow(c.row));
    if (f == 3) testSetMouseButtons(kMouseLeft);
  });
  EXPECT_EQ(next, c.next);
  EXPECT_EQ(overDrawn, 1) << "the hovered button is not drawn with its over image";
  // Leaving by Exit shuts the platform down, so the drawing and the state of the menu are checked
  // only for the other ways out.
  if (c.next == Scene::Quit) {
    EXPECT_FALSE(sysIsUp());
    EXPECT_EQ(appView().InstanceMutex, -1);
  } else {
    EXPECT_TRUE(sysIsUp());
    // The last frame drawn is still the one of the press, so it can be examined after the scene
    // has returned.
    EXPECT_EQ(drawnAt(m.TitleButtons[c.row].on, mainRow(c.row)), 1)
        << "the pressed frame does not show the on image";
    // The latch is closed for the next scene, so the same press cannot act there too.
    EXPECT_TRUE(latchState().InputLock);
    EXPECT_EQ(m.MenuBgm, 0);
    EXPECT_EQ(m.TitleBack, -1);
  }
}

// Row 3 is left out because its press opens the extras sub-menu and stays in the title.
const PressCase kPressCases[] = {
    {0, Scene::RouteSelect}, {1, Scene::Load}, {2, Scene::Config}, {4, Scene::Quit}};
std::string pressName(const ::testing::TestParamInfo<PressCase>& i) {
  // Indexed by row, so the name for row 3 must stay in the list although no case uses it; without
  // it, row 4 would read past the end.
  const char* names[] = {"Start", "Load", "Options", "Gift", "Exit"};
  return names[i.param.row];
}
INSTANTIATE_TEST_SUITE_P(MainButtons, TitlePress, ::testing::ValuesIn(kPressCases), pressName);

TEST_F(TitleScene, EnterOnTheHoveredButtonPressesIt) {
  const Scene next = runScene(titleScene, [&](int f) {
    if (f == 0) pointAtMain(2);
    if (f == 3) testSetKey(kKeyEnter, true);
  });
  EXPECT_EQ(next, Scene::Config);
}

TEST_F(TitleScene, ExitButtonPrintsGoodbyeAndEndsThePlatform) {
  // Held by pointer so that reset() ends the capture before the expectations, whose failure
  // messages also go to standard output.
  auto capture = std::make_unique<StdoutCapture>();
  const Scene next = runScene(titleScene, [&](int f) {
    if (f == 0) pointAtMain(4);
    if (f == 2) testSetMouseButtons(kMouseLeft);
  });
  const std::string printed = capture->text();
  capture.reset();
  EXPECT_EQ(next, Scene::Quit);
  EXPECT_NE(printed.find(u8"やめてしまうのかい？\n"), std::string::npos);
  EXPECT_NE(printed.find(u8"またね\n"), std::string::npos);
  EXPECT_FALSE(sysIsUp());
}

TEST_F(TitleScene, EscapeQuitsLikeTheExitButton) {
  const Scene next = runScene(titleScene, [&](int f) {
    if (f == 2) testSetKey(kKeyEscape, true);
  });
  EXPECT_EQ(next, Scene::Quit);
  EXPECT_FALSE(sysIsUp());
  EXPECT_EQ(appView().InstanceMutex, -1);
}

TEST_F(TitleScene, APressHeldFromBeforeWaitsForItsRelease) {
  auto capture = std::make_unique<StdoutCapture>();
  MenusState& m = menusState();
  bool lockedWhileHeld = false;
  int overWhileHeld = 0, onWhileHeld = 0;
  const Scene next = runScene(titleScene, [&](int f) {
    if (f == 0) {
      pointAtMain(0);
      testSetMouseButtons(kMouseLeft);
    }
    if (f == 5) {
      // Both conditions are sampled together while the button is down: the latch must still be
      // closed and the title not yet left.
      lockedWhileHeld = latchState().InputLock && currentScene() == Scene::Title;
      // Hovering works behind the closed latch, but pressing does not: the over image is expected
      // once and the on image not at all.
      overWhileHeld = drawnAt(m.TitleButtons[0].over, mainRow(0));
      onWhileHeld = drawnAt(m.TitleButtons[0].on, mainRow(0));
      testSetMouseButtons(0);
    }
    // A fresh press, three frames after the release, is the one that must start the game.
    if (f == 8) testSetMouseButtons(kMouseLeft);
  });
  const std::string printed = capture->text();
  capture.reset();
  EXPECT_TRUE(lockedWhileHeld);
  EXPECT_EQ(overWhileHeld, 1);
  EXPECT_EQ(onWhileHeld, 0);
  EXPECT_EQ(next, Scene::RouteSelect);
  EXPECT_NE(printed.find(u8"ロックを解除したよ\n"), std::string::npos);
}

TEST_F(TitleScene, GapsBetweenRowsHighlightNothingAndLeavingAButtonTurnsItOff) {
  MenusState& m = menusState();
  int overOnButton = 0, offAfterLeaving = 0, oversInGap = -1;
  int cursorInGap = -1;
  const Scene next = runScene(titleScene, [&](int f) {
    if (f == 0) pointAtMain(0);
    if (f == 3) {
      overOnButton = drawnAt(m.TitleButtons[0].over, mainRow(0));
      testSetMouse(px(1498), py(585));  // between start and load
    }
    if (f == 6) {
      offAfterLeaving = drawnAt(m.TitleButtons[0].off, mainRow(0));
      oversInGap = 0;
      // The whole screen is searched for each button's over image, so a highlight on a wrong row
      // would be found as well.
      for (int i = 0; i < kTitleMainButtons; ++i)
        oversInGap += drawnAnywhere(m.TitleButtons[i].over);
      cursorInGap = m.MainCursor;
      testSetMouseButtons(kMouseLeft);  // a press in the gap chooses nothing
    }
    // The press has had several frames to act by now. Closing the window yields Quit, so a
    // different scene at the end would mean that the gap press chose a row.
    if (f == 10) testRequestClose();
  });
  EXPECT_EQ(overOnButton, 1);
  EXPECT_EQ(offAfterLeaving, 1);
  EXPECT_EQ(oversInGap, 0);
  EXPECT_EQ(cursorInGap, 0) << "the cursor keeps the row last hovered";
  EXPECT_EQ(next, Scene::Quit) << "a press in a gap chose a scene";
}

// --- Keyboard and wheel -----------------------------------------------------------------------

enum StepInput { kDownKey, kUpKey, kWheelTowards, kWheelAway };
// One input given while no row is selected, and the row it must reach in the main column or the
// sub-menu.
struct StepCase {
  const char* name;
  bool subMenu;
  StepInput input;
  int firstRow;
};
class TitleSteps : public TitleScene, public ::testing::WithParamInterface<StepCase> {};

// From "no row", the first step lands where the cursor arithmetic puts it, and the pointer moves
// onto the middle of that row of the column in use.
TEST_P(TitleSteps, FirstStepFromNoRowMovesThePointerOntoItsRow) {
  const StepCase c = GetParam();
  MenusState& m = menusState();
  int row = -2, mx = -1, my = -1;
  // The main column can take input from frame 1, once the pointer has been moved away. The
  // sub-menu has to be opened first, so its value stays negative until frame 3 sets it to 4.
  int ready = c.subMenu ? -1 : 1;  // frame from which the step input is given
  runScene(titleScene, [&](int f) {
    if (c.subMenu) {
      if (f == 0) pointAtMain(3);
      if (f == 2) testSetMouseButtons(kMouseLeft);  // the gift button opens the sub-menu
      if (f == 3) {
        testSetMouseButtons(0);
        // The pointer must not rest on a row, or hovering would set the cursor before the step
        // does.
        pointNowhere();
        ready = 4;
      }
    } else if (f == 0) {
      pointNowhere();
    }
    if (ready >= 0 && f >= ready && row == -2) {
      const int cursor = c.subMenu ? m.SubCursor : m.MainCursor;
      // The cursor is examined before more input is given. As soon as it has left the no-row
      // value, the row and the pointer are recorded and the visit ends, so a second step cannot
      // change the result.
      if (cursor != kTitleNoRow) {
        row = cursor;
        mouseNow(mx, my);
        // A key left down could step again before the close request takes effect.
        testReleaseAllInput();
        testRequestClose();
        return;
      }
      if (c.input == kDownKey) testSetKey(kKeyDown, true);
      if (c.input == kUpKey) testSetKey(kKeyUp, true);
      // A key stays down once set, while a wheel movement is a single event, so it is offered
      // again every second frame until the cursor moves.
      if (c.input == kWheelTowards && f % 2 == 0) testAddWheel(-1);
      if (c.input == kWheelAway && f % 2 == 0) testAddWheel(1);
    }
  });
  EXPECT_EQ(row, c.firstRow);
  EXPECT_EQ(mx, px(c.subMenu ? 858 : 1498));
  // Row 4, for example, puts the pointer at layout y 527 + 460 = 987.
  EXPECT_EQ(my, py(527 + 115 * c.firstRow));
}

// The rows agree with titleStepCursor from cursor 5: down gives 1 of five rows or 0 of three, up
// gives 4 or 1.
const StepCase kStepCases[] = {
    {"MainDown", false, kDownKey, 1},
    {"MainUp", false, kUpKey, 4},
    {"MainWheelTowards", false, kWheelTowards, 1},
    {"MainWheelAway", false, kWheelAway, 4},
    {"SubDown", true, kDownKey, 0},
    {"SubUp", true, kUpKey, 1},
    {"SubWheelAway", true, kWheelAway, 1},
};
INSTANTIATE_TEST_SUITE_P(Rows, TitleSteps, ::testing::ValuesIn(kStepCases),
                         [](const ::testing::TestParamInfo<StepCase>& i) {
                           return std::string(i.param.name);
                         });

TEST_F(TitleScene, HeldDownArrowStepsOneRowPer250MsAndWrapsFromExitToStart) {
  MenusState& m = menusState();
  std::vector<int> rows;
  std::vector<int32_t> times;
  int last = kTitleNoRow;
  runScene(
      titleScene,
      [&](int f) {
        if (f == 0) pointNowhere();
        if (f == 1) testSetKey(kKeyDown, true);
        // Only changes of the cursor are recorded, each with the game clock at that frame, so a
        // row that is held over many frames appears once.
        if (f >= 1 && m.MainCursor != last) {
          last = m.MainCursor;
          rows.push_back(last);
          times.push_back(sysNowMs());
          // A keyboard step also moves the pointer; if it stayed behind, the hover and the cursor
          // would name different rows.
          int mx = 0, my = 0;
          mouseNow(mx, my);
          EXPECT_EQ(my, py(527 + 115 * last)) << "pointer not on row " << last;
        }
        // Six entries cover the first step, the wrap from row 4 to row 0 and one step beyond it.
        // The five waits between them take more than 1250 ms of game clock, so the run is given
        // 400 frames.
        if (rows.size() == 6) testRequestClose();
      },
      400);
  EXPECT_EQ(rows, (std::vector<int>{1, 2, 3, 4, 0, 1}));
  for (size_t i = 1; i < times.size(); ++i) {
    // The bound is strict: a step after exactly 250 ms would fail.
    EXPECT_GT(times[i] - times[i - 1], 250) << "two steps within 250 ms of the game clock";
  }
}

TEST_F(TitleScene, KeysDoNothingInAnInactiveWindowButTheMouseStillWorks) {
  MenusState& m = menusState();
  testSetWindowActive(false);
  int cursorAfterKeys = -2;
  const Scene next = runScene(titleScene, [&](int f) {
    if (f == 0) pointNowhere();
    if (f == 1) testSetKey(kKeyDown, true);
    // The down key has been held for 19 frames by now without any effect on the cursor.
    if (f == 20) {
      cursorAfterKeys = m.MainCursor;
      testSetKey(kKeyDown, false);
      pointAtMain(0);
    }
    // The latch closed by SetUp has to open although the window is inactive, unlike in the route
    // selection, where it waits for the window to become active.
    if (f == 23) testSetMouseButtons(kMouseLeft);
  });
  EXPECT_EQ(cursorAfterKeys, kTitleNoRow);
  EXPECT_EQ(next, Scene::RouteSelect);
}

TEST_F(TitleScene, AtSignKeyReturnsToTheScriptOnlyWhenItWasStopped) {
  setScriptStopped(false);
  Scene sceneFresh = Scene::Quit;
  runScene(titleScene, [&](int f) {
    if (f == 0) pointNowhere();
    if (f == 2) testSetKey(kKeyAt, true);
    // The scene is read before the close request, which would itself turn it into Quit.
    if (f == 6) {
      sceneFresh = currentScene();
      testRequestClose();
    }
  });
  EXPECT_EQ(sceneFresh, Scene::Title);
}

TEST_F(TitleScene, AtSignKeyWithAStoppedScriptGoesBackIntoIt) {
  setScriptStopped(true);
  const Scene next = runScene(titleScene, [&](int f) {
    if (f == 0) pointNowhere();
    if (f == 2) testSetKey(kKeyAt, true);
  });
  EXPECT_EQ(next, Scene::Script);
}

// --- The extras sub-menu ----------------------------------------------------------------------

TEST_F(TitleScene, GiftOpensTheExtrasAndItsReturnClosesThem) {
  auto capture = std::make_unique<StdoutCapture>();
  MenusState& m = menusState();
  bool openAfterGift = false, closedAfterReturn = true;
  int subDrawnOpen = 0, subDrawnClosed = -1, dimmedMain = 0;
  int mx = -1, my = -1;
  // One visit in three parts: frames 0 to 5 open the sub-menu, frames 5 to 9 close it by its
  // return button, and frames 11 to 14 press Start to show that the main column takes input again.
  const Scene next = runScene(titleScene, [&](int f) {
    if (f == 0) pointAtMain(3);
    if (f == 2) testSetMouseButtons(kMouseLeft);
    if (f == 3) testSetMouseButtons(0);
    if (f == 5) {
      openAfterGift = m.ExtrasMenuOpen;
      for (int i = 0; i < kTitleSubButtons; ++i) {
        const ButtonImages& b = m.SubButtons[i];
        // Each button may have any of its three looks, so the looks are added up; the total equals
        // the number of buttons when each is drawn once.
        subDrawnOpen +=
            drawnAt(b.off, subRow(i)) + drawnAt(b.over, subRow(i)) + drawnAt(b.on, subRow(i));
      }
      for (const TestDrawCommand& d : testLastDrawList()) {
        // The command's red value tells the brightness: 127 is about half of the full 255, so a
        // main button drawn normally is not counted.
        if (d.handle == m.TitleCurrent[0] && d.r == 127) ++dimmedMain;
      }
      pointAtSub(2);
    }
    if (f == 8) testSetMouseButtons(kMouseLeft);
    if (f == 9) {
      testSetMouseButtons(0);
      closedAfterReturn = !m.ExtrasMenuOpen;
      // Closing the sub-menu moves the pointer back to the row that opened it, at layout y 527 +
      // 345 = 872.
      mouseNow(mx, my);
    }
    if (f == 11) {
      // The count starts at -1, so the expectation of 0 also fails if this frame is never reached.
      subDrawnClosed = 0;
      for (int i = 0; i < kTitleSubButtons; ++i) {
        subDrawnClosed += drawnAnywhere(m.SubButtons[i].off) + drawnAnywhere(m.SubButtons[i].over);
      }
      pointAtMain(0);
    }
    if (f == 14) testSetMouseButtons(kMouseLeft);
  });
  const std::string printed = capture->text();
  capture.reset();
  EXPECT_TRUE(openAfterGift);
  EXPECT_EQ(subDrawnOpen, kTitleSubButtons);
  EXPECT_EQ(dimmedMain, 1) << "the main column is not dimmed behind the sub-menu";
  EXPECT_TRUE(closedAfterReturn);
  EXPECT_EQ(mx, px(1498)) << "the pointer is not back on the main column";
  EXPECT_EQ(my, py(527 + 115 * 3)) << "the pointer is not back on the gift row";
  EXPECT_EQ(subDrawnClosed, 0);
  EXPECT_EQ(next, Scene::RouteSelect);
  EXPECT_NE(printed.find(u8"おまけ画面に行くつもりなのかい？悪いことは言わない、やめた方がいい\n"),
            std::string::npos);
  EXPECT_NE(printed.find(u8"おまけ画面を閉じるよ\n"), std::string::npos);
}

struct ExtrasCase {
  int subRow;
  Scene next;
};
class TitleExtras : public TitleScene, public ::testing::WithParamInterface<ExtrasCase> {};

TEST_P(TitleExtras, SubMenuButtonsLeaveForGalleryAndMusicRoom) {
  const ExtrasCase c = GetParam();
  const Scene next = runScene(titleScene, [&](int f) {
    if (f == 0) pointAtMain(3);
    if (f == 2) testSetMouseButtons(kMouseLeft);
    if (f == 3) testSetMouseButtons(0);
    // The pointer moves only after the opening press has been released, so the press at frame 7 is
    // a new one for the sub-menu.
    if (f == 4) pointAtSub(c.subRow);
    if (f == 7) testSetMouseButtons(kMouseLeft);
  });
  EXPECT_EQ(next, c.next);
  // The sub-menu must be closed on the way out, or the next visit would begin with it open.
  EXPECT_FALSE(menusState().ExtrasMenuOpen);
}

const ExtrasCase kExtrasCases[] = {{0, Scene::Gallery}, {1, Scene::MusicRoom}};
INSTANTIATE_TEST_SUITE_P(Scenes, TitleExtras, ::testing::ValuesIn(kExtrasCases),
                         [](const ::testing::TestParamInfo<ExtrasCase>& i) {
                           return std::string(i.param.subRow == 0 ? "Gallery" : "MusicRoom");
                         });

TEST_F(TitleScene, TheGiftPressDoesNotAlsoPressASubMenuButton) {
  // The pointer lands on the sub-menu's first row while the opening press is still held.
  Scene sceneWhileHeld = Scene::Quit;
  runScene(titleScene, [&](int f) {
    if (f == 0) pointAtMain(3);
    if (f == 2) testSetMouseButtons(kMouseLeft);
    if (f == 3) pointAtSub(0);  // still held
    if (f == 7) {
      // Row 0 leads to the gallery, so if the held press had counted there the scene would no
      // longer be the title.
      sceneWhileHeld = currentScene();
      testSetMouseButtons(0);
      testRequestClose();
    }
  });
  EXPECT_EQ(sceneWhileHeld, Scene::Title);
}

// --- Entry --------------------------------------------------------------------------------------

TEST_F(TitleScene, EntryResetsTheStagePrintsTheModeLineAndPutsThePointerOnStart) {
  auto capture = std::make_unique<StdoutCapture>();
  const char* const answers[] = {"one"};
  // From here to setSkipMode the test leaves behind what a play could: an answer panel, images in
  // views 1 and 20, a character count, message text and both reading modes. The title's entry has
  // to clear them all.
  choiceShowPanel(answers, 1, 0);
  ASSERT_EQ(stageRegisterImage(1, "./07/akane_normal.png"), 0);
  stageShowImage(1, 1, 0, 0, 1);
  stageShowImage(1, 20, 0, 0, 1);
  stageCountCharacters(2);
  messageSetText("mess", "old", "", "");
  setAutoMode(true);
  setSkipMode(true);
  int mx = -1, my = -1;
  runScene(titleScene, [&](int f) {
    // Read on the first frame, before any test input, so the position is the one the entry itself
    // gave the pointer.
    if (f == 0) mouseNow(mx, my);
    if (f == 1) testRequestClose();
  });
  const std::string printed = capture->text();
  capture.reset();
  EXPECT_FALSE(choiceView().ChoicePanelActive);
  EXPECT_EQ(stageView().GraphViews[1].slot, 0);
  EXPECT_EQ(stageView().GraphViews[20].slot, 0);
  EXPECT_EQ(stageView().StageCharaCount, 0);
  EXPECT_STREQ(messageView().MessageLines[0], "");
  EXPECT_FALSE(runFlags().AutoMode);
  EXPECT_FALSE(runFlags().SkipMode);
  EXPECT_EQ(mx, px(1498));
  EXPECT_EQ(my, py(527));
  // The mode line with the values the entry printed: screen size, frame delay, fade step.
  char line[128];
  // Built from the values in force instead of constants, so the check holds for whatever screen
  // size and pacing the game was booted with.
  std::snprintf(line, sizeof line, "%d %d %d %f\n", display().VirtualScreenWidth,
                display().VirtualScreenHeight, runFlags().FrameDelayMs,
                static_cast<double>(bgmFadeStep()));
  EXPECT_NE(printed.find(line), std::string::npos) << line << printed;
}

TEST_F(TitleScene, ReenteringKeepsOneSetOfImagesAndSounds) {
  ASSERT_EQ(runScene(titleScene, leaveByStart), Scene::RouteSelect);
  titleReleaseImages();
  // The first visit sets the baseline, since it may load things that are kept. Releasing the
  // title's images before both counts leaves only what a second visit would add by loading
  // something twice.
  const int handles = testLiveHandleCount();
  ASSERT_EQ(runScene(titleScene, leaveByStart), Scene::RouteSelect);
  titleReleaseImages();
  EXPECT_EQ(testLiveHandleCount(), handles);
}

// The clock wipe's surface (a square of twice the screen's diagonal), the shot sound, the fall's
// sound and the decoded filter pictures are kept between uses while a route plays; the title
// lets them go, so that every entry of the title holds what the first one held.
TEST_F(TitleScene, EntryReleasesWhatTheEffectsKeepBetweenUses) {
  ASSERT_EQ(runScene(titleScene, leaveByStart), Scene::RouteSelect);
  titleReleaseImages();
  const int handles = testLiveHandleCount();
  // Starts the clock wipe, which creates its surface; the shot and the fall below add their
  // sounds. Each handle is asserted to exist before the title is entered again.
  timePassedStart("null");
  const int times[] = {100};
  shootStart(1, times, "./se/shot.mp3");
  // A character falls off the stage: the fall's end loads its sound.
  ASSERT_EQ(stageRegisterImage(3, "./07/akane_normal.png"), 0);
  stageShowImage(3, 3, 0, 0, 1);
  stageSetSlotMode(3, kViewFall);
  // The fall sound is loaded only when the fall ends, so the layers are stepped until its handle
  // is valid, at most 600 times.
  for (int i = 0; i < 600 && stageView().FallSe < 1; ++i) stepStageLayers();
  ASSERT_GT(stageView().WipeSurface, 0);
  ASSERT_GT(stageView().ShootSound, 0);
  ASSERT_GT(stageView().FallSe, 0);
  ASSERT_EQ(testLiveHandleCount(), handles + 3);
  const ImageHandle filters[] = {stageView().PastImage, stageView().BloodImage,
                                 stageView().BlueImage};
  // Drawing makes the platform decode the filter pictures. The assertion after the present proves
  // it, so an undecoded picture later is the work of the title's entry.
  for (ImageHandle filter : filters) gfxDrawImage(0, 0, filter, 1);
  gfxPresent();
  for (ImageHandle filter : filters) ASSERT_TRUE(testImageDecoded(filter));
  ASSERT_EQ(runScene(titleScene, leaveByStart), Scene::RouteSelect);
  titleReleaseImages();
  EXPECT_EQ(stageView().WipeSurface, -1);
  EXPECT_EQ(stageView().ShootSound, -1);
  EXPECT_EQ(stageView().FallSe, -1);
  for (ImageHandle filter :
       {stageView().PastImage, stageView().BloodImage, stageView().BlueImage}) {
    // Unlike the three handles above, which go to -1, the filter pictures stay loaded and lose
    // only their decoded pixels.
    EXPECT_GT(filter, 0);
    EXPECT_FALSE(testImageDecoded(filter));
  }
  EXPECT_EQ(testLiveHandleCount(), handles);
}

// The registry outlives the way back to the title (its entries live until registered again), its
// pictures not their decoded pixels: the title's entry loads them again undecoded, each entry
// with its path and a live picture.
TEST_F(TitleScene, EntryLoadsTheRegistrysPicturesAgainUndecoded) {
  ASSERT_EQ(runScene(titleScene, leaveByStart), Scene::RouteSelect);
  titleReleaseImages();
  ASSERT_EQ(stageRegisterImage(1, "./back/room.jpg"), 0);
  ASSERT_EQ(stageRegisterImage(4, "./07/akane_normal.png"), 0);
  // Counted after the registrations, so the entry has to replace each picture it loads again;
  // keeping the old one as well would raise the count.
  const int handles = testLiveHandleCount();
  for (int n : {1, 4}) gfxDrawImage(0, 0, stageView().GraphNodes[n].image, 1);
  gfxPresent();
  for (int n : {1, 4}) ASSERT_TRUE(testImageDecoded(stageView().GraphNodes[n].image));
  ASSERT_EQ(runScene(titleScene, leaveByStart), Scene::RouteSelect);
  titleReleaseImages();
  for (int n : {1, 4}) {
    // The picture is looked up in the registry again, because loading it again may have given the
    // entry a different handle.
    const GraphNode& node = stageView().GraphNodes[n];
    EXPECT_GT(node.image, 0) << n;
    EXPECT_FALSE(testImageDecoded(node.image)) << n;
    EXPECT_EQ(node.nodeId, n);
  }
  EXPECT_STREQ(stageView().GraphNodes[1].graphName, "./back/room.jpg");
  EXPECT_EQ(testLiveHandleCount(), handles);
}

}  // namespace
