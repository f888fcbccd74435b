// The armoured-suit overlay: its pictures, the boot sequence and the panels drawn and stepped
// frame by frame, and the lamps, windows and alert the script switches.
//
// [SECTION] Helpers
// [SECTION] Pictures and reset
// [SECTION] On and off
// [SECTION] Lamps, modes and alert
// [SECTION] Windows
// [SECTION] The boot
// [SECTION] The panels
#include "usa/usa.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/display.h"
#include "core/handles.h"
#include "core/run_flags.h"
#include "stage/effects.h"
#include "stage/graph.h"
#include "stage/message_state.h"
#include "stage/message_window.h"
#include "text/sjis.h"
#include "usa/usa_internal.h"

// ---------------------------------------------------------------------------------------------
// [SECTION] Helpers
// ---------------------------------------------------------------------------------------------

static UsaState gUsa;

UsaState& usaState() { return gUsa; }
const UsaState& usaView() { return gUsa; }
void usaStateReset() { gUsa = UsaState{}; }

namespace {

// The load graph turns by kGraphStep radians a frame; a half-turn (3.1415 radians) is 18 steps.
constexpr double kGraphStep = 0.17452777777777778;
constexpr int kStepsPerHalfTurn = 18;

const char* const kLampPaths[kUsaLampCount][2] = {
    {"./06/stndbyMode_off.png", "./06/stndbyMode_on.png"},
    {"./06/suppressionMode_off.png", "./06/suppressionMode_on.png"},
    {"./06/highFmode_off.png", "./06/highFmode_on.png"},
    {"./06/raderEoff.png", "./06/raderEon.png"},
    {"./06/ECM_off.png", "./06/ECM_on.png"},
};

// The picture at path in h, the one it held released first; -1 when it does not load.
void replaceImage(ImageHandle& h, const char* path) {
  releaseImage(h);
  h = gfxLoadImage(path, 0);
  if (h < 1) h = -1;
}

// A layout coordinate in pixels of the current screen, truncated.
int lx(double x) { return static_cast<int>(x * display().ScaleX); }
int ly(double y) { return static_cast<int>(y * display().ScaleY); }

void drawLayout(int x1, int y1, int x2, int y2, ImageHandle image) {
  if (image > 0) gfxDrawImageStretched(lx(x1), ly(y1), lx(x2), ly(y2), image, 1);
}
void drawOverScreen(ImageHandle image) { drawLayout(0, 0, 1920, 1080, image); }
void clipLayout(int x1, int y1, int x2, int y2) { gfxSetClipRect(lx(x1), ly(y1), lx(x2), ly(y2)); }

// Sets a stage flag of the boot, printing its line the first time only.
void raise(bool& flag, const char* line) {
  if (flag) return;
  flag = true;
  debugPrint("%s", line);
}

// True when path fits a 300-byte overlay field; otherwise prints the refusal line (a cut path
// would name another file).
bool fitsTag(const char* path) {
  if (std::strlen(path) < static_cast<size_t>(kUsaTagBytes)) return true;
  debugPrint("ファイル名が長すぎて読み込めないよ(%d バイトまで): %s\n", kUsaTagBytes - 1, path);
  warnPrint("picture \"%s\" not loaded: longer than the %d bytes the overlay keeps",
            sjisToUtf8(path).c_str(), kUsaTagBytes - 1);
  return false;
}

// A surface the size of the screen in h: the one held when it has that size (it is reused),
// else a new one.
void screenSurface(ImageHandle& h) {
  int w = 0, height = 0;
  if (h > 0 && gfxImageSize(h, &w, &height) == 0 && w == display().ScreenWidth &&
      height == display().ScreenHeight) {
    return;
  }
  releaseImage(h);
  h = gfxMakeScreen(display().ScreenWidth, display().ScreenHeight, 1);
  if (h < 1) h = -1;
}

// The stage draws over the overlay and counts it among the effects: it is told whenever the
// overlay goes on or off and when its main monitor comes up.
void handOverlayToStage() {
  const UsaState& u = usaState();
  stageSetOverlay(u.UsaActive, u.UsaMainMonitor);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] Pictures and reset
// ---------------------------------------------------------------------------------------------

void usaLoadImages() {
  UsaState& u = usaState();
  if (!u.UsaImagesPending) return;
  u.UsaImagesPending = false;
  replaceImage(u.UsaCutInImage, "./06/cutIn_boot.png");
  releaseImage(u.UsaCircleMask);
  u.UsaCircleMask = gfxLoadBlendImage("./back/whiteCircle2.png");
  if (u.UsaCircleMask < 1) u.UsaCircleMask = -1;
  ImageHandle alt = gfxLoadImage("./06/cutIn_boot_alt.png", 0);
  u.UsaCutInAltLoaded = alt > 0;
  releaseImage(alt);
  replaceImage(u.UsaCenterMessImage, "./06/centerMess.png");
  replaceImage(u.UsaGraphImage, "./06/circleGraph.png");
  replaceImage(u.UsaPanelImage, "./06/battleUI_normalMode.png");
  replaceImage(u.UsaMessageImage, "06/messageWindow3.png");
  replaceImage(u.UsaArmorBattery, "./06/armorBattery_100per.png");
  replaceImage(u.UsaCartridgeBattery, "./06/CartridgeBattery_100per.png");
  for (int lamp = 0; lamp < kUsaLampCount; ++lamp) {
    for (int look = 0; look < 2; ++look)
      replaceImage(u.UsaLampImages[lamp][look], kLampPaths[lamp][look]);
    u.UsaLampOn[lamp] = false;
  }
  replaceImage(u.UsaComWinImage, "./06/comWin.png");
  replaceImage(u.UsaZoomWinImage, "./06/zoomWindow.png");
  replaceImage(u.UsaAlertImage, "./06/alert_danger.png");
  replaceImage(u.UsaBackdropImage, "./back/blasckFilter.png");
  screenSurface(u.UsaCutInSurface);
}

void usaReset() {
  UsaState& u = usaState();
  ImageHandle* pictures[] = {
      &u.UsaCutInImage,   &u.UsaCircleMask,   &u.UsaCenterMessImage, &u.UsaGraphImage,
      &u.UsaPanelImage,   &u.UsaMessageImage, &u.UsaArmorBattery,    &u.UsaCartridgeBattery,
      &u.UsaComWinImage,  &u.UsaZoomWinImage, &u.UsaAlertImage,      &u.UsaBackdropImage,
      &u.UsaEnemyImage,   &u.UsaCutInSurface, &u.UsaZoomImage,       &u.UsaZoomSurface,
      &u.UsaComFaceImage,
  };
  for (ImageHandle* h : pictures) releaseImage(*h);
  for (auto& lamp : u.UsaLampImages) {
    for (ImageHandle& h : lamp) releaseImage(h);
  }
  u = UsaState{};  // every counter and flag at its start value, UsaImagesPending set
  handOverlayToStage();
  setStageHold(false);
}

bool usaActive() { return usaState().UsaActive; }

bool usaShown() { return usaState().UsaActive && messageView().ViewIndex == 3; }

// ---------------------------------------------------------------------------------------------
// [SECTION] On and off
// ---------------------------------------------------------------------------------------------

void usaStart(bool on) {
  UsaState& u = usaState();
  u.UsaActive = on;
  handOverlayToStage();
  setStageHold(on);
  u.UsaCircleW = 0;
  u.UsaCircleH = 0;
  if (!on) return;
  // The end of the boot releases the hold: it runs again when the overlay was booted already
  // (armour on twice), which shows it booted at once instead of holding the script for ever.
  u.UsaBootDone = false;
  messageWindowInit();
  usaLoadImages();
  effectModeOverlayBoot();
  messageSetSpeaker("mess");
}

void usaArmourOff() {
  UsaState& u = usaState();
  u.UsaActive = false;
  handOverlayToStage();
  setStageHold(false);
  u.UsaZoomHolds = false;
  u.UsaCircleW = 0;
  u.UsaCircleH = 0;
  messageSetView(0);
  u.UsaBootDone = false;
}

void usaSetBooted() {
  UsaState& u = usaState();
  u.UsaMainMonitor = u.UsaMessageMonitor = u.UsaMessageUp = true;
  handOverlayToStage();
  u.UsaLampsUp = u.UsaRadarUp = u.UsaBodyUp = u.UsaArmsUp = u.UsaBootDone = true;
  u.UsaFlashAlpha = 0;
  u.UsaBootStage = 0;
  u.UsaMessageH = 320;
  u.UsaRadarW = 402;
  u.UsaBodyW = 330;
  u.UsaArmsW = 330;
  u.UsaCircleW = static_cast<int32_t>(1920 * display().ScaleX);
  u.UsaCircleH = static_cast<int32_t>(1080 * display().ScaleY);
  u.UsaPanelW = display().ScreenWidth;
  u.UsaGraphAngle = 0.0;
  u.UsaGraphSteps = 0;
  u.UsaLampW = static_cast<int32_t>(406 * display().ScaleX);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Lamps, modes and alert
// ---------------------------------------------------------------------------------------------

void usaSetLamp(UsaLamp lamp, bool on) {
  if (lamp >= 0 && lamp < kUsaLampCount) usaState().UsaLampOn[lamp] = on;
}

void usaSetEcm(bool on) {
  UsaState& u = usaState();
  usaSetLamp(kUsaLampEcm, on);
  usaSetLamp(kUsaLampRadar, on);
  u.UsaEcm = on;
  debugPrint(on ? "us1.ecmを起動\n専用回線を開くよ\n" : "ECMを解除したよ\n");
}

void usaSetSuppression(bool on) {
  usaState().UsaSuppression = on;
  usaSetLamp(kUsaLampSuppression, on);
  debugPrint(on ? "サプレッションモードを起動\n" : "サプレッションモードを終了するよ\n");
}

void usaSetHighFration(bool on) {
  usaState().UsaHighFration = on;
  usaSetLamp(kUsaLampHighFration, on);
  debugPrint(on ? "ハイフレーションモードを起動\n限界時間に注意してね\n"
                : "ハイフレーションモードを終了するよ\nあとでちゃんと整備しなきゃね\n");
}

void usaSetAlert(bool on) {
  usaState().UsaAlertOn = on;
  debugPrint(on ? "損傷甚大……これ以上はまずいね\n"
                : "アラート解除、通常状態ってことでいいのかな\n");
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Windows
// ---------------------------------------------------------------------------------------------

int comWindowOpen(const char* path) {
  UsaState& u = usaState();
  if (!fitsTag(path)) return -1;
  if (!u.UsaComOn) {
    u.UsaComOn = true;
    debugPrint("通信が入ったね\n\t回線を開くよ......無駄話だったら承知しないよ？\n");
    u.UsaComW = 0;
  }
  sjisCopyBounded(u.UsaComFace, sizeof u.UsaComFace, path);
  replaceImage(u.UsaComFaceImage, path);
  if (u.UsaComFaceImage < 1) {
    debugPrint("知らない人からの通信だね、少し用心したほうがいいかもしれない\n");
    replaceImage(u.UsaComFaceImage, "./back/NoData.jpg");
  }
  return 0;
}

void comWindowClose() {
  usaState().UsaComOn = false;
  debugPrint("以上、通信終わり......回線を閉じるね\n");
}

// Opens the zoom window when it is closed (its opening width stays what it was).
static void openZoomWindow() {
  UsaState& u = usaState();
  if (u.UsaZoomOn) return;
  u.UsaZoomOn = true;
  debugPrint("遠くを見たいのかい\n仕方ないね、ズームするよ\n");
}

void zoomWindowOpen(int x, int y, int w, int h) {
  UsaState& u = usaState();
  // A script's fields are pinned with their line; a save's come here as stored, so the sums
  // below stay in range only when each side is held within the stage's reach here too.
  x = std::clamp(x, -kStagePositionLimit, kStagePositionLimit);
  y = std::clamp(y, -kStagePositionLimit, kStagePositionLimit);
  w = std::clamp(w, -kStagePositionLimit, kStagePositionLimit);
  h = std::clamp(h, -kStagePositionLimit, kStagePositionLimit);
  openZoomWindow();
  std::snprintf(u.UsaZoomTag, sizeof u.UsaZoomTag, "pointed,%d,%d,%d,%d", x, y, w, h);
  u.UsaZoomRect[0] = x;
  u.UsaZoomRect[1] = y;
  u.UsaZoomRect[2] = w;
  u.UsaZoomRect[3] = h;
  releaseImage(u.UsaZoomImage);
  screenSurface(u.UsaZoomSurface);
  if (u.UsaZoomSurface > 0) {
    gfxSetDrawTarget(u.UsaZoomSurface);
    gfxClearScreen();  // the surface is reused: the last capture goes
    gfxSetClipRect(lx(x), ly(y), lx(x + w), ly(y + h));
    stageStepViews();  // the capture runs one step of the slots, as a frame does
    stageDrawViews();
    gfxSetDrawTarget(kBackBuffer);
    gfxResetClipRect();
    u.UsaZoomImage = gfxSubImage(lx(x), ly(y), lx(w), ly(h), u.UsaZoomSurface);
    if (u.UsaZoomImage < 1) u.UsaZoomImage = -1;
  }
  setStageHold(true);
  u.UsaZoomHolds = true;
}

int zoomWindowFromPicture(const char* path) {
  UsaState& u = usaState();
  if (!fitsTag(path)) return -1;
  openZoomWindow();
  u.UsaZoomW = 0;
  sjisCopyBounded(u.UsaZoomTag, sizeof u.UsaZoomTag, path);
  // No stage rectangle: a save then stores zh 0, which restores the picture.
  for (int32_t& v : u.UsaZoomRect) v = 0;
  replaceImage(u.UsaZoomImage, path);
  return 0;
}

void zoomWindowClose() {
  usaState().UsaZoomOn = false;
  debugPrint("ズームおわり！\n");
}

// ---------------------------------------------------------------------------------------------
// [SECTION] The boot
// ---------------------------------------------------------------------------------------------

// The monitor panel opened to UsaPanelW either side of the screen's middle, at opacity 200.
static void drawMonitorPanel() {
  const UsaState& u = usaView();
  gfxSetClipRect(display().ScreenWidth / 2 - u.UsaPanelW, 0,
                 display().ScreenWidth / 2 + u.UsaPanelW, display().ScreenHeight);
  gfxSetBlend(kBlendAlpha, 200);
  drawOverScreen(u.UsaPanelImage);
  gfxResetClipRect();
}

// One step of the cut-in: the white circle grows, then the cut-in fades and the monitor panel
// opens; once it is open the main monitor is up.
static void stepCutIn() {
  UsaState& u = usaState();
  const int W = display().ScreenWidth, H = display().ScreenHeight;
  u.UsaCutInBrightness = false;
  if (u.UsaCircleW < 10 * W) {
    u.UsaCircleW += W / 10;
    u.UsaCircleH += H / 10;
  } else {
    u.UsaFlashAlpha -= 10;
    if (u.UsaFlashAlpha <= 0) {
      u.UsaFlashAlpha = 0;
      u.UsaCutInBrightness = true;
    }
  }
  if (u.UsaFlashAlpha <= 100) {
    u.UsaPanelW += W / 15;
    if (u.UsaPanelW > W) {
      u.UsaMainMonitor = true;
      u.UsaMessageMonitor = true;
      handOverlayToStage();
      debugPrint("Uniteral Sapression Armer Operation System 起動を確認\n起動フェーズに移行\n");
    }
  }
  screenSurface(u.UsaCutInSurface);
}

// The white circle cuts the boot picture away (subtractive) in the cut-in surface, which is
// drawn over the screen at the cut-in's opacity.
static void drawCutIn() {
  const UsaState& u = usaView();
  const int W = display().ScreenWidth, H = display().ScreenHeight;
  if (u.UsaCutInBrightness) gfxSetBrightness(255, 255, 255);
  if (u.UsaCutInSurface < 1) return;
  gfxSetDrawTarget(u.UsaCutInSurface);
  gfxClearScreen();
  gfxSetBlend(kBlendNone, 0);
  if (u.UsaCutInImage > 0) gfxDrawImageStretched(0, 0, W, H, u.UsaCutInImage, 1);
  gfxSetBlend(kBlendSub, 255);
  if (u.UsaCircleMask > 0) {
    gfxDrawImageStretched(-u.UsaCircleW, -u.UsaCircleH, W + u.UsaCircleW, H + u.UsaCircleH,
                          u.UsaCircleMask, 1);
  }
  gfxSetDrawTarget(kBackBuffer);
  gfxSetBlend(kBlendAlpha, u.UsaFlashAlpha);
  gfxDrawImage(0, 0, u.UsaCutInSurface, 1);
}

// One step of the boot: the load graph's three half-turns, the centre message sweeping in, then
// the cut-in and the monitor panel.
static void stepBoot() {
  UsaState& u = usaState();
  u.UsaBackdropAlpha = u.UsaFlashAlpha;  // the backdrop shows at the opacity before the cut-in's
  // Counted in whole steps: 18 steps make 3.1415 radians exactly, which summed up in floating
  // point falls short of it and would take a 19th frame.
  u.UsaGraphSteps += 1;
  u.UsaGraphAngle = u.UsaGraphSteps * kGraphStep;
  if (u.UsaGraphSteps >= kStepsPerHalfTurn) {
    u.UsaGraphAngle = 0.0;
    u.UsaGraphSteps = 0;
    if (u.UsaBootStage < 3) {
      u.UsaBootStage += 1;
      debugPrint("OSロード中……第%d段階クリア\n", u.UsaBootStage);
    }
  }
  if (u.UsaBootStage == 3 && u.UsaCenterW < 1920) {
    u.UsaCenterW += 120;
    if (u.UsaCenterW >= 1920) {
      u.UsaCenterW = 1920;
      debugPrint("……OS起動準備完了\n");
    }
  }
  if (u.UsaCenterW == 1920) stepCutIn();
}

// One frame of the boot as the last step left it: the backdrop, the load graph, the centre
// message, the cut-in and the monitor panel.
static void drawBoot() {
  const UsaState& u = usaView();
  const int W = display().ScreenWidth, H = display().ScreenHeight;
  gfxSetBlend(kBlendAlpha, u.UsaBackdropAlpha);
  drawOverScreen(u.UsaBackdropImage);
  if (u.UsaGraphImage > 0) {
    gfxDrawImageRotated(W / 2, H / 2, 250, 250, display().ScaleX, u.UsaGraphAngle, u.UsaGraphImage,
                        1, 0, 0);
  }
  if (u.UsaBootStage == 3) {
    gfxSetClipRect(0, 0, lx(u.UsaCenterW), H);
    drawOverScreen(u.UsaCenterMessImage);
    gfxResetClipRect();
  }
  if (u.UsaCenterW == 1920) drawCutIn();
  drawMonitorPanel();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] The panels
// ---------------------------------------------------------------------------------------------

// One step of the panels: the message monitor, the mode lamps, the radar and the two batteries,
// each opening once the one before is up; the zoom and communication windows open, the alert
// pulses. The zoom window's hold ends once it is fully open.
static void stepPanels() {
  UsaState& u = usaState();
  if (u.UsaMessageMonitor) {
    if (u.UsaMessageH <= 320 * display().ScaleY) {
      u.UsaMessageH += static_cast<int32_t>(16 * display().ScaleY);
    } else {
      raise(u.UsaMessageUp, "メインモニター正常起動\n");
    }
  }
  if (u.UsaMessageUp && u.UsaLampW <= lx(406)) {
    if (u.UsaLampW >= lx(140)) raise(u.UsaLampsUp, "……各種モード設定確認\n");
    u.UsaLampW += lx(20);
  }
  if (u.UsaLampsUp && u.UsaRadarW <= 402) {
    if (u.UsaRadarW > 181) raise(u.UsaRadarUp, "……全方位電探起動\n");
    u.UsaRadarW += 26;
  }
  if (u.UsaRadarUp && u.UsaBodyW <= 330) {
    if (u.UsaBodyW > 111) raise(u.UsaBodyUp, "……本体電源チェック\n");
    u.UsaBodyW += 16;
  }
  if (u.UsaBodyUp && u.UsaArmsW <= 330) {
    u.UsaArmsW += 16;
    if (u.UsaArmsW > 329) raise(u.UsaArmsUp, "……武装電源チェック\n");
  }
  if (u.UsaZoomOn) {
    if (u.UsaZoomW <= 257) {
      u.UsaZoomW += 25;
    } else if (u.UsaZoomHolds) {
      // Fully open: the hold its capture set ends (other effects' holds are theirs).
      u.UsaZoomHolds = false;
      setStageHold(false);
    }
  }
  if (u.UsaComOn) {
    if (u.UsaComW < 169) {
      u.UsaComW += 16;
    } else {
      u.UsaComW = 169;
    }
  }
  if (u.UsaAlertOn) {
    u.UsaAlertAlpha += u.UsaAlertStep;
    if (u.UsaAlertAlpha >= 255 || u.UsaAlertAlpha <= 0) u.UsaAlertStep = -u.UsaAlertStep;
  }
}

// The panels as the last step left them, the lamps in the looks they had before the boot's end.
static void drawPanels() {
  const UsaState& u = usaView();
  const int W = display().ScreenWidth;
  auto lamp = [&u](UsaLamp l) { return u.UsaLampImages[l][u.UsaLampShown[l]]; };
  if (u.UsaMessageMonitor) {
    gfxSetBlend(kBlendAlpha, messageWindowAlpha());
    const int top = ly(770);
    gfxSetClipRect(0, top, W, top + u.UsaMessageH);
    if (!messageView().WindowHidden) drawLayout(0, 770, 1920, 1090, u.UsaMessageImage);
  }
  if (u.UsaMessageUp) {
    gfxSetBlend(kBlendAlpha, 255);
    gfxSetClipRect(lx(757), ly(59), lx(757) + u.UsaLampW, ly(87));
    drawLayout(757, 59, 879, 87, lamp(kUsaLampStandBy));
    drawLayout(899, 59, 1021, 87, lamp(kUsaLampSuppression));
    drawLayout(1041, 59, 1163, 87, lamp(kUsaLampHighFration));
  }
  if (u.UsaLampsUp) {
    clipLayout(28, 212, 28 + u.UsaRadarW, 776);
    drawLayout(190, 212, 358, 369, lamp(kUsaLampEcm));
    drawLayout(28, 282, 430, 564, lamp(kUsaLampRadar));
  }
  if (u.UsaRadarUp) {
    clipLayout(60, 80, 60 + u.UsaBodyW, 136);
    drawLayout(60, 80, 390, 136, u.UsaArmorBattery);
  }
  if (u.UsaBodyUp) {
    clipLayout(60, 136, 60 + u.UsaArmsW, 192);
    drawLayout(60, 136, 390, 192, u.UsaCartridgeBattery);
  }
  gfxResetClipRect();

  if (u.UsaZoomOn) {
    gfxSetBlend(kBlendAlpha, 180);
    drawLayout(1631 - u.UsaZoomW, 245, 1631 + u.UsaZoomW, 722, u.UsaZoomImage);
    // The frame is 72 layout pixels narrower than the picture: until the window is wider than
    // that its rectangle is turned over, and nothing of it is drawn.
    if (1595 + u.UsaZoomW > 1667 - u.UsaZoomW) {
      drawLayout(1667 - u.UsaZoomW, 245, 1595 + u.UsaZoomW, 722, u.UsaZoomWinImage);
    }
  }
  if (u.UsaComOn) {
    if (u.UsaZoomOn) gfxSetBlend(kBlendAlpha, 180);
    drawLayout(1693 - u.UsaComW, 183, 1693 + u.UsaComW, 497, u.UsaComFaceImage);
    drawLayout(1693 - u.UsaComW, 183, 1693 + u.UsaComW, 497, u.UsaComWinImage);
  }
  if (u.UsaAlertOn) {
    gfxSetBlend(kBlendAlpha, u.UsaAlertAlpha);
    drawOverScreen(u.UsaAlertImage);
  }
}

// The first frame with every panel up: the boot is over.
static void endOfBoot() {
  UsaState& u = usaState();
  if (!u.UsaArmsUp || u.UsaBootDone) return;
  u.UsaBootDone = true;
  debugPrint("……各部駆動系及び、伝送系異常なし\n");
  debugPrint("スタンバイモード起動確認......これでいけるね\n");
  usaSetLamp(kUsaLampStandBy, true);
  setStageHold(false);
  effectModeOff();
}

// The pictures only the boot draws go once the main monitor is up: no frame draws the boot again
// until the overlay is reset, whose next start loads them again.
static void releaseBootPictures() {
  UsaState& u = usaState();
  for (ImageHandle* h : {&u.UsaCutInImage, &u.UsaCircleMask, &u.UsaCenterMessImage,
                         &u.UsaGraphImage, &u.UsaBackdropImage, &u.UsaCutInSurface}) {
    releaseImage(*h);
  }
}

void usaStep() {
  UsaState& u = usaState();
  u.UsaDrawn = effectsDrawnThisFrame() && usaShown();
  if (!u.UsaDrawn) return;
  u.UsaBootDrawn = !u.UsaMainMonitor;
  if (!u.UsaBootDrawn) releaseBootPictures();
  if (u.UsaBootDrawn) stepBoot();
  if (u.UsaMainMonitor) stepPanels();
  // The lamps show this frame as they were before the boot's end switches the standby lamp on.
  for (int l = 0; l < kUsaLampCount; ++l) u.UsaLampShown[l] = u.UsaLampOn[l];
  endOfBoot();
}

void usaDraw() {
  const UsaState& u = usaView();
  if (!u.UsaDrawn) return;
  if (u.UsaBootDrawn) drawBoot();
  // Drawn during the boot too, so the opening panel shows twice there.
  if (u.UsaPanelW != 0) drawMonitorPanel();
  if (u.UsaMainMonitor) drawPanels();
  gfxResetClipRect();
  gfxSetBlend(kBlendNone, 0);
}
