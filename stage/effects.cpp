// Screen effects above the stage slots: the past and blue filters, speed lines, the shoot flashes,
// blood, the clock wipe; the attack picture with its sliding black cover; the two-layer CG picture
// layer with cross-fades.
//
// [SECTION] Effect pictures
// [SECTION] Timed effects
// [SECTION] Attack picture
// [SECTION] CG picture layer
#include "stage/effects.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "core/display.h"
#include "core/handles.h"
#include "core/run_flags.h"
#include "stage/graph.h"
#include "stage/sound.h"
#include "stage/stage_internal.h"
#include "text/sjis.h"

// Moves screen effects on in two halves over the shared StageState: a step function advances an
// effect once per frame and records what to show, then the matching draw function paints it
// through the const view. The start functions of the timed effects take the stage hold, and the
// effect's last step gives it back, so stepping must go on until then. EffectMode holds one mode
// at a time, while filters, speed lines and the wipe also carry flags that keep them showing when
// another mode takes over. The attack picture and the CG layers follow the same step-then-draw
// order.
static const char* const kDashPaths[2] = {"./back/lines_center.png", "./back/lines_center2.png"};

// Fits path into a fixed field of size bytes; prints the refusal line and returns false when it
// does not fit (a cut path would name another file).
static bool pathFits(const char* path, size_t size) {
  // Strictly less, because the terminating zero needs a byte too: a field of 100 bytes takes a
  // path of at most 99, the limit the message prints.
  if (std::strlen(path) < size) return true;
  debugPrint("ファイル名が長すぎて読み込めないよ(%d バイトまで): %s\n", static_cast<int>(size) - 1,
             path);
  return false;
}

static void fillScreen(uint32_t colour) {
  gfxFillBox(0, 0, static_cast<int>(1920 * display().ScaleX),
             static_cast<int>(1080 * display().ScaleY), colour);
}

// Stretches the picture over the 1920 x 1080 layout at the scale in force. A handle below 1 means
// no picture, so an effect whose file did not load is skipped here.
static void drawOverScreen(ImageHandle image) {
  if (image < 1) return;
  gfxDrawImageStretched(0, 0, static_cast<int>(1920 * display().ScaleX),
                        static_cast<int>(1080 * display().ScaleY), image, 1);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Effect pictures
// ---------------------------------------------------------------------------------------------

static void loadDashImages() {
  StageState& s = stageState();
  for (int i = 0; i < 2; ++i) {
    releaseImage(s.DashImages[i]);
    s.DashImages[i] = gfxLoadImage(kDashPaths[i], 0);
  }
}

// The screen filters' pictures, loaded (again) undecoded: each holds 8 MB at 1920 x 1080 once
// drawn, and is decoded at its next use.
static void loadFilterImages() {
  StageState& s = stageState();
  // Pointers to the state's own handles, so the loop can release and replace each one in place.
  const std::pair<ImageHandle*, const char*> filters[] = {{&s.PastImage, "./back/past.jpg"},
                                                          {&s.BloodImage, "./back/blood.png"},
                                                          {&s.BlueImage, "./back/blue.png"}};
  for (const auto& [image, path] : filters) {
    // Released before the load, so a repeated call gives back the decoded picture and does not
    // leak the old handle.
    releaseImage(*image);
    *image = gfxLoadImage(path, 0);
  }
}

void effectsInitOnce() {
  StageState& s = stageState();
  // Later calls stop here, so effectsReset can call this every time without emptying the image
  // registry again. The flag is set before the loads, so a file that fails is not tried again by
  // this function.
  if (s.EffectImagesLoaded) return;
  s.EffectImagesLoaded = true;
  loadFilterImages();
#ifdef LANTERNFALL_DEV_BUILD
  loadDashImages();
#endif
  // Registry ids run from 1 to 20 and are used directly as indexes, so entry 0 is left alone.
  for (int i = 1; i <= 20; ++i) {
    GraphNode& node = s.GraphNodes[i];
    if (node.image > 0) gfxDeleteImage(node.image);
    node = GraphNode{};
  }
}

void effectsReset() {
  StageState& s = stageState();
  effectsInitOnce();
  s.EffectMode = kEffectNone;
  s.PastFilter = false;
  s.BlueFilter = false;
  dashLinesOff();
  s.TimePassedActive = false;
  // The wipe's surface (some 78 MB at 1920 x 1080) lives while the story runs; the next wipe
  // makes it again.
  releaseImage(s.WipeSurface);
  s.WipeSurfaceSize = 0;
  // Only the transition is switched off, which is enough for attackActive to turn false;
  // attackReset is what also releases the picture.
  s.BackTransition = kAttackOff;
  cgClear();
}

void effectsReleaseKept() {
  StageState& s = stageState();
  releaseImage(s.WipeSurface);
  s.WipeSurfaceSize = 0;
  loadFilterImages();
  // Both sounds are loaded on demand. With the handle back at -1, the next shootStart or the next
  // end of a fall loads its sound afresh instead of playing a deleted handle.
  for (SoundHandle* h : {&s.ShootSound, &s.FallSe}) {
    if (*h > 0) {
      sndStop(*h);
      sndDelete(*h);
    }
    *h = -1;
  }
}

void pastFilterOn() {
  StageState& s = stageState();
  s.PastFilter = true;
  s.EffectMode = kEffectPast;
}

void pastFilterOffWhileShown() {
  StageState& s = stageState();
  // If another mode has taken over, nothing changes: after pastFilterOn and then
  // blueFilterOn(true) the mode is blue, so PastFilter stays set and both filters go on being
  // drawn.
  if (s.EffectMode != kEffectPast) return;
  s.PastFilter = false;
  s.EffectMode = kEffectNone;
}

void blueFilterOn(bool overEffects) {
  StageState& s = stageState();
  s.BlueFilter = true;
  // Without overEffects a running effect keeps the mode, but the flag alone is enough for
  // effectsStep to draw the filter.
  if (overEffects || s.EffectMode == kEffectNone) s.EffectMode = kEffectBlue;
}

void blueFilterOff() {
  StageState& s = stageState();
  // Leaves early when the filter is not on, because clearing EffectMode below would otherwise cut
  // off an unrelated effect.
  if (!s.BlueFilter) return;
  s.BlueFilter = false;
  s.EffectMode = kEffectNone;
}

void filtersToNormal() {
  StageState& s = stageState();
  s.EffectMode = kEffectNone;
  s.PastFilter = false;
}

void effectModeOff() { stageState().EffectMode = kEffectNone; }

void effectModeOverlayBoot() { stageState().EffectMode = kEffectUsaBoot; }

void dashLinesOn() {
  StageState& s = stageState();
  s.EffectMode = kEffectDash;
  // The time starts now, so the first picture stays for a little over 200 ms before effectsStep
  // swaps it.
  s.DashTime = sysNowMs();
  s.DashFrame = 0;
  s.DashLines = true;
#ifndef LANTERNFALL_DEV_BUILD
  // In this build the pictures live only while the lines are on: loaded here, released in
  // dashLinesOff. The development build loads them once in effectsInitOnce and keeps them.
  loadDashImages();
#endif
}

void effectsRestore(int effectMode, bool dash, bool past, bool blue, bool overlayOn) {
  StageState& s = stageState();
  s.EffectMode = effectMode;
  if (dash) {
    dashLinesOn();
  } else {
    dashLinesOff();
    // Written again because dashLinesOff clears the mode when the saved one was kEffectDash.
    s.EffectMode = effectMode;
  }
  s.PastFilter = past;
  // Each set flag overrides the mode chosen before it, so with dash, past and blue all set the
  // result is kEffectBlue, while the other two still draw through their flags.
  if (past) s.EffectMode = kEffectPast;
  s.BlueFilter = blue;
  if (blue) s.EffectMode = kEffectBlue;
  // A timed mode saved with no flag set and the overlay off is dropped here, since its counters
  // and its hold are not restored by this function.
  if (!dash && !past && !blue && !overlayOn) s.EffectMode = kEffectNone;
}

void dashLinesOff() {
  StageState& s = stageState();
  s.DashLines = false;
  // Another effect's mode is left untouched; only the speed lines' own mode is cleared.
  if (s.EffectMode == kEffectDash) s.EffectMode = kEffectNone;
#ifndef LANTERNFALL_DEV_BUILD
  releaseImage(s.DashImages[0]);
  releaseImage(s.DashImages[1]);
#endif
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Timed effects
// ---------------------------------------------------------------------------------------------

void stageSetOverlay(bool on, bool mainMonitorUp) {
  StageState& s = stageState();
  s.OverlayOn = on;
  s.OverlayMainMonitorUp = mainMonitorUp;
}

bool stageOverlayOn() { return stageState().OverlayOn; }

bool stageOverlayMainMonitorUp() { return stageState().OverlayMainMonitorUp; }

bool effectsActive() {
  const StageState& s = stageState();
  // A running clock wipe counts whatever EffectMode says (a filter command may have reset it):
  // its steps run in the draw and end its hold. The overlay is drawn by the frame after the
  // effects.
  const bool overlay = s.OverlayOn;
  // The overlay counts although effectsDraw paints nothing for it: effectsStep stores this result,
  // and effectsDrawnThisFrame passes it on to whoever draws the overlay.
  return s.EffectMode != kEffectNone || s.BlueFilter || overlay || s.PastFilter || s.DashLines ||
         s.TimePassedActive;
}

void shootStart(int count, const int* times, const char* soundPath) {
  StageState& s = stageState();
  // Clamped to 0..kShootTimesMax so that the copy below and the index in stepShoot stay inside
  // ShootTimes.
  if (count < 0) count = 0;
  if (count > kShootTimesMax) count = kShootTimesMax;
  s.FlashAlpha = 0;
  s.FlashStep = 10;
  s.ShootCount = count;
  s.ShootTimer = 0;
  s.ShootWaiting = false;
  // Entries past count, or all of them when times is null, become 0, so no wait from an earlier
  // sequence is left behind.
  for (int i = 0; i < kShootTimesMax; ++i)
    s.ShootTimes[i] = (times != nullptr && i < count) ? times[i] : 0;
  // The previous sequence's sound is stopped and deleted first, since its handle is about to be
  // overwritten.
  if (s.ShootSound > 0) {
    sndStop(s.ShootSound);
    sndDelete(s.ShootSound);
  }
  s.ShootSound = -1;
  if (soundPath != nullptr && std::strcmp(soundPath, "null") != 0) {
    s.ShootSound = sndLoad(soundPath, 3, -1);
    if (s.ShootSound < 1) s.ShootSound = -1;
  }
  setStageHold(true);
  // This plays the first shot; stepShoot plays the same sound again when each wait ends. Without a
  // loaded sound the flashes run silently.
  if (s.ShootSound > 0) {
    int v = sePlayVolume();
    sndSetVolume(v, s.ShootSound);
    debugPrint("SE音量を%dに合わせたよ\n", v);
    sndPlay(s.ShootSound, kPlayOnce, 1);
  }
  s.EffectMode = kEffectShoot;
}

void bloodStart() {
  StageState& s = stageState();
  s.EffectMode = kEffectBlood;
  // The picture starts opaque but stays hidden until the flash has peaked, when stepBlood begins
  // to lower this value.
  s.BloodAlpha = 255;
  s.FlashAlpha = 0;
  s.FlashStep = 10;
  setStageHold(true);
}

void timePassedStart(const char* nextBackground) {
  StageState& s = stageState();
  if (nextBackground == nullptr) nextBackground = "";
  s.TimePassedActive = true;
  // The argument names no picture when it is a prefix of "null" (the empty text included).
  size_t n = std::strlen(nextBackground);
  // n is the length of the argument, so "", "nu" and "null" all match, while "nullx" is taken as a
  // path. A path that is too long also ends as "null": the wipe then runs without changing the
  // background.
  if (n <= 4 && std::strncmp(nextBackground, "null", n) == 0) {
    std::strcpy(s.NextBackground, "null");
  } else if (pathFits(nextBackground, sizeof s.NextBackground)) {
    sjisCopyBounded(s.NextBackground, sizeof s.NextBackground, nextBackground);
  } else {
    std::strcpy(s.NextBackground, "null");
  }
  s.WipeIn = 0.0;
  s.WipeOut = 0.0;
  s.WipePhase = false;
  const int w = display().ScreenWidth;
  const int h = display().ScreenHeight;
  // The screen's diagonal, with the squares taken in double so they cannot overflow an int. For
  // 1920 x 1080 d is 2202 and side is 4424; the circle below has radius d and keeps a margin of 10
  // pixels on each edge.
  int d = static_cast<int>(std::sqrt(static_cast<double>(w) * w + static_cast<double>(h) * h));
  int side = 2 * d + 20;
  // One surface serves every wipe while the screen size stays; it is drawn again each start.
  if (s.WipeSurface > 0 && s.WipeSurfaceSize != side) releaseImage(s.WipeSurface);
  if (s.WipeSurface < 1) {
    s.WipeSurface = gfxMakeScreen(side, side, 1);
    if (s.WipeSurface < 1) s.WipeSurface = -1;
    // A size of 0 marks that no surface exists. The wipe still runs without one: its steps change
    // the background and end the hold, and effectsDraw skips the gauge.
    s.WipeSurfaceSize = s.WipeSurface > 0 ? side : 0;
  }
  if (s.WipeSurface > 0) {
    gfxSetDrawTarget(s.WipeSurface);
    gfxClearScreen();
    gfxDrawCircle(d + 10, d + 10, d, colorOf(10, 10, 10), 1, 1);
    // Drawing must go back to the back buffer, or everything drawn after this would land on the
    // wipe's surface.
    gfxSetDrawTarget(kBackBuffer);
  }
  setStageHold(true);
  // A mode already running keeps its place; TimePassedActive alone carries the wipe through
  // stepTimePassed.
  if (s.EffectMode == kEffectNone) s.EffectMode = kEffectTimePassed;
}

// One step of the shoot sequence; records how the frame draws its flash.
static void stepShoot() {
  StageState& s = stageState();
  if (s.ShootWaiting) {
    // ShootCount was lowered before the wait began, so it is the index itself: with count 2 the
    // waits are times[1] and then times[0], giving three flashes.
    int idx = s.ShootCount >= 0 && s.ShootCount < kShootTimesMax ? s.ShootCount : 0;
    if (sysNowMs() - s.ShootTimer >= s.ShootTimes[idx]) {
      if (s.ShootSound > 0) sndPlay(s.ShootSound, kPlayOnce, 1);
      s.ShootWaiting = false;
    }
    return;  // between two flashes nothing is drawn
  }
  // With a step of 10 the flash climbs 10, 20, up to 250, is capped at 255 on the 26th step, then
  // falls through 245 to 5 and ends on the 52nd, where the sum is -5.
  s.FlashAlpha += s.FlashStep;
  if (s.FlashAlpha >= 255) {
    s.FlashAlpha = 255;
    s.FlashStep = -std::abs(s.FlashStep);
  } else if (s.FlashAlpha <= 0) {
    // No flashes remain, so the mode and the hold end together. FlashAlpha may stay below 0 here,
    // which drawShoot skips.
    if (s.ShootCount == 0) {
      s.EffectMode = kEffectNone;
      setStageHold(false);
      debugPrint("射撃訓練終了\n");
    } else {
      s.FlashAlpha = 0;
      s.FlashStep = std::abs(s.FlashStep);
      s.ShootCount -= 1;
      s.ShootTimer = sysNowMs();
      s.ShootWaiting = true;
    }
  }
  s.ShootDrawn = true;
  s.ShootFlashDrawn = s.FlashAlpha;
}

static void drawShoot() {
  const StageState& s = stageView();
  if (s.ShootFlashDrawn > 0) {
    gfxSetBlend(kBlendAlpha, s.ShootFlashDrawn);
    fillScreen(colorOf(255, 255, 255));
  }
  gfxSetBlend(kBlendNone, 0);
}

// One step of the blood splash; records how the frame draws its flash and its picture.
static void stepBlood() {
  StageState& s = stageState();
  // After its peak the flash keeps falling far below 0 while the picture is still fading;
  // drawBlood ignores values that are not positive.
  s.FlashAlpha += s.FlashStep;
  if (s.FlashAlpha >= 255) {
    s.FlashAlpha = 255;
    s.FlashStep = -std::abs(s.FlashStep);
  }
  s.BloodDrawn = true;
  s.BloodFlashDrawn = s.FlashAlpha;
  s.BloodFading = s.FlashStep < 0;
  // The picture begins to fade in the same step in which the flash peaks. At 3 per step it goes
  // from 255 to 0 in 85 steps, so the splash ends on step 110: 25 rising steps and then 85 fading
  // ones.
  if (s.FlashStep < 0) {
    s.BloodAlpha -= 3;
    s.BloodPictureDrawn = s.BloodAlpha;
    if (s.BloodAlpha <= 0) {
      s.EffectMode = kEffectNone;
      setStageHold(false);
    }
  }
}

static void drawBlood() {
  const StageState& s = stageView();
  if (s.BloodFlashDrawn > 0) {
    gfxSetBlend(kBlendAlpha, s.BloodFlashDrawn);
    fillScreen(colorOf(136, 0, 0));
  }
  gfxSetBlend(kBlendNone, 0);
  if (s.BloodFading) {
    if (s.BloodPictureDrawn > 0) {
      gfxSetBlend(kBlendAlpha, s.BloodPictureDrawn);
      drawOverScreen(s.BloodImage);
    }
    gfxSetBlend(kBlendNone, 0);
  }
}

// One step of the clock wipe; the new background comes halfway, the hold ends with the wipe.
static void stepTimePassed() {
  StageState& s = stageState();
  // Clears a mode left over from a finished wipe. The last step does not reset EffectMode itself,
  // so this happens on the following call.
  if (s.EffectMode == kEffectTimePassed && !s.TimePassedActive) s.EffectMode = kEffectNone;
  if (!s.TimePassedActive) return;
  s.WipeDrawn = true;
  // The wipe takes 200 steps: WipeIn counts to 100 first, then WipeOut follows. Both go to the
  // circle gauge as the two ends of the drawn part.
  if (!s.WipePhase) {
    s.WipeIn += 1.0;
    if (s.WipeIn >= 100.0) {
      s.WipeIn = 100.0;
      s.WipePhase = true;
      if (std::strcmp(s.NextBackground, "null") != 0) {
        // The order matters: stageShowImage looks the picture up by id, so it must be registered
        // as image 1 before slot 1 can show it, here with the ordinary fade-in.
        stageRegisterImage(1, s.NextBackground);
        stageShowImage(1, 1, 0, 0, 1);
      }
    }
  } else {
    s.WipeOut += 1.0;
    if (s.WipeOut >= 100.0) {
      s.WipeOut = 99.0;
      s.TimePassedActive = false;
      setStageHold(false);
    }
  }
}

void effectsStep() {
  StageState& s = stageState();
  // Taken before the steps run, so an effect that ends in this step is still drawn for this frame.
  s.EffectsDrawn = effectsActive();
  s.PastDrawn = s.BlueDrawn = s.DashDrawn = false;
  // These records must be cleared each time: stepShoot sets nothing while it waits between
  // flashes, and an old record would keep the flash on screen.
  s.ShootDrawn = s.BloodDrawn = s.WipeDrawn = false;
  if (!s.EffectsDrawn) return;
  if (s.EffectMode == kEffectPast || s.PastFilter) {
    s.PastDrawn = true;
    std::strcpy(s.AttackName, "null");
  }
  if (s.EffectMode == kEffectBlue || s.BlueFilter) {
    s.BlueDrawn = true;
    std::strcpy(s.AttackName, "null");
  }
  if (s.EffectMode == kEffectDash || s.DashLines) {
    int32_t now = sysNowMs();
    if (now - s.DashTime > 200) {
      s.DashFrame = s.DashFrame == 0 ? 1 : 0;
      s.DashTime = now;
    }
    s.DashDrawn = true;
  }
  if (s.EffectMode == kEffectShoot) stepShoot();
  if (s.EffectMode == kEffectBlood) stepBlood();
  // Called whatever the mode is, because a wipe can run beside another effect and still has to
  // finish and release its hold.
  stepTimePassed();
}

bool effectsDrawnThisFrame() { return stageView().EffectsDrawn; }

void effectsDraw() {
  const StageState& s = stageView();
  if (!s.EffectsDrawn) return;
  gfxSetBlend(kBlendNone, 0);
  if (s.PastDrawn) {
    gfxSetBlend(kBlendAlpha, 85);
    drawOverScreen(s.PastImage);
  }
  if (s.BlueDrawn) {
    gfxSetBlend(kBlendAlpha, 180);
    drawOverScreen(s.BlueImage);
  }
  if (s.DashDrawn) drawOverScreen(s.DashImages[s.DashFrame == 0 ? 0 : 1]);
  gfxSetBlend(kBlendNone, 0);
  if (s.ShootDrawn) drawShoot();
  if (s.BloodDrawn) drawBlood();
  if (s.WipeDrawn && s.WipeSurface > 0) {
    gfxDrawCircleGauge(display().ScreenWidth / 2, display().ScreenHeight / 2, s.WipeIn,
                       s.WipeSurface, s.WipeOut);
  }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Attack picture
// ---------------------------------------------------------------------------------------------

bool attackActive() { return stageState().BackTransition != kAttackOff; }

static void reloadCover() {
  StageState& s = stageState();
  releaseImage(s.AttackCover);
  s.AttackCover = gfxLoadImage("./back/black.jpg", 0);
}

void attackReset() {
  StageState& s = stageState();
  s.AttackFrame = 0;
  s.AttackStartMs = sysNowMs();
  s.AttackFinishArmed = true;
  reloadCover();
  releaseImage(s.AttackImage);
  s.AttackName[0] = '\0';
  s.BackTransition = kAttackOff;
}

int attackStart(const char* path, int transition, int duration) {
  StageState& s = stageState();
  if (path == nullptr) path = "";
  s.AttackFrame = 0;
  s.AttackStartMs = sysNowMs();
  s.AttackFinishArmed = true;
  s.CoverX = 0.0;
  s.CoverY = 0.0;
  reloadCover();
  // The name that remains if the path turns out too long; the branches below overwrite it
  // otherwise.
  std::strcpy(s.AttackName, "black");
  releaseImage(s.AttackImage);
  if (transition != kAttackOff) {
    // In 64 bits: duration x 100 does not fit an int for durations above 21474836.
    const int64_t ms = static_cast<int64_t>(duration) * 100;
    const int64_t frames = runFlags().FrameDelayMs != 0 ? ms / runFlags().FrameDelayMs : ms;
    // At least 1, because attackStep divides the screen's width or height by this value.
    s.AttackFrames = frames >= 1 ? static_cast<double>(frames) : 1.0;
  }
  int rc = 0;
  if (std::strcmp(path, "black") == 0 || std::strcmp(path, "null") == 0) {
    // The names the attack keeps while it shows no picture (a save stores them): none is loaded.
    s.AttackImage = -1;
    std::strcpy(s.AttackName, path);
  } else if (pathFits(path, sizeof s.AttackName)) {
    s.AttackImage = gfxLoadImage(path, 0);
    if (s.AttackImage < 1) s.AttackImage = -1;
    sjisCopyBounded(s.AttackName, sizeof s.AttackName, path);
  } else {
    rc = -1;
  }
  // Set even when the path was refused, so the cover still slides while the caller gets -1.
  s.BackTransition = static_cast<AttackTransition>(transition);
  return rc;
}

void attackStep() {
  StageState& s = stageState();
  s.AttackDrawn = attackActive();
  if (!s.AttackDrawn) return;
  const double w = 1920 * display().ScaleX;
  const double h = 1080 * display().ScaleY;
  // The position is worked out from the frame number rather than added up, so rounding does not
  // build up. Frame 0 leaves the cover over the whole screen; with 62 frames on a width of 1920 it
  // moves about 31 pixels a frame.
  switch (s.BackTransition) {
    case kAttackSlideLeft:
      if (s.CoverX < w) s.CoverX = -(w / s.AttackFrames) * s.AttackFrame;
      break;
    case kAttackSlideRight:
      if (s.CoverX < w) s.CoverX = (w / s.AttackFrames) * s.AttackFrame;
      break;
    case kAttackSlideUp:
      if (s.CoverY < h) s.CoverY = -(h / s.AttackFrames) * s.AttackFrame;
      break;
    case kAttackSlideDown:
      if (s.CoverY < h) s.CoverY = (h / s.AttackFrames) * s.AttackFrame;
      break;
    default:
      break;
  }
  s.AttackFrame += 1;
  // The armed flag lets the timing line print at most once per start.
  if (s.AttackFinishArmed && s.CoverX >= w) {
    s.AttackFinishArmed = false;
    debugPrint("\nwait time: %d finish time: %d\n", runFlags().FrameDelayMs,
               sysNowMs() - s.AttackStartMs);
  }
}

void attackDraw() {
  const StageState& s = stageView();
  if (!s.AttackDrawn) return;
  const double w = 1920 * display().ScaleX;
  const double h = 1080 * display().ScaleY;
  gfxSetBlend(kBlendNone, 0);
  if (s.AttackImage > 0) {
    gfxDrawImageStretched(0, 0, static_cast<int>(w), static_cast<int>(h), s.AttackImage, 0);
  }
  // Drawn after the picture and at full screen size, only shifted, so the picture is uncovered as
  // the cover moves away.
  if (s.AttackCover > 0) {
    gfxDrawImageStretched(static_cast<int>(s.CoverX), static_cast<int>(s.CoverY),
                          static_cast<int>(w + s.CoverX), static_cast<int>(h + s.CoverY),
                          s.AttackCover, 0);
  }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] CG picture layer
// ---------------------------------------------------------------------------------------------

static void clearLayer(CgLayer& layer) {
  // Idle with alpha 0 is what marks a layer as empty: cgStep and cgDraw skip it, and two such
  // layers switch the CG off. An idle layer at 255 is a picture fully shown.
  layer.alpha = 0;
  layer.state = kCgIdle;
  releaseImage(layer.image);
  layer.name[0] = '\0';
}

void cgShow(const char* arg) {
  StageState& s = stageState();
  if (arg == nullptr) arg = "";
  // Taken before CgIndex flips below, so it goes on naming the outgoing layer.
  CgLayer& current = s.CgLayers[s.CgIndex];
  if (std::strcmp(arg, "stop") == 0) {
    current.state = kCgFadingOut;
    return;
  }
  if (std::strcmp(arg, "del") == 0) {
    clearLayer(current);
    return;
  }
  s.CgIndex = s.CgIndex == 0 ? 1 : 0;
  CgLayer& next = s.CgLayers[s.CgIndex];
  // The layer taken over may still hold a picture fading out from an earlier call; a third picture
  // during a cross-fade therefore cuts the oldest one off at once.
  clearLayer(next);
  next.alpha = 0;
  next.state = kCgFadingIn;
  if (current.alpha != 0) current.state = kCgFadingOut;
  if (!pathFits(arg, sizeof next.name)) {
    clearLayer(next);
    return;
  }
  next.image = gfxLoadImage(arg, 0);
  // The outgoing picture has already been told to fade, so after a failed load or a refused path
  // it fades away with nothing in its place.
  if (next.image < 1) {
    next.image = -1;
    clearLayer(next);
    return;
  }
  sjisCopyBounded(next.name, sizeof next.name, arg);
}

bool cgLayerOn() { return stageState().CgLayerOn; }

void cgSetLayerOn(bool on) { stageState().CgLayerOn = on; }

void cgStep() {
  StageState& s = stageState();
  s.CgDrawn = false;
  if (!s.CgLayerOn) return;
  const CgLayer& a = s.CgLayers[0];
  const CgLayer& b = s.CgLayers[1];
  // Looks at the layers before they are stepped: the step that clears the last picture still draws
  // the black ground, and the layer goes off on the next one. A picture must also have been given
  // to cgShow by then, or switching the layer on is undone here.
  if (a.state == kCgIdle && a.alpha == 0 && b.state == kCgIdle && b.alpha == 0) {
    s.CgLayerOn = false;
    return;
  }
  s.CgDrawn = true;
  for (int k = 0; k < 2; ++k) {
    CgLayer& layer = s.CgLayers[k == 0 ? s.CgIndex : 1 - s.CgIndex];
    if (layer.state == kCgIdle && layer.alpha == 0) continue;
    if (layer.state == kCgFadingIn) {
      // Fading in takes 52 steps: the 51st reaches 255, which is not above the limit, and the 52nd
      // caps 260 and makes the layer idle. Fading out from 255 takes 51.
      layer.alpha += 5;
      if (layer.alpha > 255) {
        layer.alpha = 255;
        layer.state = kCgIdle;
      }
    } else if (layer.state == kCgFadingOut && layer.alpha > 0) {
      layer.alpha -= 5;
    }
    // A layer that has faded out completely is released and becomes idle.
    if (layer.state == kCgFadingOut && layer.alpha <= 0) clearLayer(layer);
  }
}

void cgDraw() {
  const StageState& s = stageView();
  if (!s.CgDrawn) return;
  gfxSetBlend(kBlendNone, 0);
  fillScreen(colorOf(0, 0, 0));
  for (int k = 0; k < 2; ++k) {
    // The newer picture is drawn first and the outgoing one over it.
    const CgLayer& layer = s.CgLayers[k == 0 ? s.CgIndex : 1 - s.CgIndex];
    if (layer.state == kCgIdle && layer.alpha == 0) continue;
    if (layer.alpha != 0) {
      gfxSetBlend(kBlendAlpha, layer.alpha);
      // Alpha drives brightness as well as blending, so a half-faded picture is both darkened and
      // half transparent.
      gfxSetBrightness(layer.alpha, layer.alpha, layer.alpha);
      drawOverScreen(layer.image);
    }
  }
  // What is drawn above the CG (choices, the message window, the cursor) keeps its own look.
  gfxSetBrightness(255, 255, 255);
  gfxSetBlend(kBlendNone, 0);
}

void cgClear() {
  StageState& s = stageState();
  clearLayer(s.CgLayers[0]);
  clearLayer(s.CgLayers[1]);
  // Both layers are empty now, so either index would do; 0 gives every new start the same state.
  s.CgIndex = 0;
  s.CgLayerOn = false;
}
