// The configuration screen. The general page holds the window size, the cursor options and the
// three volume levels with their mute buttons; the text page the skip rule, the text speed, the
// window opacity with a preview and the message font with its list. Every change takes effect at
// once. The text page also holds the voice for the text (on / off, the same switch as the key V).
// The bottom bar switches pages, returns to the title or ends the game.
//
// Ways out:           stored   read back   next scene
//   exit button        yes      yes         the opener
//   right button       yes      yes         the opener
//   Escape             no       no          the opener (changes kept for this run)
//   return to title    no       yes         the title (the one way back to it)
//   game end           no       yes         quit
//   window closed      no       no          the opener (the frame loop then ends)
#include "menus/config.h"

#include <cstring>

#include "core/display.h"
#include "core/handles.h"
#include "core/input.h"
#include "core/run_flags.h"
#include "core/scene.h"
#include "core/widgets.h"
#include "db/database.h"
#include "db/settings.h"
#include "menus/menus_internal.h"
#include "menus/settings.h"
#include "stage/backlog_state.h"
#include "stage/message_window.h"
#include "stage/modal_loop.h"
#include "stage/notice.h"
#include "stage/sound.h"
#include "stage/voice.h"

// [SECTION] Layout (1920 x 1080 layout units)

namespace {

struct LayoutRect {
  int x1, y1, x2, y2;
};

constexpr int kBothPages = 0;

struct ControlLayout {
  ConfigImageSet images;
  int page;  // kConfigPageGeneral, kConfigPageText or kBothPages
  LayoutRect rect;
};

// Indexed by ConfigControl.
const ControlLayout kControls[kCfgControlCount] = {
    {kCfgImgExit, kBothPages, {852, 1043, 1067, 1080}},
    {kCfgImgSize1, kConfigPageGeneral, {113, 182, 355, 254}},
    {kCfgImgSize2, kConfigPageGeneral, {383, 182, 625, 254}},
    {kCfgImgSize3, kConfigPageGeneral, {652, 182, 894, 254}},
    {kCfgImgPairOn, kConfigPageGeneral, {113, 347, 355, 419}},
    {kCfgImgPairOff, kConfigPageGeneral, {383, 347, 625, 419}},
    {kCfgImgPairOn, kConfigPageGeneral, {113, 509, 355, 581}},
    {kCfgImgPairOff, kConfigPageGeneral, {383, 509, 625, 581}},
    {kCfgImgMute, kConfigPageGeneral, {986, 298, 1018, 330}},
    {kCfgImgMute, kConfigPageGeneral, {986, 460, 1018, 492}},
    {kCfgImgMute, kConfigPageGeneral, {986, 622, 1018, 654}},
    {kCfgImgReset, kConfigPageGeneral, {1290, 829, 1532, 901}},
    {kCfgImgTabGeneral, kBothPages, {730, 952, 945, 1027}},
    {kCfgImgTabText, kBothPages, {975, 952, 1190, 1027}},
    {kCfgImgReturnToTitle, kBothPages, {1220, 952, 1435, 1027}},
    {kCfgImgGameEnd, kBothPages, {1465, 952, 1680, 1027}},
    {kCfgImgPairOn, kConfigPageText, {113, 232, 355, 304}},
    {kCfgImgPairOff, kConfigPageText, {383, 232, 625, 304}},
    {kCfgImgSpeed1, kConfigPageText, {113, 425, 288, 497}},
    {kCfgImgSpeed2, kConfigPageText, {314, 425, 489, 497}},
    {kCfgImgSpeed3, kConfigPageText, {517, 425, 692, 497}},
    {kCfgImgSpeed4, kConfigPageText, {720, 425, 895, 497}},
    {kCfgImgFontField, kConfigPageText, {113, 807, 647, 879}},
    {kCfgImgPairOn, kConfigPageText, {1320, 827, 1562, 899}},
    {kCfgImgPairOff, kConfigPageText, {1590, 827, 1832, 899}},
};

// The voice's row on the text page, under the preview: a panel of its own with its heading (the
// page's background has none for it), the on/off pair on its right.
constexpr LayoutRect kVoicePanel = {984, 806, 1850, 920};
constexpr int kVoiceHeadingX = 1010;
constexpr int kVoiceHeadingY = 846;
const char* const kVoiceHeading = "テキスト読み上げ";
const char* const kVoiceHeadingLatin = "READ ALOUD";

// Indexed by ConfigImageSet: off, on, over.
const char* const kImageFiles[kCfgImageSetCount][3] = {
    {"./02/exit_off.png", "./02/exit_on.png", "./02/exit_over.png"},
    {"./02/Size1_off.png", "./02/Size1_on.png", "./02/Size1_over.png"},
    {"./02/Size2_off.png", "./02/Size2_on.png", "./02/Size2_over.png"},
    {"./02/Size3_off.png", "./02/Size3_on.png", "./02/Size3_over.png"},
    {"./02/gS_ON_off.png", "./02/gS_ON_on.png", "./02/gS_ON_over.png"},
    {"./02/gS_OFF_off.png", "./02/gS_OFF_on.png", "./02/gS_OFF_over.png"},
    {"./02/vol_off_off.png", "./02/vol_off_on.png", "./02/vol_off_over.png"},
    {"./02/pG_off.png", "./02/pG_on.png", "./02/pG_over.png"},
    {"./02/pT_off.png", "./02/pT_on.png", "./02/pT_over.png"},
    {"./02/init_off.png", "./02/init_on.png", "./02/init_over.png"},
    {"./02/T_Speed0_off.png", "./02/T_Speed0_on.png", "./02/T_Speed0_over.png"},
    {"./02/T_Speed1_off.png", "./02/T_Speed1_on.png", "./02/T_Speed1_over.png"},
    {"./02/T_Speed2_off.png", "./02/T_Speed2_on.png", "./02/T_Speed2_over.png"},
    {"./02/T_Speed3_off.png", "./02/T_Speed3_on.png", "./02/T_Speed3_over.png"},
    {"./02/ReturnToTitileOff.png", "./02/ReturnToTitileOn.png", "./02/ReturnToTitileOver.png"},
    {"./02/GameEndOff.png", "./02/GameEndOn.png", "./02/GameEndOver.png"},
    {"./02/fontFieldOff.png", "./02/fontFieldOn.png", "./02/fontFieldOver.png"},
};

// A row of ten level marks: mark k (1..10) spans x first + 78 (k - 1) .. that + 72.
struct MarkRowLayout {
  int page;
  int firstX;
  int y1, y2;
};
// Indexed by ConfigLevelRow.
const MarkRowLayout kMarkRows[kCfgRowCount] = {
    {kConfigPageGeneral, 1029, 298, 328},
    {kConfigPageGeneral, 1029, 460, 490},
    {kConfigPageGeneral, 1029, 622, 652},
    {kConfigPageText, 117, 623, 653},
};
constexpr int kMarkWidth = 72;
constexpr int kMarkPitch = 78;

// The font list: three rows under the font field, the slider beside them.
constexpr int kListLeft = 113;
constexpr int kListBoxRight = 575;
constexpr int kListHitRight = 647;
constexpr int kListTop = 807;
constexpr int kListRowHeight = 72;
constexpr int kListTextX = 133;
constexpr int kListTextY = 832;
constexpr int kSliderX = 575;
constexpr int kSliderWidth = 72;
constexpr int kSliderTop = 807;
constexpr int kSliderBottom = 1023;

// The preview of the text page.
constexpr LayoutRect kPreviewBack = {1008, 292, 1824, 769};
constexpr LayoutRect kPreviewWindow = {1008, 653, 1824, 785};
constexpr double kPreviewTextScale = 0.425;
const char* const kPreviewLines[3] = {
    "テキスト表示テスト",
    "１２３４５６７８９０１２３４５６７８９０１２３４５６",
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuwvxyz",
};

constexpr int kLeaveWaitMs = 600;
const char* const kWindowTitle = "Vessaline ~ヴェサリン~ 体験版";

}  // namespace

// [SECTION] Small helpers

static ConfigState gConfig;

ConfigState& configState() { return gConfig; }
const ConfigState& configView() { return gConfig; }
void configStateReset() { gConfig = ConfigState{}; }

static int px(int layout) { return static_cast<int>(layout * display().ScaleX); }
static int py(int layout) { return static_cast<int>(layout * display().ScaleY); }

static bool inRect(const LayoutRect& r, int mx, int my) {
  return px(r.x1) <= mx && mx <= px(r.x2) && py(r.y1) <= my && my <= py(r.y2);
}

static void drawStretched(const LayoutRect& r, ImageHandle image) {
  gfxDrawImageStretched(px(r.x1), py(r.y1), px(r.x2), py(r.y2), image, 1);
}

static const ButtonImages& imagesOf(int control) {
  return configState().Images[kControls[control].images];
}

// A press ends with the input latch taken.
static void lockStep() { takeInputLock(); }

// The click sound of the screen, then the latch.
static void soundAndLock() {
  sndPlay(configState().SuppressionSe, kPlayOnce, 1);
  lockStep();
}

static void suppressionSeVolume() { sndSetVolume(menusSeVolume(), configState().SuppressionSe); }

void configLoadSound() {
  SoundHandle& click = configState().SuppressionSe;
  if (click > 0) {
    sndDelete(click);
    click = -1;
  }
  click = sndLoad("./se/サプレッション.mp3", 3, -1);
  sndSetVolume(static_cast<int>(settingsRow().main_vol * 0.1 * seVolume()), click);
}

static int32_t levelOf(int row) {
  const SettingsRow& s = settingsRow();
  switch (row) {
    case kCfgRowBgm:
      return s.dgm_vol;
    case kCfgRowSe:
      return s.se_vol;
    case kCfgRowMain:
      return s.main_vol;
    default:
      return s.window_pct;
  }
}

static void setLevelOf(int row, int32_t level) {
  switch (row) {
    case kCfgRowBgm:
      settingsSetMusicLevel(level);
      break;
    case kCfgRowSe:
      settingsSetEffectLevel(level);
      break;
    case kCfgRowMain:
      settingsSetMainLevel(level);
      break;
    default:
      settingsSetWindowLevel(level);
      break;
  }
}

// [SECTION] Resting images

// The window-size button of the mode in force shows on (the full-screen one in full screen).
static bool sizeSelected(WindowSize size) {
  return display().FullScreen ? size == kFullScreen1920x1080 : display().window_size == size;
}

static ImageHandle restingImage(int control) {
  const SettingsRow& s = settingsRow();
  const ButtonImages& im = imagesOf(control);
  auto pick = [&](bool on) { return on ? im.on : im.off; };
  switch (control) {
    case kCfgSize1280:
      return pick(sizeSelected(kWindow1280x720));
    case kCfgSize960:
      return pick(sizeSelected(kWindow960x540));
    case kCfgSizeFull:
      return pick(sizeSelected(kFullScreen1920x1080));
    case kCfgDesignOn:
      return pick(s.mouse_design);
    case kCfgDesignOff:
      return pick(!s.mouse_design);
    case kCfgAutoHideOn:
      return pick(s.mouse_auto);
    case kCfgAutoHideOff:
      return pick(!s.mouse_auto);
    case kCfgSkipOn:
      return pick(s.skip);
    case kCfgSkipOff:
      return pick(!s.skip);
    case kCfgVoiceOn:
      return pick(s.voice);
    case kCfgVoiceOff:
      return pick(!s.voice);
    case kCfgMuteBgm:
      return pick(s.dgm_vol == 0);
    case kCfgMuteSe:
      return pick(s.se_vol == 0);
    case kCfgMuteMain:
      return pick(s.main_vol == 0);
    case kCfgTabGeneral:
      return pick(configState().Page == kConfigPageGeneral);
    case kCfgTabText:
      return pick(configState().Page == kConfigPageText);
    case kCfgSpeed1:
    case kCfgSpeed2:
    case kCfgSpeed3:
    case kCfgSpeed4:
      return pick(s.speed == control - kCfgSpeed1 + 1);
    default:
      return im.off;
  }
}

static void restAll() {
  ConfigState& c = configState();
  for (int i = 0; i < kCfgControlCount; ++i) c.Current[i] = restingImage(i);
}

static void hover(int control) {
  ConfigState& c = configState();
  c.Current[control] = imagesOf(control).over;
  c.Hovered = control;
  c.HoverResetPending = true;
}

// [SECTION] Images

void configReleaseImages() {
  ConfigState& c = configState();
  for (ButtonImages& b : c.Images) {
    releaseImage(b.off);
    releaseImage(b.on);
    releaseImage(b.over);
  }
  for (ImageHandle& h : c.Current) h = -1;
  for (ImageHandle* h : {&c.BackGeneral, &c.BackText, &c.MarkOff, &c.MarkOn, &c.PreviewBack,
                         &c.PreviewWindow, &c.PreviewFunctions}) {
    releaseImage(*h);
  }
}

// Every image of the screen; the ones still held (a visit that did not release them) go first.
static void loadImages() {
  ConfigState& c = configState();
  configReleaseImages();
  for (int i = 0; i < kCfgImageSetCount; ++i) {
    c.Images[i].off = gfxLoadImage(kImageFiles[i][0], 0);
    c.Images[i].on = gfxLoadImage(kImageFiles[i][1], 0);
    c.Images[i].over = gfxLoadImage(kImageFiles[i][2], 0);
  }
  c.BackGeneral = gfxLoadImage("./02/bg_g.jpg", 0);
  c.BackText = gfxLoadImage("./02/bg_t.jpg", 0);
  c.MarkOff = gfxLoadImage("./02/voL_off.png", 0);
  c.MarkOn = gfxLoadImage("./02/voL_on.png", 0);
  c.PreviewBack = gfxLoadImage("./04/windowChecker.jpg", 0);
  c.PreviewWindow = gfxLoadImage("./01/Window_Message.png", 0);
  c.PreviewFunctions = gfxLoadImage("./04/sampleFunctions.png", 0);
}

// [SECTION] Window size

static void showCursorForDesign() { winShowCursor(settingsRow().mouse_design ? 0 : 1); }

// A window of 1280 x 720 or 960 x 540, centred on the screen.
static void switchToWindow(WindowSize size) {
  const bool wasFull = display().window_size == kFullScreen1920x1080 || winIsFullScreen() != 0;
  const bool large = size == kWindow1280x720;
  setScreenSize(large ? 1280 : 960, large ? 720 : 540);
  gfxSetScreenMode(display().ScreenWidth, display().ScreenHeight, 32, 60);
  setFullScreen(false);
  if (wasFull) {
    ChangeWindowMode(1);
    gfxSetDrawTarget(kBackBuffer);
    winSetTitle(kWindowTitle);
  }
  if (display().StartMode == kStartDebugConsole) {
    if (large) {
      debugPrint("ウィンドウのサイズを1280にしてみたよ\n");
    } else {
      debugPrint("ウィンドウのサイズを960にしてみたよ %f %f\n", display().ScaleX, display().ScaleY);
    }
  }
  setWindowSize(size);
  showCursorForDesign();
}

// Full screen: the back buffer takes the primary screen's size, the width rounded down to a
// multiple of 16 and the height to a multiple of 9.
static void switchToFullScreen() {
  setFullScreen(true);
  int w = 0, h = 0;
  sysPrimaryScreenSize(&w, &h);
  if (w < 16 || h < 9) {  // a screen of unknown size: the layout's own
    w = 1920;
    h = 1080;
  }
  setScreenSize(w / 16 * 16, h / 9 * 9);
  gfxSetScreenMode(display().ScreenWidth, display().ScreenHeight, 32, 60);
  ChangeWindowMode(0);
  gfxSetDrawTarget(kBackBuffer);
  showCursorForDesign();
  setWindowSize(kFullScreen1920x1080);
}

// The window size a window gets when full screen is left without a size chosen: 1280 x 720 where
// the desktop holds it, else 960 x 540.
static WindowSize windowSizeForDesktop() {
  const DisplayMode& d = display();
  return d.VirtualScreenWidth >= 1280 && d.VirtualScreenHeight >= 720 ? kWindow1280x720
                                                                      : kWindow960x540;
}

// Alt+Enter or the maximise box switches the mode without the screen: the screen then takes the
// mode the window is in, as if its button had been pressed, so both mean the same full screen.
static void followWindowMode() {
  const bool full = winIsFullScreen() != 0;
  if (full == display().FullScreen) return;
  if (full) {
    switchToFullScreen();
  } else {
    const bool small = display().ScreenWidth == 960 && display().ScreenHeight == 540;
    switchToWindow(small ? kWindow960x540 : windowSizeForDesktop());
  }
  restAll();
}

// After the settings were read back: the window follows the stored mode (a switch made on a visit
// whose changes are dropped is undone).
static void windowFollowsSettings() {
  if ((winIsFullScreen() != 0) == display().FullScreen) return;
  ChangeWindowMode(display().FullScreen ? 0 : 1);
  gfxSetDrawTarget(kBackBuffer);
  if (!display().FullScreen) winSetTitle(kWindowTitle);
}

// [SECTION] Levels

// Sets a level row to level and applies it (music, effects, main, window opacity).
static void applyLevel(int row, int level) {
  setLevelOf(row, level);
  switch (row) {
    case kCfgRowBgm:
      setBgmLevel(level);
      break;
    case kCfgRowSe:
      setSeLevel(level);
      suppressionSeVolume();
      break;
    case kCfgRowMain:
      setMainLevel(level);
      suppressionSeVolume();
      break;
    default:
      windowAlphaFromSetting();
      break;
  }
}

// The mark a press at pointer x picks in a row: the press position from the first mark's left
// edge, each mark taking its width and the gap after it (a press in a gap takes the next mark).
// 0 when it is past the tenth mark.
static int markAt(int row, int mx) {
  const double sx = display().ScaleX;
  int d = mx - static_cast<int>(kMarkRows[row].firstX * sx);
  if (d < 0) return 0;
  for (int k = 1; k <= kConfigMarks; ++k) {
    if (d <= static_cast<int>(kMarkWidth * sx)) return k;
    d -= static_cast<int>(kMarkPitch * sx);
  }
  return 0;
}

// The level row whose marks lie under the pointer on this page, or -1.
static int markRowAt(int mx, int my) {
  const ConfigState& c = configState();
  for (int row = 0; row < kCfgRowCount; ++row) {
    const MarkRowLayout& m = kMarkRows[row];
    if (m.page != c.Page) continue;
    const LayoutRect band = {m.firstX, m.y1,
                             m.firstX + kMarkPitch * (kConfigMarks - 1) + kMarkWidth, m.y2};
    if (inRect(band, mx, my)) return row;
  }
  return -1;
}

static int muteRow(int control) { return control - kCfgMuteBgm; }

static int32_t& rememberedOf(int row) {
  ConfigState& c = configState();
  return row == kCfgRowBgm ? c.RememberedBgm
                           : (row == kCfgRowSe ? c.RememberedSe : c.RememberedMain);
}

// [SECTION] Settings reset and text speed

// Text speed 1..4: the frame delay and the music fade step that go with it.
static void setTextSpeed(int speed) {
  static const int kDelays[5] = {0, 5, 5, 15, 30};
  static const double kFadeDivisors[5] = {1, 30, 30, 10, 5};
  settingsSetSpeed(speed);
  setFrameDelayMs(kDelays[speed]);
  setBgmFadeStep(bgmFadeStepRule(bgmVolume() / kFadeDivisors[speed]));
}

void settingsReset() {
  debugPrint("設定値の初期化だね。頑張って思い出してみるよ\n");
  settingsSetMainLevel(10);
  settingsSetMusicLevel(5);
  settingsSetEffectLevel(5);
  holdSeVolume(127);  // the effects that play keep their volume until the next change
  setBgmLevel(5);
  settingsSetWindowLevel(10);
  messageSetWindowAlpha(255);
  settingsSetMouseDesign(true);
  winShowCursor(0);
  settingsSetMouseAuto(false);
  setTextSpeed(3);
  settingsSetSkip(false);
  restAll();
}

// [SECTION] Font list

static int fontListSteps() {
  const int steps = configState().FontCount - 2;
  return steps < 1 ? 1 : steps;
}

// The list index shown in row r (0..2) for the slider's position.
static int fontIndexOfRow(int row) {
  const ConfigState& c = configState();
  return fontListSteps() - c.FontSlider.position + row;
}

static bool fontRowHasName(int row) {
  const int index = fontIndexOfRow(row);
  return index >= 0 && index < configState().FontCount;
}

static LayoutRect fontRowRect(int row, int right) {
  return {kListLeft, kListTop + kListRowHeight * row, right, kListTop + kListRowHeight * (row + 1)};
}

// The list row under the pointer, or -1.
static int fontRowAt(int mx, int my) {
  for (int r = 0; r < kConfigFontRows; ++r) {
    if (inRect(fontRowRect(r, kListHitRight), mx, my)) return r;
  }
  return -1;
}

// Reads the Japanese faces of the machine; returns the slider position that shows the face in
// use in the top row (the last names when it is one of them), 0 when it is not in the list.
static int readFontList() {
  ConfigState& c = configState();
  std::memset(c.FontNames, 0, sizeof c.FontNames);
  c.FontCount = fontEnumerate(&c.FontNames[0][0], kConfigFontMax, 1);
  if (c.FontCount < 0) c.FontCount = 0;
  if (c.FontCount > kConfigFontMax) c.FontCount = kConfigFontMax;
  for (int i = 0; i < c.FontCount; ++i) debugPrint("%d : %s\n", i, c.FontNames[i]);
  int position = 0;
  for (int i = 0; i < c.FontCount; ++i) {
    if (std::strncmp(c.FontNames[i], settingsRow().font, kConfigFontNameBytes) == 0) {
      position = c.FontCount - i - 2;
      if (position < 3) position = 1;
      break;
    }
  }
  return position;
}

static void setUpFontSlider(int position) {
  ListSlider& s = configState().FontSlider;
  sliderSetup(s, kSliderX, kSliderWidth, kSliderTop, kSliderBottom, fontListSteps(), position);
  debugPrint("slider の位置は%d x = %d y = %d widht = %d height = %d divNum = %dだね\n", s.position,
             kSliderX, s.y, kSliderWidth, s.height, s.divNum);
}

// A press on list row r: that face becomes the message font (made smaller when its "漣" is wider
// than 30 pixels) and the list closes. A row without a name takes nothing.
static void pickFont(int row) {
  if (!fontRowHasName(row)) return;
  settingsSetFont(configState().FontNames[fontIndexOfRow(row)]);
  messageCreateFonts(settingsRow().font, 28, 5);
  const int width = fontTextWidth(messageFontEdged(), "漣");
  if (width > 30) {
    const int size = 840 / width;
    messageCreateFonts(settingsRow().font, size, 5);
    debugPrint("test font width is %d\n", size);
  }
  configState().FontListOpen = false;
  lockStep();
}

// [SECTION] Controls

static void leaveForTitle() {
  askForTitle(TitleSounds::Released);
  gfxSetBrightness(255, 255, 255);
  gfxSetBlend(kBlendNone, 255);
  changeScene(Scene::Title);
  configState().Leave = true;
}

// Hover or press of a control; ignored controls (the selected size, speed or pair half, the
// active tab) show nothing.
static void handleControl(int control, bool press) {
  ConfigState& c = configState();
  switch (control) {
    case kCfgTabGeneral:
    case kCfgTabText: {
      const int page = control == kCfgTabGeneral ? kConfigPageGeneral : kConfigPageText;
      if (c.Page == page) return;
      if (!press) return hover(control);
      c.Page = page;
      c.FontListOpen = false;
      restAll();
      lockStep();
      return;
    }
    case kCfgReturnToTitle:
      if (!press) return hover(control);
      leaveForTitle();
      return;
    case kCfgGameEnd:
      if (!press) return hover(control);
      changeScene(Scene::Quit);
      c.Leave = true;
      soundAndLock();
      return;
    case kCfgSize1280:
    case kCfgSize960:
    case kCfgSizeFull: {
      const WindowSize size = control == kCfgSize1280  ? kWindow1280x720
                              : control == kCfgSize960 ? kWindow960x540
                                                       : kFullScreen1920x1080;
      if (sizeSelected(size)) return;
      if (!press) return hover(control);
      if (size == kFullScreen1920x1080) {
        switchToFullScreen();
      } else {
        switchToWindow(size);
      }
      restAll();
      soundAndLock();
      return;
    }
    case kCfgDesignOn:
    case kCfgDesignOff: {
      const bool on = control == kCfgDesignOn;
      if (settingsRow().mouse_design == on) return;
      if (!press) return hover(control);
      settingsSetMouseDesign(on);
      winShowCursor(on ? 0 : 1);
      debugPrint(on ? "マウスデザインを使う設定にしたはずなんだけど...\n"
                    : "マウスデザインを使わない設定にしたはずなんだけど...\n");
      restAll();
      soundAndLock();
      return;
    }
    case kCfgAutoHideOn:
    case kCfgAutoHideOff:
    case kCfgSkipOn:
    case kCfgSkipOff: {
      const bool autoHide = control == kCfgAutoHideOn || control == kCfgAutoHideOff;
      const bool value = autoHide ? settingsRow().mouse_auto : settingsRow().skip;
      const bool on = control == kCfgAutoHideOn || control == kCfgSkipOn;
      if (value == on) return;
      if (!press) return hover(control);
      if (autoHide) {
        settingsSetMouseAuto(on);
      } else {
        settingsSetSkip(on);
      }
      restAll();
      soundAndLock();
      return;
    }
    case kCfgVoiceOn:
    case kCfgVoiceOff: {
      const bool on = control == kCfgVoiceOn;
      if (settingsRow().voice == on) return;
      if (!press) return hover(control);
      voiceSetOn(on);  // the same switch as the key V; stored with the settings
      restAll();
      soundAndLock();
      return;
    }
    case kCfgMuteBgm:
    case kCfgMuteSe:
    case kCfgMuteMain: {
      const int row = muteRow(control);
      int32_t& remembered = rememberedOf(row);
      if (levelOf(row) != 0) {
        if (!press) return hover(control);
        remembered = levelOf(row);
        applyLevel(row, 0);
        restAll();
      } else {
        if (remembered == 0 || !press) return;
        applyLevel(row, remembered);
        restAll();
        hover(control);
      }
      soundAndLock();
      return;
    }
    case kCfgReset:
      if (!press) return hover(control);
      settingsReset();
      c.Current[kCfgReset] = imagesOf(kCfgReset).on;
      lockStep();
      return;
    case kCfgSpeed1:
    case kCfgSpeed2:
    case kCfgSpeed3:
    case kCfgSpeed4: {
      const int speed = control - kCfgSpeed1 + 1;
      if (settingsRow().speed == speed) return;
      if (!press) return hover(control);
      setTextSpeed(speed);
      restAll();
      soundAndLock();
      return;
    }
    case kCfgFontField:
      if (!press) return hover(control);
      debugPrint("フォントの選択に入る予定だよ\n");
      c.FontListOpen = true;
      c.Current[kCfgFontField] = imagesOf(kCfgFontField).on;
      soundAndLock();
      return;
    default:
      return;
  }
}

// The control of this page under the pointer (the exit button excluded), or kCfgNone.
static int controlAt(int mx, int my) {
  const int page = configState().Page;
  for (int i = kCfgExit + 1; i < kCfgControlCount; ++i) {
    const ControlLayout& l = kControls[i];
    if ((l.page == kBothPages || l.page == page) && inRect(l.rect, mx, my)) return i;
  }
  return kCfgNone;
}

// Hover and presses of one frame while the latch is clear.
static void handleInput(int mx, int my) {
  ConfigState& c = configState();
  const int buttons = inMouseButtons();
  const bool press = (buttons & kMouseLeft) != 0;
  if ((buttons & kMouseRight) != 0) {
    c.Leave = true;
    return;
  }
  if (inRect(kControls[kCfgExit].rect, mx, my)) {
    if (c.Keys[kKeyEnter] || press) {
      c.Current[kCfgExit] = imagesOf(kCfgExit).on;
      holdInputLock();
      c.Leave = true;
    } else {
      hover(kCfgExit);
    }
    return;
  }
  if (c.FontListOpen) {
    // The open list takes every press: a row picks its face, anything else closes the list.
    if (!press) return;
    const int row = fontRowAt(mx, my);
    if (row >= 0) {
      pickFont(row);
    } else {
      c.FontListOpen = false;
      c.Current[kCfgFontField] = restingImage(kCfgFontField);
      lockStep();
    }
    return;
  }
  const int control = controlAt(mx, my);
  if (control != kCfgNone) {
    handleControl(control, press);
    return;
  }
  const int row = markRowAt(mx, my);
  const int mark = row >= 0 ? markAt(row, mx) : 0;
  if (mark > 0) {
    if (!press) return;  // the marks have no hover look
    applyLevel(row, mark);
    restAll();
    lockStep();
    return;
  }
  if (press) lockStep();
}

// The buttons the pad's focus moves between: the page's controls and level marks, the bottom
// bar and the exit; while the font list is open, its rows that hold a name.
static FocusRects configFocus() {
  const ConfigState& c = configState();
  FocusRects rects;
  auto add = [&rects](const LayoutRect& r) {
    rects.push_back(focusLayoutRect(r.x1, r.y1, r.x2, r.y2));
  };
  if (c.FontListOpen) {
    for (int r = 0; r < kConfigFontRows; ++r) {
      if (fontRowHasName(r)) add(fontRowRect(r, kListBoxRight));
    }
    return rects;
  }
  for (const ControlLayout& l : kControls) {
    if (l.page == kBothPages || l.page == c.Page) add(l.rect);
  }
  for (const MarkRowLayout& m : kMarkRows) {
    if (m.page != c.Page) continue;
    for (int k = 1; k <= kConfigMarks; ++k) {
      const int x1 = m.firstX + kMarkPitch * (k - 1);
      add({x1, m.y1, x1 + kMarkWidth, m.y2});
    }
  }
  return rects;
}

// [SECTION] Drawing

static void drawControl(int control) {
  drawStretched(kControls[control].rect, configState().Current[control]);
}

static void drawMarks(int row) {
  const MarkRowLayout& m = kMarkRows[row];
  const int level = levelOf(row);
  for (int k = 1; k <= kConfigMarks; ++k) {
    const int x1 = m.firstX + kMarkPitch * (k - 1);
    drawStretched({x1, m.y1, x1 + kMarkWidth, m.y2},
                  k <= level ? configState().MarkOn : configState().MarkOff);
  }
}

static void drawTextIn(int x, int y, double scale, const char* text, uint32_t colour) {
  fontDrawTextScaled(px(x), py(y), scale * display().ScaleX, scale * display().ScaleY, text, colour,
                     messageFontPlain(), colorOf(0, 0, 0), 0);
}

static void drawText(int x, int y, double scale, const char* text) {
  drawTextIn(x, y, scale, text, colorOf(255, 255, 255));
}

// The voice's panel, heading and pair.
static void drawVoiceRow() {
  const LayoutRect& r = kVoicePanel;
  gfxSetBlend(kBlendAlpha, 170);
  gfxFillBox(px(r.x1), py(r.y1), px(r.x2), py(r.y2), colorOf(14, 14, 30));
  gfxSetBlend(kBlendNone, 255);
  gfxDrawBox(px(r.x1), py(r.y1), px(r.x2), py(r.y2), colorOf(150, 116, 66), 0);
  drawTextIn(kVoiceHeadingX, kVoiceHeadingY, 0.8, "◆", colorOf(240, 170, 70));
  drawTextIn(kVoiceHeadingX + 34, kVoiceHeadingY - 4, 1.0, kVoiceHeading, colorOf(255, 255, 255));
  drawTextIn(kVoiceHeadingX + 36, kVoiceHeadingY + 40, 0.55, kVoiceHeadingLatin,
             colorOf(170, 176, 200));
  drawControl(kCfgVoiceOn);
  drawControl(kCfgVoiceOff);
}

static void drawPreview() {
  const ConfigState& c = configState();
  drawStretched(kPreviewBack, c.PreviewBack);
  gfxSetBlend(kBlendAlpha, messageWindowAlpha());
  drawStretched(kPreviewWindow, c.PreviewWindow);
  gfxSetBlend(kBlendNone, 255);
  drawText(1052, 664, kPreviewTextScale, "サンプル");
  for (int i = 0; i < 3; ++i) {
    drawText(1090, static_cast<int>(690 + 28.6875 * i), kPreviewTextScale, kPreviewLines[i]);
  }
  drawStretched(kPreviewWindow, c.PreviewFunctions);
}

static void drawFontList() {
  const ConfigState& c = configState();
  gfxSetBlend(kBlendAlpha, 66);
  for (int r = 0; r < kConfigFontRows; ++r) {
    const LayoutRect box = fontRowRect(r, kListBoxRight);
    gfxFillBox(px(box.x1), py(box.y1), px(box.x2), py(box.y2), colorOf(255, 255, 255));
  }
  gfxSetBlend(kBlendNone, 255);
  for (int r = 0; r < kConfigFontRows; ++r) {
    if (fontRowHasName(r)) {
      drawText(kListTextX, kListTextY + kListRowHeight * r, 1.0, c.FontNames[fontIndexOfRow(r)]);
    }
  }
  sliderDraw(c.FontSlider, backlogView().SliderOff);
}

static void drawGeneralPage() {
  const ConfigState& c = configState();
  gfxDrawImageStretched(0, 0, px(1920), py(1080), c.BackGeneral, 1);
  for (int i = kCfgSize1280; i <= kCfgReset; ++i) drawControl(i);
  for (int row = kCfgRowBgm; row <= kCfgRowMain; ++row) drawMarks(row);
}

static void drawTextPage() {
  const ConfigState& c = configState();
  gfxDrawImageStretched(0, 0, px(1920), py(1080), c.BackText, 1);
  for (int i = kCfgSkipOn; i <= kCfgSpeed4; ++i) drawControl(i);
  drawMarks(kCfgRowOpacity);
  drawPreview();
  drawControl(kCfgFontField);
  drawText(kListTextX, kListTextY, 1.0, settingsRow().font);
  drawVoiceRow();
  if (c.FontListOpen) drawFontList();
}

static void drawScreen() {
  const ConfigState& c = configState();
  if (c.Page == kConfigPageGeneral) {
    drawGeneralPage();
  } else {
    drawTextPage();
  }
  for (int i = kCfgTabGeneral; i <= kCfgGameEnd; ++i) drawControl(i);
  drawControl(kCfgExit);
  if (menusMouseDesign() && !c.SystemCursorShown) menusDrawCursor(c.MouseX, c.MouseY);
}

// [SECTION] Entry and leaving

static void enterConfig() {
  ConfigState& c = configState();
  c.ResultScene = previousScene();
  c.Leave = false;
  loadImages();
  c.Page = kConfigPageGeneral;
  c.FontListOpen = false;
  restAll();
  holdInputLock();
  c.Hovered = kCfgNone;
  c.HoverResetPending = false;
  c.SystemCursorShown = false;
  std::memset(c.Keys, 0, sizeof c.Keys);
  const int position = readFontList();
  if (!display().FullScreen) debugPrint("ここからしばらくは僕はサポートから離れるよ\n");
  setUpFontSlider(position);
  settingsLoad();
  restAll();
}

static void storeSettings() {
  const SettingsRow& s = settingsRow();
  DbSettingsRow row;
  row.dgm_vol = s.dgm_vol;
  row.se_vol = s.se_vol;
  row.main_vol = s.main_vol;
  row.window_size = display().window_size;
  row.window_pct = s.window_pct;
  row.mouse_design = s.mouse_design ? 1 : 0;
  row.mouse_auto = s.mouse_auto ? 1 : 0;
  row.speed = s.speed;
  row.font = s.font;
  row.skip = s.skip ? 1 : 0;
  row.check_flg = 0;
  row.right_flg = s.font;  // nothing reads it; it holds the face name as shipped files do
  row.voice = s.voice ? 1 : 0;
  const DbSettingsStore r = dbStoreSettings(row);
  const bool stored = r.step == kDbDone && r.commit == 0;
  noticeShow(stored ? "Settings stored."
                    : "Settings not stored: the save file could not be written.");
  if (r.step == kDbDone) {
    debugPrint("設定値を保存だね、任せて \n");
  } else {
    debugPrint("ごめんね失敗したみたいEXTREME\n");
    if (r.step == kDbNotFound) debugPrint("設定の行が見つからないから、何も保存できなかったよ\n");
  }
  if (r.commit > 0) debugPrint("あれ、完了できない？ %d\n", r.commit);
  if (r.rollback >= 0) debugPrint("保存はやめて、元に戻しておいたよ\n");
}

static Scene leaveConfig() {
  ConfigState& c = configState();
  gfxClearScreen();
  const Scene scene = currentScene();
  const bool dropped = scene == Scene::Title || scene == Scene::Quit;
  if (!dropped) storeSettings();
  c.Page = kConfigPageGeneral;
  c.FontListOpen = false;
  holdInputLock();
  settingsLoad();
  windowFollowsSettings();
  sysWait(kLeaveWaitMs);
  setInputLockTime(sysNowMs());
  showCursorForDesign();
  debugPrint("やあ、ただいま\n");
  return dropped ? scene : c.ResultScene;
}

// [SECTION] The scene

Scene configScene() {
  ConfigState& c = configState();
  enterConfig();
  ModalScreen screen;
  // Left with Escape once it is let go: nothing stored, nothing read back. The key is up, so the
  // scene that comes next does not take the same press as its own.
  screen.escape = EscapeRule::kReleaseAtOnce;
  screen.sleepMs = kModalFrameDelay;
  screen.keys = c.Keys;
  screen.goesOn = [&c] { return !c.Leave; };
  screen.step = [&c](const ModalFrame& frame) {
    inMousePos(&c.MouseX, &c.MouseY);
    followWindowMode();
    systemCursorUpkeep(c.MouseY, menusMouseDesign(), c.SystemCursorShown);
    const bool sliderShown = c.FontListOpen && c.Page == kConfigPageText;
    if (sliderShown) {
      sliderDrag(c.FontSlider, c.MouseX, c.MouseY, (inMouseButtons() & kMouseLeft) != 0,
                 display().ScaleX, display().ScaleY);
    }
    if (!frame.escaping) {
      if (!latchState().InputLock) {
        handleInput(c.MouseX, c.MouseY);
      } else if (!c.Keys[kKeyEnter] && (inMouseButtons() & kMouseLeft) == 0) {
        releaseInputLock();
        debugPrint("ロックを解除したよ\n");
      }
    }
  };
  screen.draw = drawScreen;
  screen.focus = configFocus;
  screen.afterPresent = [&c] {
    if (c.HoverResetPending) {
      if (c.Hovered != kCfgNone) c.Current[c.Hovered] = restingImage(c.Hovered);
      c.HoverResetPending = false;
      c.Hovered = kCfgNone;
    }
  };
  if (runModalLoop(screen) != ModalEnd::kLeft) {
    // The window closed, or Escape was let go.
    gfxClearScreen();
    return c.ResultScene;
  }
  return leaveConfig();
}
