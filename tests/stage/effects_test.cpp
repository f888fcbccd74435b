// The screen effects frame by frame with the test clock (5 ms a frame): shoot flashes and their
// waits, blood, the clock wipe, the attack cover in each direction, speed lines and the CG layer.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/run_flags.h"
#include "stage/stage_internal.h"
#include "tests/support/stage_test.h"

using namespace stage_test;

namespace {

class Effects : public StageTest {
 protected:
  // A frame followed by the frame delay on the test clock.
  static void tick() {
    frame();
    testClockAdvance(runFlags().FrameDelayMs);
  }
  static void ticks(int n) {
    for (int i = 0; i < n; ++i) tick();
  }
  static StageState& st() { return stageState(); }
  void background(const char* path = "./back/room.png") {
    ASSERT_EQ(stageRegisterImage(1, path), 0);
    ASSERT_EQ(stageShowImage(1, 1, 0, 0, 1), 0);
    stageState().GraphViews[1].bright = 255;
    stageState().GraphViews[1].mode = kViewIdle;
  }
};

const TestDrawCommand* drawOf(ImageHandle image) {
  for (const TestDrawCommand& c : testLastDrawList()) {
    if (c.handle == image) return &c;
  }
  return nullptr;
}

TEST_F(Effects, ShootWithCountZeroFlashesOnceAndEnds) {
  testClockSet(1000);
  StdoutCapture capture;
  shootStart(0, nullptr, "./se/shot.wav");
  EXPECT_GT(st().ShootSound, 0);
  EXPECT_TRUE(runFlags().StageHold);
  ticks(26);
  EXPECT_EQ(st().FlashAlpha, 255);
  ticks(25);
  EXPECT_EQ(st().EffectMode, kEffectShoot);
  tick();
  std::string out = capture.text();
  EXPECT_EQ(st().EffectMode, kEffectNone);
  EXPECT_FALSE(runFlags().StageHold);
  EXPECT_NE(out.find(u8"射撃訓練終了\n"), std::string::npos);
}

TEST_F(Effects, ShootWithCountThreeWaitsInTheOrderWritten) {
  testClockSet(1000);
  const int times[3] = {200, 300, 500};  // as @@shoot,3,500$300$200 stores them
  shootStart(3, times, "null");
  std::vector<int> waits;
  int peaks = 0, lastAlpha = 0;
  bool waiting = false;
  int32_t waitStart = 0;
  for (int i = 0; i < 2000 && st().EffectMode == kEffectShoot; ++i) {
    tick();
    if (st().FlashAlpha == 255 && lastAlpha != 255) ++peaks;
    lastAlpha = st().FlashAlpha;
    if (st().ShootWaiting && !waiting) waitStart = st().ShootTimer;
    if (!st().ShootWaiting && waiting) waits.push_back(sysNowMs() - 5 - waitStart);
    waiting = st().ShootWaiting;
  }
  EXPECT_EQ(st().EffectMode, kEffectNone);
  EXPECT_EQ(peaks, 4);
  EXPECT_EQ(waits, (std::vector<int>{500, 300, 200}));
  EXPECT_FALSE(runFlags().StageHold);
}

TEST_F(Effects, BloodRisesForTwentySixFramesAndItsPictureFadesOverEightyFive) {
  bloodStart();
  ticks(25);
  EXPECT_EQ(st().FlashAlpha, 250);
  EXPECT_EQ(st().BloodAlpha, 255);
  tick();
  EXPECT_EQ(st().FlashAlpha, 255);
  EXPECT_EQ(st().BloodAlpha, 252);  // the fade starts at the flash's peak
  ticks(83);
  EXPECT_EQ(st().BloodAlpha, 3);
  EXPECT_EQ(st().EffectMode, kEffectBlood);
  EXPECT_TRUE(runFlags().StageHold);
  tick();
  EXPECT_EQ(st().EffectMode, kEffectNone);
  EXPECT_FALSE(runFlags().StageHold);
}

TEST_F(Effects, TheClockWipeShowsTheNextBackgroundHalfway) {
  struct Case {
    const char* next;
    const char* backgroundAfter;
  };
  const Case cases[] = {{"./back/street.png", "./back/street.png"}, {"null", "./back/room.png"}};
  ImageHandle surface = -1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.next);
    background();
    st().EffectMode = kEffectNone;
    timePassedStart(c.next);
    EXPECT_EQ(st().EffectMode, kEffectTimePassed);
    if (surface == -1) surface = st().WipeSurface;
    EXPECT_EQ(st().WipeSurface, surface);  // one surface serves every wipe
    ticks(99);
    EXPECT_FALSE(st().WipePhase);
    EXPECT_STREQ(stageImagePath(1), "./back/room.png");
    tick();
    EXPECT_TRUE(st().WipePhase);
    EXPECT_EQ(st().WipeIn, 100.0);
    EXPECT_STREQ(stageImagePath(1), c.backgroundAfter);
    ticks(99);
    EXPECT_TRUE(st().TimePassedActive);
    EXPECT_TRUE(runFlags().StageHold);
    tick();
    EXPECT_FALSE(st().TimePassedActive);
    EXPECT_FALSE(runFlags().StageHold);
    EXPECT_EQ(st().WipeOut, 99.0);
    tick();
    EXPECT_EQ(st().EffectMode, kEffectNone);
  }
}

// The wipe's surface is the size of the screen's diagonal twice over: it is not kept once the
// story is left, and a wipe after that makes it again.
TEST_F(Effects, LeavingTheStoryReleasesTheWipeSurfaceAndTheNextWipeMakesItAgain) {
  background();
  timePassedStart("null");
  ticks(200);
  ASSERT_FALSE(st().TimePassedActive);
  const ImageHandle surface = st().WipeSurface;
  ASSERT_GT(surface, 0);
  int side = 0, h = 0;
  ASSERT_EQ(gfxImageSize(surface, &side, &h), 0);
  const int live = testLiveHandleCount();

  effectsReset();
  EXPECT_EQ(st().WipeSurface, -1);
  EXPECT_EQ(gfxImageSize(surface, &side, &h), -1) << "the surface is still held";
  EXPECT_EQ(testLiveHandleCount(), live - 1);

  background();
  timePassedStart("null");
  ASSERT_GT(st().WipeSurface, 0);
  int again = 0;
  ASSERT_EQ(gfxImageSize(st().WipeSurface, &again, &h), 0);
  EXPECT_EQ(again, side);
  EXPECT_EQ(st().WipeSurfaceSize, side);
  ticks(100);
  EXPECT_TRUE(st().WipePhase) << "the wipe after the release does not run";
}

TEST_F(Effects, ANextBackgroundThatIsAPrefixOfNullNamesNone) {
  struct Case {
    const char* arg;
    const char* next;
  };
  const Case cases[] = {{"", "null"},       {"n", "null"},
                        {"nu", "null"},     {"null", "null"},
                        {"nulls", "nulls"}, {"./back/street.png", "./back/street.png"}};
  for (const Case& c : cases) {
    timePassedStart(c.arg);
    EXPECT_STREQ(st().NextBackground, c.next) << c.arg;
  }
}

TEST_F(Effects, TheAttackCoverSlidesOffInItsDirectionAndStartsAgainEachTime) {
  background();
  struct Case {
    int direction;
    int x1, y1, x2, y2;  // cover rectangle after 101 frames (100 steps of 1 / 200 screen)
  };
  const Case cases[] = {
      {2, -640, 0, 640, 720},  {3, 640, 0, 1920, 720}, {4, 0, -360, 1280, 360},
      {5, 0, 360, 1280, 1080}, {3, 640, 0, 1920, 720},  // the same direction again starts from the
                                                        // screen
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direction);
    ASSERT_EQ(attackStart("./back/attack.png", c.direction, 10), 0);  // 1 s at 5 ms: 200 frames
    EXPECT_EQ(st().AttackFrames, 200.0);
    ticks(101);
    const TestDrawCommand* cover = drawOf(st().AttackCover);
    const TestDrawCommand* picture = drawOf(st().AttackImage);
    ASSERT_NE(cover, nullptr);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(cover->x1, c.x1);
    EXPECT_EQ(cover->y1, c.y1);
    EXPECT_EQ(cover->x2, c.x2);
    EXPECT_EQ(cover->y2, c.y2);
    EXPECT_EQ(picture->x1, 0);
    EXPECT_EQ(picture->x2, 1280);
    EXPECT_EQ(picture->blend, kBlendNone);
  }
  // To the right the cover stops once it is out, and the finish line prints once.
  std::string out = capturedStdout([] { ticks(150); });
  EXPECT_EQ(st().CoverX, 1280.0);
  size_t first = out.find("wait time: 5 finish time: ");
  EXPECT_NE(first, std::string::npos);
  EXPECT_EQ(out.find("wait time:", first + 1), std::string::npos);
  EXPECT_EQ(pixel(640, 360), 0xFF00FFu);  // the attack picture covers the stage
  attackReset();
  EXPECT_FALSE(attackActive());
}

TEST_F(Effects, SpeedLinesChangePictureEveryTwoHundredMilliseconds) {
  dashLinesOn();
  ASSERT_GT(st().DashImages[0], 0);
  ticks(41);  // the 41st frame comes 200 ms after the start: no change yet
  EXPECT_EQ(st().DashFrame, 0);
  tick();
  EXPECT_EQ(st().DashFrame, 1);
  EXPECT_NE(drawOf(st().DashImages[1]), nullptr);
  dashLinesOff();
  EXPECT_FALSE(effectsActive());
}

TEST_F(Effects, EffectsAreDrawnWhileAModeOrAStandingEffectIsOn) {
  struct Case {
    int mode;
    bool past, blue, dash, wipe;
    bool active;
  };
  const Case cases[] = {
      {0, false, false, false, false, false},
      {5, false, false, false, false, true},
      {0, true, false, false, false, true},
      {0, false, true, false, false, true},
      {0, false, false, true, false, true},
      {0, false, false, false, true, true},  // a clock wipe whose mode a filter command reset
  };
  for (const Case& c : cases) {
    st().EffectMode = c.mode;
    st().PastFilter = c.past;
    st().BlueFilter = c.blue;
    st().DashLines = c.dash;
    st().TimePassedActive = c.wipe;
    EXPECT_EQ(effectsActive(), c.active);
  }
  st().TimePassedActive = false;
  st().DashLines = false;
  st().EffectMode = 0;
  st().PastFilter = st().BlueFilter = false;
  stageSetOverlay(true, false);  // the overlay went on
  EXPECT_TRUE(effectsActive());
}

// What the frame draws after the stage and its layers (choices, the message window, the cursor)
// keeps full brightness, no blend and the whole screen, whatever the stage drew last.
TEST_F(Effects, WhatIsDrawnAboveTheStageKeepsItsLook) {
  StageState& s = st();
  auto blink = [&] {
    background();
    s.BlinkLid = 0;
    s.BlinkSpeed = 20;
    s.BlinkCount = 3;
    stageState().GraphViews[1].mode = kViewBlink;
  };
  struct Case {
    const char* label;
    std::function<void()> setUp;
    int framesBefore;  // frames before the probed one
  };
  const Case cases[] = {
      {"a CG fading in",
       [&] {
         background();
         cgShow("./cg/one.png");
         s.CgLayerOn = true;
       },
       2},
      {"a CG shown whole",
       [&] {
         cgShow("./cg/one.png");
         s.CgLayerOn = true;
       },
       60},
      {"a blink closing the lids", blink, 4},
      {"a blink cut by the end of a fall in the same frame",
       [&] {
         blink();
         ASSERT_EQ(stageRegisterImage(3, "./chara/a.png"), 0);
         ASSERT_EQ(stageShowImage(3, 3, 600, 100, 1), 0);
         stageState().GraphViews[3].bright = 255;
         stageState().GraphViews[3].mode = kViewFall;
         // 24 pixels a frame: frame 56 passes 600 + 720, the fall ends in the next stage draw.
         s.FallFrame = 55;
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    cgClear();
    stageClearAllSlots();
    s.FallFrame = 0;
    gfxSetClipRect(0, 0, 1280, 720);
    c.setUp();
    ticks(c.framesBefore);
    gfxClearScreen();
    stepStageLayers();  // the stage as the frame runs and draws it, before the choices and the
                        // window
    drawStageLayers();
    gfxFillBox(0, 0, 20, 20, colorOf(255, 255, 255));  // above the lids' top band
    gfxFillBox(0, 700, 20, 720, colorOf(255, 255, 255));
    gfxPresent();
    int probes = 0;
    for (const TestDrawCommand& d : testLastDrawList()) {
      if (d.kind != "box" || d.x1 != 0 || d.x2 != 20) continue;
      ++probes;
      EXPECT_EQ(d.r, 255);
      EXPECT_EQ(d.g, 255);
      EXPECT_EQ(d.b, 255);
      EXPECT_EQ(d.blend, kBlendNone);
    }
    EXPECT_EQ(probes, 2);
    EXPECT_EQ(pixel(10, 10), 0xFFFFFFu);
    EXPECT_EQ(pixel(10, 710), 0xFFFFFFu);
  }
}

TEST_F(Effects, ACgCrossFadesWhileTheCurrentPictureStillFadesIn) {
  StageState& s = st();
  cgShow("./cg/one.png");
  s.CgLayerOn = true;
  ticks(10);
  int first = s.CgIndex;
  EXPECT_EQ(s.CgLayers[first].alpha, 50);
  EXPECT_EQ(s.CgLayers[first].state, kCgFadingIn);
  ImageHandle firstImage = s.CgLayers[first].image;
  cgShow("./cg/two.png");
  int second = s.CgIndex;
  EXPECT_NE(second, first);
  EXPECT_EQ(s.CgLayers[first].state, kCgFadingOut);  // fades out from where it was
  EXPECT_EQ(s.CgLayers[first].alpha, 50);
  EXPECT_EQ(s.CgLayers[second].state, kCgFadingIn);
  EXPECT_STREQ(s.CgLayers[second].name, "./cg/two.png");
  tick();
  EXPECT_EQ(s.CgLayers[first].alpha, 45);
  EXPECT_EQ(s.CgLayers[second].alpha, 5);
  ticks(9);
  // Faded out: released and idle.
  EXPECT_EQ(s.CgLayers[first].state, kCgIdle);
  EXPECT_EQ(s.CgLayers[first].image, -1);
  EXPECT_STREQ(s.CgLayers[first].name, "");
  int w, h;
  EXPECT_EQ(gfxImageSize(firstImage, &w, &h), -1);
  ticks(41);
  EXPECT_EQ(s.CgLayers[second].alpha, 255);
  EXPECT_EQ(s.CgLayers[second].state, kCgFadingIn);  // idle only once a step would pass 255
  tick();
  EXPECT_EQ(s.CgLayers[second].alpha, 255);
  EXPECT_EQ(s.CgLayers[second].state, kCgIdle);
  EXPECT_TRUE(cgLayerOn());
  EXPECT_EQ(pixel(640, 360), 0x0000FFu);
}

TEST_F(Effects, ACgThatFailsToLoadLeavesTheNewLayerEmptyWhileTheOldOneFadesOut) {
  StageState& s = st();
  cgShow("./cg/one.png");
  s.CgLayerOn = true;
  ticks(60);
  cgShow("./cg/missing.png");
  EXPECT_EQ(s.CgLayers[s.CgIndex].image, -1);
  EXPECT_EQ(s.CgLayers[s.CgIndex].state, kCgIdle);
  EXPECT_EQ(s.CgLayers[1 - s.CgIndex].state, kCgFadingOut);
  ticks(60);
  EXPECT_FALSE(cgLayerOn());
  const std::string tooLong = "./cg/" + std::string(200, 'c') + ".png";
  cgShow(tooLong.c_str());
  EXPECT_EQ(s.CgLayers[s.CgIndex].image, -1);
  EXPECT_STREQ(s.CgLayers[s.CgIndex].name, "");
}

TEST_F(Effects, StopFadesTheCgOutAndDelClearsItAtOnce) {
  StageState& s = st();
  cgShow("./cg/one.png");
  s.CgLayerOn = true;
  ticks(60);
  cgShow("stop");
  EXPECT_EQ(s.CgLayers[s.CgIndex].state, kCgFadingOut);
  ticks(51);
  EXPECT_EQ(s.CgLayers[s.CgIndex].image, -1);
  tick();
  EXPECT_FALSE(cgLayerOn());
  cgShow("./cg/two.png");
  s.CgLayerOn = true;
  ticks(3);
  cgShow("del");
  EXPECT_EQ(s.CgLayers[s.CgIndex].image, -1);
  EXPECT_EQ(s.CgLayers[s.CgIndex].alpha, 0);
  cgClear();
  EXPECT_FALSE(cgLayerOn());
}

}  // namespace
