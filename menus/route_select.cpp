// Route selection: a full-screen picture, the question in the message window with the toolbar
// shown disabled, four answers and a return button drawn with the choice-button images.
#include "menus/route_select.h"

#include <cstring>

#include "core/display.h"
#include "core/handles.h"
#include "core/input.h"
#include "core/run_flags.h"
#include "core/scene.h"
#include "core/widgets.h"
#include "menus/menus_internal.h"
#include "menus/screenshot.h"
#include "script/loader.h"
#include "stage/choice.h"
#include "stage/focus.h"
#include "stage/message_state.h"
#include "stage/message_window.h"
#include "stage/modal_loop.h"

// [SECTION] The route table: label and script of each entry, row x 2 + column.

struct RouteEntry {
  char label[128];
  char script[132];
};

static const RouteEntry kRouteTable[3][2] = {
    {{"止めたい", "./script/usa.rvk5"}, {"止めてはならない", "./script/wav.rvk5"}},
    {{"したい", "./script/maf.rvk5"}, {"殺したい", "./script/bst.rvk5"}},
    {{"グランドPV", "./script/gpv.rvk5"}, {"スタートへ戻る", "NULL"}},
};

constexpr int kReturnButton = 5;
constexpr int kQuestionDelayMs = 400;
constexpr int kRouteFrameSleepMs = 40;
static const char* const kQuestion = "貴方にとって自殺は、";

// Layout (1920 x 1080 layout units).
constexpr int kLeftX1 = 155, kLeftX2 = 805, kRightX1 = 960, kRightX2 = 1610;
constexpr int kRowY1 = 330, kRowY2 = 430, kRowPitch = 130;
constexpr int kLeftLabelX = 235, kRightLabelX = 1040, kLabelY = 352;

static int px(int layout, double scale) { return static_cast<int>(layout * scale); }

int routeButtonAt(int x, int y, double sx, double sy) {
  const bool left = x >= px(kLeftX1, sx) && x <= px(kLeftX2, sx);
  const bool right = x >= px(kRightX1, sx) && x <= px(kRightX2, sx);
  if ((!left && !right) || y < px(200, sy) || y > px(690, sy)) return kRouteNone;
  const int column = left ? 0 : 1;
  if (y >= px(kRowY1, sy) && y <= px(kRowY2, sy)) return column;
  if (y >= px(kRowY1 + kRowPitch, sy) && y <= px(kRowY2 + kRowPitch, sy)) return 2 + column;
  if (right && y >= px(590, sy)) return kReturnButton;
  return kRouteNone;
}

const char* routeScriptPath(int button) {
  if (button < 0 || button > 3) return nullptr;
  return kRouteTable[button / 2][button % 2].script;
}

// [SECTION] Entry and leaving

// The decision sound of this scene: "./decided01.ogg" beside the program, else the title's.
static void loadDecideSe() {
  MenusState& m = menusState();
  if (m.DecideSe != 0) sndDelete(m.DecideSe);
  m.DecideSe = sndLoad("./decided01.ogg", 3, -1);
  if (m.DecideSe < 1) m.DecideSe = sndLoad("./se/decided01.ogg", 3, -1);
}

// The choice-button images of the message window's current view.
static const ButtonImages& buttonImages() { return choiceImagesForView(messageView().ViewIndex); }

// The question whole at once in the message window, the toolbar in its disabled look.
static void showQuestion() {
  messageSetText("mess", kQuestion, "", "");
  const int length = static_cast<int>(std::strlen(kQuestion));  // 20 bytes
  messageSetLastLine(0, length);
  messageRevealAll();
  setReadProgress(-1);  // the question never shows in the colour of read text
  toolbarShowOutImages();
}

static void enterRouteSelect() {
  MenusState& m = menusState();
  m.RouteStartMs = sysNowMs();
  m.RouteQuestionPlayed = false;
  m.RouteSelected = kRouteNone;
  loadDecideSe();
  releaseSound(m.RouteQuestionSe);
  releaseImage(m.RouteBack);
  m.RouteQuestionSe = sndLoad("./se/尊厳維持装置.mp3", 3, -1);
  m.RouteBack = gfxLoadImage("./01/rootSelect.png", 0);
  sndSetVolume(menusSeVolume(), m.DecideSe);
  sndSetVolume(menusSeVolume(), m.RouteQuestionSe);
  setAutoMode(false);
  setSkipMode(false);
  choiceInit();
  messageWindowInit();
  winShowCursor(menusMouseDesign() ? 0 : 1);
  m.RouteSystemCursorShown = false;
  showQuestion();
  const ButtonImages& images = buttonImages();
  for (ImageHandle& h : m.RouteCurrent) h = images.off;
}

static void leaveRouteSelect() {
  MenusState& m = menusState();
  if (m.RouteSelected == kReturnButton) {
    changeScene(Scene::Title);
    messageSetText("mess", "", "", "");
  } else if (const char* path = routeScriptPath(m.RouteSelected)) {
    // A new game: no choice of an earlier play stays pending.
    setChoicePending(false);
    loadScript(path);
  } else {
    changeScene(Scene::Title);  // no route chosen: back to the title
  }
  releaseSound(m.RouteQuestionSe);
  messageWindowInit();
  setSkipMode(false);
  toolbarLoadImages();  // the toolbar back to its Off looks of the current view
  takeInputLock();
  sndPlay(m.DecideSe, kPlayOnce, 1);
  sysWait(500);
  releaseImage(m.RouteBack);
  winShowCursor(menusMouseDesign() ? 0 : 1);
}

// [SECTION] Frame steps

static void hitTest(const uint8_t* keys, int mx, int my) {
  MenusState& m = menusState();
  const int button = routeButtonAt(mx, my, display().ScaleX, display().ScaleY);
  if (button == kRouteNone) return;
  if (button != m.RouteSelected) {
    if (button == kReturnButton) {
      debugPrint("スタート画面に戻るの？\n");
    } else {
      debugPrint("読み込むスクリプトファイルは%sの予定だよ\n", routeScriptPath(button));
    }
    m.RouteSelected = button;
  }
  const ButtonImages& images = buttonImages();
  const bool pressed = keys[kKeyEnter] || (inMouseButtons() & kMouseLeft) != 0;
  // A press still held from the title's start button chooses nothing: the latch must be
  // released first.
  if (!pressed || latchState().InputLock) {
    m.RouteCurrent[button] = images.over;
    return;
  }
  m.RouteCurrent[button] = images.on;
  setScriptStopped(false);
  changeScene(button == kReturnButton ? Scene::Title : Scene::Script);
}

static void drawRouteSelect(int mx, int my) {
  const MenusState& m = menusView();
  const double sx = display().ScaleX;
  const double sy = display().ScaleY;
  const double tx = display().ScreenWidth / 1280.0;
  const double ty = display().ScreenHeight / 720.0;
  const uint32_t white = colorOf(255, 255, 255);
  const FontHandle font = messageFontEdged();
  gfxDrawImageStretched(0, 0, px(1920, sx), px(1080, sy), m.RouteBack, 1);
  for (int row = 0; row < 3; ++row) {
    const int y1 = kRowY1 + kRowPitch * row;
    const int y2 = kRowY2 + kRowPitch * row;
    const int ly = kLabelY + kRowPitch * row;
    if (row < 2) {
      gfxDrawImageStretched(px(kLeftX1, sx), px(y1, sy), px(kLeftX2, sx), px(y2, sy),
                            m.RouteCurrent[row * 2], 1);
      fontDrawTextScaled(px(kLeftLabelX, sx), px(ly, sy), tx, ty, kRouteTable[row][0].label, white,
                         font, 0, 0);
    }
    gfxDrawImageStretched(px(kRightX1, sx), px(y1, sy), px(kRightX2, sx), px(y2, sy),
                          m.RouteCurrent[row * 2 + 1], 1);
    fontDrawTextScaled(px(kRightLabelX, sx), px(ly, sy), tx, ty, kRouteTable[row][1].label, white,
                       font, 0, 0);
  }
  messageWindowStep(scriptLineBeyondRead());
  messageWindowDraw();
  if (menusMouseDesign() && !m.RouteSystemCursorShown) menusDrawCursor(mx, my);
}

// The buttons the pad's focus moves between: the four answers and the return button.
static FocusRects routeFocus() {
  FocusRects rects;
  for (int row = 0; row < 3; ++row) {
    const int y1 = kRowY1 + kRowPitch * row, y2 = kRowY2 + kRowPitch * row;
    if (row < 2) rects.push_back(focusLayoutRect(kLeftX1, y1, kLeftX2, y2));
    rects.push_back(focusLayoutRect(kRightX1, y1, kRightX2, y2));
  }
  return rects;
}

// [SECTION] The scene

void routeSelectScene() {
  MenusState& m = menusState();
  enterRouteSelect();
  const uint8_t* keys = frameKeys();
  int mx = 0, my = 0;
  ModalScreen screen;
  screen.escape = EscapeRule::kDown;  // Escape ends the program
  screen.sleepMs = kRouteFrameSleepMs;
  screen.goesOn = [] { return currentScene() == Scene::RouteSelect; };
  screen.step = [&](const ModalFrame&) {
    if (!m.RouteQuestionPlayed && sysNowMs() - m.RouteStartMs >= kQuestionDelayMs) {
      sndPlay(m.RouteQuestionSe, kPlayOnce, 1);
      m.RouteQuestionPlayed = true;
    }
    inMousePos(&mx, &my);
    systemCursorUpkeep(my, menusMouseDesign(), m.RouteSystemCursorShown);
    // The latch is released only in full screen or while the window is active.
    const bool active = display().FullScreen || winIsActive();
    if (latchState().InputLock) {
      if (active && !keys[kKeyEnter] && (inMouseButtons() & kMouseLeft) == 0) {
        releaseInputLock();
        debugPrint("ロックを解除したよ\n");
      }
    } else {
      inWheel(1);
      if (active) screenshotKeyRule();
    }
    hitTest(keys, mx, my);
  };
  screen.draw = [&] { drawRouteSelect(mx, my); };
  screen.focus = routeFocus;
  screen.afterPresent = [&] {
    screenshotAfterPresent();
    if (m.RouteSelected != kRouteNone) m.RouteCurrent[m.RouteSelected] = buttonImages().off;
  };
  if (runModalLoop(screen) != ModalEnd::kLeft) {
    // The window closed or Escape: the program ends.
    releaseSound(m.RouteQuestionSe);
    releaseImage(m.RouteBack);
    askForProgramEnd();
    return;
  }
  leaveRouteSelect();
}
