// The title menu: entry (music, images, stage reset), its own frame loop (hover, press, keyboard
// and wheel steps that move the pointer, the extras sub-menu) and the two ways out (a chosen
// scene, or the end of the program).
#include "menus/title.h"

#include "core/display.h"
#include "core/handles.h"
#include "core/input.h"
#include "core/run_flags.h"
#include "core/scene.h"
#include "core/widgets.h"
#include "db/database.h"
#include "menus/menus_internal.h"
#include "menus/screenshot.h"
#include "menus/settings.h"
#include "stage/choice.h"
#include "stage/effects.h"
#include "stage/focus.h"
#include "stage/graph.h"
#include "stage/help.h"
#include "stage/message_window.h"
#include "stage/modal_loop.h"
#include "stage/notice.h"
#include "stage/sound.h"

// [SECTION] Layout (1920 x 1080 layout units)

constexpr int kMainLeft = 1178;
constexpr int kMainRight = 1818;
constexpr int kMainMiddleX = 1498;
constexpr int kSubLeft = 438;
constexpr int kSubRight = 1078;
constexpr int kSubMiddleX = 858;
constexpr int kRowTop = 497;
constexpr int kRowBottom = 557;
constexpr int kRowMiddle = 527;
constexpr int kRowPitch = 115;
constexpr int kStepGapMs = 250;  // one keyboard or wheel step per 250 ms
constexpr int kTitleFrameSleepMs = 40;
// The "?" that opens the help, in the bottom left corner (layout units).
constexpr int kHelpX1 = 40, kHelpY1 = 990, kHelpX2 = 110, kHelpY2 = 1060;

static const char* const kMainFiles[kTitleMainButtons][3] = {
    {"./01/01_start_off.png", "./01/01_start_on.png", "./01/01_start_over.png"},
    {"./01/01_load_off.png", "./01/01_load_on.png", "./01/01_load_over.png"},
    {"./01/01_opt_off.png", "./01/01_opt_on.png", "./01/01_opt_over.png"},
    {"./01/01_gift_off.png", "./01/01_gift_on.png", "./01/01_gift_over.png"},
    {"./01/01_exit_off.png", "./01/01_exit_on.png", "./01/01_exit_over.png"},
};
static const char* const kSubFiles[kTitleSubButtons][3] = {
    {"./01/01_cg_off.png", "./01/01_cg_on.png", "./01/01_cg_over.png"},
    {"./01/01_musics_off.png", "./01/01_musics_on.png", "./01/01_musics_over.png"},
    {"./01/01_return_off.png", "./01/01_return_on.png", "./01/01_return_over.png"},
};
static const char* const kMainHoverLines[kTitleMainButtons] = {
    "ゲームをはじめる？\n",
    "ロード画面に行くつもり？\n",
    "設定画面に行くつもり？\n",
    "おまけ画面に行くつもりなのかい？悪いことは言わない、やめた方がいい\n",
    "やめてしまうのかい？\n",
};
static const char* const kSubHoverLines[kTitleSubButtons] = {
    "CGのところかな？\n",
    "音楽の鑑賞したいね\n",
    "おまけを閉じてしまうのかい？\n",
};

static const char* const kDecideSePath = "./se/decided01.ogg";

// [SECTION] Pure helpers

static int px(int layout, double scale) { return static_cast<int>(layout * scale); }

int titleRowAt(int column, int x, int y, double scaleX, double scaleY) {
  const bool sub = column == kTitleSubColumn;
  const int left = sub ? kSubLeft : kMainLeft;
  const int right = sub ? kSubRight : kMainRight;
  const int rows = sub ? kTitleSubButtons : kTitleMainButtons;
  if (x < px(left, scaleX) || x > px(right, scaleX)) return -1;
  for (int i = 0; i < rows; ++i) {
    if (y >= px(kRowTop + kRowPitch * i, scaleY) && y <= px(kRowBottom + kRowPitch * i, scaleY)) {
      return i;
    }
  }
  return -1;
}

int titleStepCursor(int cursor, int rows, bool down) {
  return down ? (cursor + 1) % rows : (cursor + rows - 1) % rows;
}

// [SECTION] Images and sounds

static void loadTriple(ButtonImages& b, const char* const files[3]) {
  b.off = gfxLoadImage(files[0], 0);
  b.on = gfxLoadImage(files[1], 0);
  b.over = gfxLoadImage(files[2], 0);
}

void titleReleaseImages() {
  MenusState& m = menusState();
  for (int i = 0; i < kTitleMainButtons; ++i) {
    releaseButtonImages(m.TitleButtons[i]);
    m.TitleCurrent[i] = -1;
  }
  for (int i = 0; i < kTitleSubButtons; ++i) {
    releaseButtonImages(m.SubButtons[i]);
    m.SubCurrent[i] = -1;
  }
}

// Releases the decision sound held and loads the title's one at the effect volume.
static void reloadDecideSe() {
  MenusState& m = menusState();
  if (m.DecideSe != 0) sndDelete(m.DecideSe);
  m.DecideSe = sndLoad(kDecideSePath, 3, -1);
  sndSetVolume(menusSeVolume(), m.DecideSe);
}

// [SECTION] Entry

// The stage goes back to its start as at start-up: choice buttons, the effect pictures, what the
// effects keep between uses, the twenty slots with the character count, and the message window
// text.
static void resetStage() {
  choiceInit();
  effectsInitOnce();
  effectsReleaseKept();
  stageClearAllSlots();
  messageWindowInit();
}

static void enterTitle() {
  MenusState& m = menusState();
  setPreviousScene(Scene::Title);
  if (m.MenuBgm > 0) sndDelete(m.MenuBgm);
  m.MenuBgm = sndLoad("./bgm/Menu.mp3", 3, -1);

  titleReleaseImages();  // a second entry never leaks the triples of the first
  for (int i = 0; i < kTitleMainButtons; ++i) loadTriple(m.TitleButtons[i], kMainFiles[i]);
  for (int i = 0; i < kTitleSubButtons; ++i) loadTriple(m.SubButtons[i], kSubFiles[i]);
  gfxSetBlend(kBlendNone, 0);
  gfxSetBrightness(255, 255, 255);
  for (int i = 0; i < kTitleMainButtons; ++i) m.TitleCurrent[i] = m.TitleButtons[i].off;
  for (int i = 0; i < kTitleSubButtons; ++i) m.SubCurrent[i] = m.SubButtons[i].off;

  reloadDecideSe();
  sndSetVolume(menusBgmVolume(), m.MenuBgm);

  settingsLoad();
  setAutoMode(false);
  setSkipMode(false);

  releaseImage(m.TitleBack);
  releaseImage(m.TitleLogo);
  m.TitleBack = gfxLoadImage("./01/01_bg.jpg", 0);
  m.TitleLogo = gfxLoadImage("./01/01_logo.png", 0);
  sndPlay(m.MenuBgm, kPlayLoop, 1);

  resetStage();

  debugPrint("%d %d %d %f\n", display().VirtualScreenWidth, display().VirtualScreenHeight,
             runFlags().FrameDelayMs, static_cast<double>(bgmFadeStep()));

  m.MainCursor = kTitleNoRow;
  m.SubCursor = kTitleNoRow;
  m.ExtrasMenuOpen = false;
  m.TitleSystemCursorShown = false;
  winShowCursor(menusMouseDesign() ? 0 : 1);
  inSetMousePos(px(kMainMiddleX, display().ScaleX), px(kRowMiddle, display().ScaleY));
  gfxSetBrightness(255, 255, 255);
  gfxSetBlend(kBlendNone, 255);
}

// [SECTION] Frame steps

// Moves the pointer onto the middle of the cursor's row of the column in use.
static void movePointerToCursor() {
  MenusState& m = menusState();
  const int x = m.ExtrasMenuOpen ? kSubMiddleX : kMainMiddleX;
  const int row = m.ExtrasMenuOpen ? m.SubCursor : m.MainCursor;
  inSetMousePos(px(x, display().ScaleX), px(kRowMiddle + kRowPitch * row, display().ScaleY));
}

// F9: the quick slot's save is loaded (the title is left for it); without one a notice says so.
static void quickLoadFromTitle() {
  if (!dbSlotHoldsSave(kDbQuickSlot)) {
    noticeShow("No quick save yet.");
    return;
  }
  setScriptStopped(false);
  openScene(Scene::QuickLoad, Scene::Title);
}

// Keyboard and wheel: the latch, the at-sign key back into a stopped script, F9, one row step
// per 250 ms, and the screenshot keys.
static void keysAndWheel(const uint8_t* keys) {
  MenusState& m = menusState();
  const bool quickLoad = keys[kKeyF9] != 0 && !m.QuickLoadKeyDown;  // once per press
  m.QuickLoadKeyDown = keys[kKeyF9] != 0;
  if (latchState().InputLock) {
    if (!keys[kKeyEnter] && (inMouseButtons() & kMouseLeft) == 0) {
      releaseInputLock();
      debugPrint("ロックを解除したよ\n");
    }
    return;
  }
  gfxClearScreen();
  const int wheel = inWheel(1);
  if (display().window_size != kFullScreen1920x1080 && !winIsActive()) return;
  const bool down = keys[kKeyDown] || wheel < 0;
  const bool up = keys[kKeyUp] || wheel > 0;
  if (keys[kKeyAt] && runFlags().ScriptStopped) {
    changeScene(Scene::Script);
  } else if (quickLoad) {
    quickLoadFromTitle();
  } else if (down || up) {
    if (sysNowMs() - latchState().InputLockTime <= kStepGapMs) return;
    if (m.ExtrasMenuOpen) {
      m.SubCursor = titleStepCursor(m.SubCursor, kTitleSubButtons, down);
    } else {
      m.MainCursor = titleStepCursor(m.MainCursor, kTitleMainButtons, down);
    }
    if (!display().FullScreen) {
      debugPrint(down ? "下のキーが押されたね %d\n" : "上のキーが押されたね %d\n", wheel);
    }
    movePointerToCursor();
    inWheel(1);
    setInputLockTime(sysNowMs());
  } else {
    screenshotKeyRule();
  }
}

// The action of a pressed main button.
static void pressMain(int row) {
  MenusState& m = menusState();
  const bool windowed = !display().FullScreen;
  switch (row) {
    case 0:
      if (windowed) debugPrint("ゲームをはじめようか\n");
      setScriptStopped(false);
      changeScene(Scene::RouteSelect);
      break;
    case 1:
      if (windowed) debugPrint("ロード画面には行けるけど･･･\n");
      setScriptStopped(false);
      openScene(Scene::Load, Scene::Title);
      break;
    case 2:
      if (windowed) debugPrint("設定を変えようか\n");
      setScriptStopped(false);
      openScene(Scene::Config, Scene::Title);
      break;
    case 3:
      // The gift button opens the extras sub-menu; the press that opened it is latched so it
      // cannot also choose a sub-menu button, and the pointer moves onto the sub-menu.
      m.ExtrasMenuOpen = true;
      m.SubCursor = kTitleNoRow;
      takeInputLock();
      inSetMousePos(px(kSubMiddleX, display().ScaleX), px(kRowMiddle, display().ScaleY));
      sndPlay(m.DecideSe, kPlayOnce, 1);
      break;
    case 4:
      if (windowed) debugPrint("またね\n");
      setScriptStopped(false);
      openScene(Scene::QuitChosen, Scene::Title);
      break;
    default:
      break;
  }
}

// The action of a pressed sub-menu button. Returns true when the return button fired.
static bool pressSub(int row) {
  MenusState& m = menusState();
  const bool windowed = !display().FullScreen;
  switch (row) {
    case 0:
      if (windowed) debugPrint("CGを見たいんだね\n");
      changeScene(Scene::Gallery);
      return false;
    case 1:
      if (windowed) debugPrint("音楽鑑賞に行くよ\n");
      setScriptStopped(false);
      openScene(Scene::MusicRoom, Scene::Title);
      return false;
    case 2:
      if (windowed) debugPrint("おまけ画面を閉じるよ\n");
      {
        const int row0 = m.MainCursor < kTitleMainButtons ? m.MainCursor : 0;
        inSetMousePos(px(kMainMiddleX, display().ScaleX),
                      px(kRowMiddle + kRowPitch * row0, display().ScaleY));
      }
      m.ExtrasMenuOpen = false;
      takeInputLock();
      return true;
    default:
      return false;
  }
}

static bool overHelp(int mx, int my) {
  return mx >= px(kHelpX1, display().ScaleX) && mx <= px(kHelpX2, display().ScaleX) &&
         my >= px(kHelpY1, display().ScaleY) && my <= px(kHelpY2, display().ScaleY);
}

// Hover and press over the column in use. Returns true when the sub-menu's return fired.
static bool hitTest(const uint8_t* keys, int mx, int my) {
  MenusState& m = menusState();
  if (overHelp(mx, my)) {
    if ((inMouseButtons() & kMouseLeft) != 0 && !latchState().InputLock) {
      takeInputLock();
      helpOpen();
    }
    return false;
  }
  const bool sub = m.ExtrasMenuOpen;
  const int row = titleRowAt(sub ? kTitleSubColumn : kTitleMainColumn, mx, my, display().ScaleX,
                             display().ScaleY);
  if (row < 0) return false;
  int32_t& cursor = sub ? m.SubCursor : m.MainCursor;
  if (cursor != row && !display().FullScreen) {
    debugPrint("%s", sub ? kSubHoverLines[row] : kMainHoverLines[row]);
  }
  cursor = row;
  const ButtonImages& images = sub ? m.SubButtons[row] : m.TitleButtons[row];
  ImageHandle& current = sub ? m.SubCurrent[row] : m.TitleCurrent[row];
  const bool pressed = (keys[kKeyEnter] || (inMouseButtons() & kMouseLeft) != 0);
  if (!pressed || latchState().InputLock) {
    current = images.over;
    return false;
  }
  current = images.on;
  if (sub) return pressSub(row);
  pressMain(row);
  return false;
}

// The buttons the pad's focus moves between: the column in use, and the "?" beside the main one.
static FocusRects titleFocus() {
  const MenusState& m = menusView();
  const bool sub = m.ExtrasMenuOpen;
  FocusRects rects;
  const int rows = sub ? kTitleSubButtons : kTitleMainButtons;
  for (int i = 0; i < rows; ++i) {
    rects.push_back(focusLayoutRect(sub ? kSubLeft : kMainLeft, kRowTop + kRowPitch * i,
                                    sub ? kSubRight : kMainRight, kRowBottom + kRowPitch * i));
  }
  if (!sub) rects.push_back(focusLayoutRect(kHelpX1, kHelpY1, kHelpX2, kHelpY2));
  return rects;
}

static void drawTitle(int mx, int my) {
  const MenusState& m = menusView();
  const double sx = display().ScaleX;
  const double sy = display().ScaleY;
  gfxDrawImageStretched(0, 0, px(1920, sx), px(1080, sy), m.TitleBack, 1);
  gfxDrawImageStretched(px(1038, sx), px(98, sy), px(1752, sx), px(448, sy), m.TitleLogo, 1);
  for (int i = 0; i < kTitleMainButtons; ++i) {
    gfxDrawImageStretched(px(kMainLeft, sx), px(kRowTop + kRowPitch * i, sy), px(kMainRight, sx),
                          px(kRowBottom + kRowPitch * i, sy), m.TitleCurrent[i], 1);
  }
  if (m.ExtrasMenuOpen) {
    gfxSetBrightness(255, 255, 255);
    for (int i = 0; i < kTitleSubButtons; ++i) {
      gfxDrawImageStretched(px(kSubLeft, sx), px(kRowTop + kRowPitch * i, sy), px(kSubRight, sx),
                            px(kRowBottom + kRowPitch * i, sy), m.SubCurrent[i], 1);
    }
  }
  // The help's "?", lighter under the pointer.
  const bool over = overHelp(mx, my);
  gfxSetBlend(kBlendAlpha, over ? 230 : 160);
  gfxFillBox(px(kHelpX1, sx), px(kHelpY1, sy), px(kHelpX2, sx), px(kHelpY2, sy),
             colorOf(over ? 70 : 20, over ? 70 : 20, over ? 90 : 36));
  gfxSetBlend(kBlendNone, 0);
  gfxDrawBox(px(kHelpX1, sx), px(kHelpY1, sy), px(kHelpX2, sx), px(kHelpY2, sy),
             colorOf(220, 220, 230), 0);
  const double ts = display().ScreenWidth / 1280.0;
  const FontHandle font = messageFontPlain();
  const int w = static_cast<int>(fontTextWidth(font, "?") * ts);
  fontDrawTextScaled((px(kHelpX1, sx) + px(kHelpX2, sx) - w) / 2, px(kHelpY1 + 14, sy), ts,
                     display().ScreenHeight / 720.0, "?", colorOf(255, 255, 255), font,
                     colorOf(0, 0, 0), 0);
  if (menusMouseDesign() && !m.TitleSystemCursorShown) menusDrawCursor(mx, my);
}

// [SECTION] Leaving

// Exit or window close: the decision sound, a second's wait, then the platform ends here.
static Scene quitFromTitle() {
  sndPlay(menusState().DecideSe, kPlayOnce, 1);
  sysWait(1000);
  askForProgramEnd();
  return Scene::Quit;
}

static Scene leaveTitle() {
  MenusState& m = menusState();
  takeInputLock();
  releaseImage(m.TitleBack);
  releaseImage(m.TitleLogo);
  sndPlay(m.DecideSe, kPlayOnce, 1);
  sysWait(500);
  sndStop(m.MenuBgm);
  if (m.MenuBgm > 0) sndDelete(m.MenuBgm);
  m.MenuBgm = 0;
  winShowCursor(menusMouseDesign() ? 0 : 1);
  gfxSetBlend(kBlendNone, 0);
  m.ExtrasMenuOpen = false;
  return currentScene();
}

// [SECTION] The scene

Scene titleScene() {
  MenusState& m = menusState();
  enterTitle();
  const uint8_t* keys = frameKeys();
  int mx = 0, my = 0;
  bool returned = false;  // the extras' return button was pressed this frame
  ModalScreen screen;
  screen.escape = EscapeRule::kDown;  // Escape ends the program, as the exit button does
  screen.sleepMs = kTitleFrameSleepMs;
  screen.goesOn = [] { return currentScene() == Scene::Title; };
  screen.step = [&](const ModalFrame&) {
    systemCursorUpkeep(m.TitleMouseY, menusMouseDesign(), m.TitleSystemCursorShown);
    keysAndWheel(keys);
    inMousePos(&mx, &my);  // after the keys, which may have moved the pointer to a button
    m.TitleMouseY = my;
    returned = hitTest(keys, mx, my);
  };
  screen.draw = [&] { drawTitle(mx, my); };
  screen.focus = titleFocus;
  screen.afterPresent = [&] {
    if (returned) {
      reloadDecideSe();
      sndPlay(m.DecideSe, kPlayOnce, 1);
      gfxSetBrightness(255, 255, 255);
      m.SubCurrent[2] = m.SubButtons[2].off;
      m.SubCursor = kTitleNoRow;
    }
    screenshotAfterPresent();
    if (!m.ExtrasMenuOpen) {
      if (m.MainCursor < kTitleMainButtons)
        m.TitleCurrent[m.MainCursor] = m.TitleButtons[m.MainCursor].off;
    } else {
      gfxSetBrightness(127, 127, 127);
      if (m.SubCursor < kTitleSubButtons) m.SubCurrent[m.SubCursor] = m.SubButtons[m.SubCursor].off;
    }
  };
  runModalLoop(screen);
  if (currentScene() == Scene::QuitChosen || currentScene() == Scene::Title) {
    return quitFromTitle();
  }
  return leaveTitle();
}
