// The registry and the twenty stage slots on a started platform at 1280 x 720: each slot mode
// frame by frame, all-delete, the registry's release rules, and pixel checks of the drawn stage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/run_flags.h"
#include "core/scene.h"
#include "stage/stage_internal.h"
#include "tests/support/stage_test.h"

using namespace stage_test;

namespace {

// The tests share a way to reach a settled slot: register an image, show it with fade type 1, then
// overwrite bright and mode. Writing 255 and kViewIdle directly skips the 26 frames the fade would
// need, so the frame counts in the tests start from zero. Tests that want another state change the
// slot after these calls.
class Stage : public StageTest {
 protected:
  // A background in slot 1 (image 1), fully shown.
  void showBackground(const char* path = "./back/room.png") {
    ASSERT_EQ(stageRegisterImage(1, path), 0);
    ASSERT_EQ(stageShowImage(1, 1, 0, 0, 1), 0);
    // Fade type 1 has just left the slot at brightness 0 in kViewFadeIn. Without these two writes
    // the first frames of a test would still be fading.
    stageState().GraphViews[1].bright = 255;
    stageState().GraphViews[1].mode = kViewIdle;
  }
  // A character (image id) in slot n at layout x, y, fully shown.
  void showChara(int id, int n, int x, int y, const char* path = "./chara/a.png") {
    ASSERT_EQ(stageRegisterImage(id, path), 0);
    ASSERT_EQ(stageShowImage(id, n, x, y, 1), 0);
    stageState().GraphViews[n].bright = 255;
    stageState().GraphViews[n].mode = kViewIdle;
  }
};

// The stretched draw of an image in the last presented frame (kind "stretch"), or nullptr.
const TestDrawCommand* drawOf(ImageHandle image) {
  // Returns the first match, as a pointer into the test draw list, so the tests read its fields
  // before they draw another frame.
  for (const TestDrawCommand& c : testLastDrawList()) {
    if (c.kind == "stretch" && c.handle == image) return &c;
  }
  return nullptr;
}

// The brightness modes of a slot, frame by frame: a fully shown slot (the background in slot 1 or a
// character in slot 3) is shown again with a fade type or put into a mode; after each check's
// frames it shows `bright` in `mode`, or is free. Freeing a slot never releases its image: the
// registry still holds it.
struct ModeCheck {
  // Counted from the check before, not from the start: 0, 25 and 1 put the three checks of the
  // first case at frames 0, 25 and 26.
  int frames;  // frames drawn before the check
  int bright;
  int mode;
  bool freed;  // the slot is free (bright and mode are not checked then)
};
struct ModeCase {
  const char* name;
  int slot;      // 1 (image 1, the background) or 3 (image 3, a character)
  int fadeType;  // shown again with this fade type; 0: mode is set instead
  int mode;
  std::vector<ModeCheck> checks;
};

// GoogleTest finds this overload by argument type and prints the case name in its messages.
// Without it a failing case would be shown as raw bytes. It has to stay in the namespace of
// ModeCase to be found.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

// The slow fades move by 10 a frame: 25 frames give 250, and the 26th stops at 255 instead of 260.
// Fading out mirrors this with 245 after one frame and 5 after 25, and the next frame frees the
// slot. The quick fade is at 240 after 4 frames, 60 a frame, and is capped on the fifth. The blur
// spends one frame at brightness 0 before its 26 frames of fading in.
const ModeCase kModeCases[] = {
    {"FadeInReaches255InTwentySixFrames",
     1,
     1,
     0,
     {{0, 0, kViewFadeIn, false}, {25, 250, kViewFadeIn, false}, {1, 255, kViewIdle, false}}},
    {"QuickFadeInTakesFiveFrames",
     1,
     2,
     0,
     {{4, 240, kViewQuickFadeIn, false}, {1, 255, kViewIdle, false}}},
    {"OutOfFocusBlursOnceThenFadesIn",
     1,
     3,
     0,
     {{0, 0, kViewOutOfFocus, false}, {1, 0, kViewFadeIn, false}, {26, 255, kViewIdle, false}}},
    {"FadeOutFreesTheBackgroundAtOnce", 1, 0, kViewFadeOut, {{1, 0, 0, true}}},
    {"FadeOutFreesACharacterAfterTwentySixFrames",
     3,
     0,
     kViewFadeOut,
     {{1, 245, kViewFadeOut, false}, {24, 5, kViewFadeOut, false}, {1, 0, 0, true}}},
};

// Stage is already a ::testing::Test, so the parameter comes in through WithParamInterface.
// TestWithParam would bring in a second Test base.
class StageModes : public Stage, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(StageModes, StepFrameByFrame) {
  const ModeCase& c = GetParam();
  if (c.slot == 1) {
    showBackground();
  } else {
    showChara(c.slot, c.slot, 600, 100);
  }
  if (c.fadeType != 0) {
    // Showing the image again at the slot's own x and y changes the fade and leaves the position
    // alone. This is what takes brightness from 255 back to 0 for the checks at frame 0.
    ASSERT_EQ(stageShowImage(c.slot, c.slot, slot(c.slot).x, slot(c.slot).y, c.fadeType), 0);
  } else {
    stageState().GraphViews[c.slot].mode = c.mode;
  }
  int frame_ = 0;
  for (const ModeCheck& k : c.checks) {
    frames(k.frames);
    frame_ += k.frames;
    // The running total goes into the trace, so a failure names the frame since the start rather
    // than the step of one check.
    SCOPED_TRACE(frame_);
    if (k.freed) {
      EXPECT_EQ(slot(c.slot).slot, 0);
      continue;
    }
    EXPECT_EQ(slot(c.slot).slot, c.slot);
    EXPECT_EQ(slot(c.slot).bright, k.bright);
    EXPECT_EQ(slot(c.slot).mode, k.mode);
  }
  // Image id and slot number are equal in these cases, so c.slot also indexes the registry entry.
  // The line is reached for freed slots too, which is where it matters.
  EXPECT_EQ(stageState().GraphNodes[c.slot].nodeId, c.slot) << "the registry keeps the image";
}

// The case name becomes part of the test name, so the names in the table must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Modes, StageModes, ::testing::ValuesIn(kModeCases),
                         [](const ::testing::TestParamInfo<ModeCase>& i) {
                           return std::string(i.param.name);
                         });

// The slot moves by QuakeStep, 50, and turns once it is past the reach of 53. At 50 it is still
// inside, so it goes on to 100 and turns there. It then passes home, reaches -100 and turns a
// second time. That meets the limit of 2, but the quake ends only when x is back at 0, on the
// eighth frame. The hold has to last until then.
TEST_F(Stage, QuakeWithLimitTwoReturnsHomeAfterTheSecondTurnAndReleasesTheHold) {
  showBackground();
  StageState& s = stageState();
  s.QuakeLimit = 2;
  stageState().GraphViews[1].mode = kViewQuake;
  // This flag marks the hold as the quake's to release, and setStageHold below takes the hold
  // itself. Both are set by hand because no fall runs in this test.
  s.QuakeHoldsScript = true;  // as a fall's end hands its hold to the quake
  setStageHold(true);
  // Reach at 1280 x 720: int(80 x 2/3) = 53 pixels either side of home.
  const int expected[] = {50, 100, 50, 0, -50, -100, -50};
  for (int x : expected) {
    frame();
    EXPECT_EQ(slot(1).x, x);
    EXPECT_EQ(slot(1).mode, kViewQuake);
    EXPECT_TRUE(runFlags().StageHold);
  }
  EXPECT_EQ(s.QuakeCount, 2);
  frame();
  EXPECT_EQ(slot(1).x, 0);
  EXPECT_EQ(slot(1).mode, kViewIdle);
  EXPECT_EQ(s.QuakeCount, 0);
  EXPECT_FALSE(runFlags().StageHold);
  EXPECT_EQ(s.QuakeStep, 50);  // two turns: the sign is back where it started
}

// A slide moves 20 a frame, leftwards from 600 and rightwards from 40, and stops at 500 or 140.
// The start at 300 is already inside the band and does not move. Brightness starts at 0 to show
// that a moving frame makes the slot fully visible at once.
TEST_F(Stage, SlideMovesTowardsTheMiddleBandAndStops) {
  struct Case {
    int from;
    std::vector<int> path;  // x after each moving frame
  };
  const Case cases[] = {
      {600, {580, 560, 540, 520, 500}},
      {40, {60, 80, 100, 120, 140}},
      {300, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    stageClearAllSlots();
    showChara(3, 3, c.from, 0);
    stageState().GraphViews[3].bright = 0;
    stageState().GraphViews[3].mode = kViewSlide;
    for (int x : c.path) {
      frame();
      EXPECT_EQ(slot(3).x, x);
      EXPECT_EQ(slot(3).bright, 255);
    }
    // The last moving frame leaves the mode alone, and it takes one more frame to find nothing
    // left to move and go idle. From 600 that is five moves and a sixth frame. From 300 the first
    // frame already ends the slide.
    EXPECT_EQ(slot(3).mode, kViewSlide);
    frame();
    EXPECT_EQ(slot(3).mode, kViewIdle);
  }
}

// Run with and without a background, because the end of a fall hands the stage hold to the quake
// of slot 1. With slot 1 empty there is no quake to release it, so the fall must let go of the
// hold itself or the script would stay held.
TEST_F(Stage, FallDropsOffTheScreenReleasesItsImageAndQuakesTheBackground) {
  for (bool withBackground : {true, false}) {
    SCOPED_TRACE(withBackground ? "with a background" : "slot 1 empty");
    stageClearAllSlots();
    if (withBackground) showBackground();
    showChara(3, 3, 600, 100);  // 400 x 600 pixels
    stageState().GraphViews[3].mode = kViewFall;
    // 720 / (150 / 5) = 24 pixels a frame; it ends once 24 x frame exceeds 600 + 720.
    frame();
    EXPECT_TRUE(runFlags().StageHold);
    // The fall counts y from 0 and not from the 100 the character was shown at. Frame 55 gives 55
    // x 24 = 1320, which equals the limit and does not exceed it, so the image is still
    // registered. Frame 56 would give 1344, and that ends the fall.
    EXPECT_EQ(slot(3).y, 24);
    frames(54);
    EXPECT_EQ(slot(3).y, 1320);
    EXPECT_EQ(stageState().GraphNodes[3].nodeId, 3);
    frame();
    EXPECT_EQ(stageState().GraphNodes[3].nodeId, 0);
    EXPECT_EQ(slot(3).mode, kViewIdle);
    EXPECT_EQ(slot(3).image, 0);
    EXPECT_EQ(slot(3).slot, 3);  // it stays until the stage is cleared, drawing nothing
    EXPECT_EQ(stageState().QuakeLimit, 3);
    EXPECT_EQ(stageState().FallFrame, 0);
    if (withBackground) {
      EXPECT_EQ(slot(1).mode, kViewQuake);
      EXPECT_TRUE(runFlags().StageHold);
      // The cap of 60 frames makes a quake that never ends fail the next check instead of hanging
      // the run.
      for (int i = 0; i < 60 && stageState().GraphViews[1].mode == kViewQuake; ++i) frame();
      EXPECT_EQ(slot(1).mode, kViewIdle);
    }
    EXPECT_FALSE(runFlags().StageHold);
  }
}

// Three falls in a row, with the slots cleared between them, must leave the same handle in FallSe.
// A new load for each fall would show up as a different handle.
TEST_F(Stage, TheFallSoundIsLoadedOnceForEveryFall) {
  SoundHandle first = -1;
  for (int round = 0; round < 3; ++round) {
    stageClearAllSlots();
    showChara(3, 3, 600, 100);
    stageState().GraphViews[3].mode = kViewFall;
    // A fall of this picture ends on its 56th frame, so 60 frames are enough, and the loop stops
    // early once the mode changes.
    for (int i = 0; i < 60 && stageState().GraphViews[3].mode == kViewFall; ++i) frame();
    ASSERT_EQ(slot(3).mode, kViewIdle);
    if (round == 0) first = stageState().FallSe;
    // Comparing with the first handle is not enough, as a load that failed in each round could
    // give equal values. The handle must also be positive.
    EXPECT_GT(stageState().FallSe, 0);
    EXPECT_EQ(stageState().FallSe, first);
  }
}

// Doubling 1280 x 720 gives 2560 x 1440. Placed about the centre (640, 360) it reaches 1280 to
// either side and 720 up and down: x from -640 to 1920 and y from -360 to 1080.
TEST_F(Stage, ZoomTwoDrawsTheBackgroundTwiceAsLargeAboutTheCentre) {
  showBackground();
  stageState().ZoomDivisor = 2;
  stageState().GraphViews[1].mode = kViewZoom;
  frame();
  const TestDrawCommand* c = drawOf(slot(1).image);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->x1, -640);
  EXPECT_EQ(c->y1, -360);
  EXPECT_EQ(c->x2, 1920);
  EXPECT_EQ(c->y2, 1080);
}

// BlinkLid grows by BlinkSpeed a frame, from 0 to 540 in five frames, then shrinks by the same
// amount. 540 scaled by 2/3 is 360 rows, half of the screen from each edge, so the lids meet.
// BlinkCount goes down at the closed turn, but mode and hold change only when the lids are open
// again, five frames later.
TEST_F(Stage, BlinkClosesAndOpensTheLidsCountTimesAndReleasesTheHold) {
  showBackground();
  StageState& s = stageState();
  s.BlinkSpeed = 108;
  s.BlinkCount = 1;
  s.BlinkLid = 0;
  stageState().GraphViews[1].mode = kViewBlink;
  s.BlinkHoldsScript = true;  // as @@blink with "true" takes the hold
  setStageHold(true);
  frames(2);
  EXPECT_EQ(s.BlinkLid, 216);
  // The lids hide int(216 x 2/3) = 144 rows at the top and at the bottom.
  EXPECT_EQ(pixel(640, 100), 0u);
  // With 144 rows hidden, the visible rows run from 144 to 575. Rows 150 and 569 lie just inside
  // that range, and rows 100 and 620 lie under the lids.
  EXPECT_EQ(pixel(640, 150), kRoomColour & 0xFFFFFF);
  EXPECT_EQ(pixel(640, 569), kRoomColour & 0xFFFFFF);
  EXPECT_EQ(pixel(640, 620), 0u);
  frames(3);
  EXPECT_EQ(s.BlinkLid, 540);  // closed: the first turn
  EXPECT_EQ(s.BlinkCount, 0);
  EXPECT_EQ(slot(1).mode, kViewBlink);
  frames(4);
  EXPECT_EQ(s.BlinkLid, 108);
  EXPECT_TRUE(runFlags().StageHold);
  frame();
  EXPECT_EQ(s.BlinkLid, 0);
  EXPECT_EQ(slot(1).mode, kViewIdle);
  EXPECT_FALSE(runFlags().StageHold);
  frame();
  // Row 10 was still covered at a lid of 108, which hides 72 rows, so seeing the room here shows
  // that the lids are gone.
  EXPECT_EQ(pixel(640, 10), kRoomColour & 0xFFFFFF);
}

// AllDeleteRequest is a flag that the next frame acts on and clears. Besides emptying the slots it
// frees their registry entries, name included, so a character must be registered again before it
// can be shown. Slot 2 is kept although it was filled like a character.
TEST_F(Stage, AllDeleteClearsSlotsThreeToTwentyAndKeepsTheBackgroundAndSlotTwo) {
  showBackground();
  showChara(2, 2, 0, 0);
  showChara(3, 3, 600, 0);
  showChara(5, 5, 1200, 0, "./chara/b.png");
  StageState& s = stageState();
  // Set by hand to a value other than 0, so that the check for 0 after the frame proves a reset.
  s.StageCharaCount = 3;
  s.AllDeleteRequest = true;
  std::string out = capturedStdout([] { frame(); });
  EXPECT_EQ(slot(1).slot, 1);
  EXPECT_EQ(slot(2).slot, 2);
  EXPECT_EQ(slot(3).slot, 0);
  EXPECT_EQ(slot(5).slot, 0);
  EXPECT_EQ(s.GraphNodes[1].nodeId, 1);
  EXPECT_EQ(s.GraphNodes[2].nodeId, 2);
  EXPECT_EQ(s.GraphNodes[3].nodeId, 0);
  EXPECT_EQ(s.GraphNodes[5].nodeId, 0);
  EXPECT_EQ(s.GraphNodes[5].graphName[0], '\0');
  EXPECT_EQ(s.StageCharaCount, 0);
  EXPECT_FALSE(s.AllDeleteRequest);
  EXPECT_NE(out.find(u8"全消し解除！・・・どう、かな？\n"), std::string::npos);
}

// The backlog halves the colour and keeps the opacity. A brightness of 255 gives colour 127 by
// integer division with parameter 255, and 200 gives colour 100 with parameter 200. Halving the
// opacity as well would let what lies behind the character show through more strongly.
TEST_F(Stage, TheBacklogShowsTheStageAtHalfBrightnessWithFullOpacity) {
  showBackground();
  showChara(3, 3, 600, 0);
  stageState().GraphViews[3].bright = 200;
  changeScene(Scene::Backlog);
  frame();
  const TestDrawCommand* back = drawOf(slot(1).image);
  const TestDrawCommand* chara = drawOf(slot(3).image);
  ASSERT_NE(back, nullptr);
  ASSERT_NE(chara, nullptr);
  EXPECT_EQ(back->r, 127);
  EXPECT_EQ(back->blend, kBlendAlpha);
  EXPECT_EQ(back->param, 255);
  EXPECT_EQ(chara->r, 100);
  EXPECT_EQ(chara->param, 200);
  changeScene(Scene::Script);
  frame();
  EXPECT_EQ(drawOf(slot(1).image)->r, 255);
}

// Fade type 0 sets brightness to 0 and starts no fade. A slot in use keeps its mode, here the
// slide, while a free slot becomes idle. An idle slot does not brighten by itself, so slot 4 is
// still dark after a frame. Image 3 sits in slots 3 and 4 together, so one registered image can
// serve several slots.
TEST_F(Stage, ShowWithFadeTypeZeroKeepsTheModeAndStaysInvisible) {
  showBackground();
  showChara(3, 3, 600, 0);
  stageState().GraphViews[3].mode = kViewSlide;
  ASSERT_EQ(stageShowImage(3, 3, 700, 0, 0), 0);
  EXPECT_EQ(slot(3).mode, kViewSlide);
  EXPECT_EQ(slot(3).bright, 0);
  ASSERT_EQ(stageShowImage(3, 4, 100, 0, 0), 0);  // a free slot: idle and dark
  EXPECT_EQ(slot(4).mode, kViewIdle);
  frame();
  EXPECT_EQ(slot(4).bright, 0);
  EXPECT_EQ(stageState().orgx[4], 100);
}

// ---------------------------------------------------------------------------------------------
// Registry
// ---------------------------------------------------------------------------------------------

TEST_F(Stage, RegisteringAnIdAgainReleasesTheOldImageAndItsSlotDrawsNothing) {
  // The old handle is kept aside because registering replaces it in the entry. The slot's handle
  // must drop to 0 at the same time, or the next frame would draw a released image. The slot does
  // not pick up the new picture by itself: it has to be shown again.
  showBackground();
  showChara(3, 3, 600, 0);
  ImageHandle old = stageState().GraphNodes[3].image;
  ASSERT_EQ(stageRegisterImage(3, "./chara/b.png"), 0);
  int w = 0, h = 0;
  EXPECT_EQ(gfxImageSize(old, &w, &h), -1);  // released
  EXPECT_NE(stageState().GraphNodes[3].image, old);
  EXPECT_EQ(slot(3).image, 0);
  frame();
  EXPECT_EQ(drawOf(old), nullptr);
  ASSERT_EQ(stageShowImage(3, 3, 600, 0, 1), 0);
  EXPECT_EQ(slot(3).image, stageState().GraphNodes[3].image);
}

TEST_F(Stage, ShowingAnUnregisteredIdLeavesTheSlotAsItWas) {
  // Image 3 goes into slot 4 so that id and slot differ and a mix-up of the two would be noticed.
  // The copy taken next is what the slot is compared with after the refused call.
  showChara(3, 4, 250, 10);
  GraphView before = slot(4);
  std::string out = capturedStdout([] { EXPECT_EQ(stageShowImage(9, 4, 0, 0, 1), -1); });
  EXPECT_NE(out.find(u8"ID: 9 の画像は登録されていないみたいだ\n"), std::string::npos);
  EXPECT_EQ(slot(4).nodeId, before.nodeId);
  EXPECT_EQ(slot(4).x, 250);
  EXPECT_EQ(slot(4).image, before.image);
}

// A failed registration must leave no half-filled entry: id, handle and name stay empty, and
// showing that id is refused. The 199-byte path passes the length check and fails later, so it
// must print a different line from the 203-byte one.
TEST_F(Stage, RegistryFailuresLeaveTheEntryFree) {
  const std::string longPath = "./chara/" + std::string(191, 'x') + ".png";  // 203 bytes
  const std::string fitPath = "./" + std::string(197, 'y');                  // 199 bytes
  struct Case {
    const char* label;
    int id;
    std::string path;
    const char* line;
  };
  const Case cases[] = {
      {"missing file", 3, "./chara/none.png", u8"ごめんね、画像読み込みに失敗したみたいだ(id 3)\n"},
      {"path longer than graphName", 4, longPath,
       u8"ファイル名が長すぎて読み込めないよ(199 バイトまで)"},
      {"path of 199 bytes is tried", 5, fitPath, u8"id は5、ファイル名は"},
      {"id 0", 0, "./chara/a.png", u8"画像ID 0 は1から20までじゃないから登録しないよ\n"},
      {"id 21", 21, "./chara/a.png", u8"画像ID 21 は1から20までじゃないから登録しないよ\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::string out =
        capturedStdout([&] { EXPECT_EQ(stageRegisterImage(c.id, c.path.c_str()), -1); });
    EXPECT_NE(out.find(c.line), std::string::npos) << out;
    // Ids 0 and 21 have no usable entry, so for them only the return value and the printed line
    // are checked.
    if (c.id >= 1 && c.id <= 20) {
      EXPECT_EQ(stageState().GraphNodes[c.id].nodeId, 0);
      EXPECT_EQ(stageState().GraphNodes[c.id].image, 0);
      EXPECT_STREQ(stageState().GraphNodes[c.id].graphName, "");
      EXPECT_EQ(stageShowImage(c.id, 3, 0, 0, 1), -1);
    }
  }
  EXPECT_EQ(slot(3).slot, 0);
}

TEST_F(Stage, UnregisterFindsTheEntryByIdAndReportsAMiss) {
  showChara(6, 6, 0, 0);
  std::string out = capturedStdout([] { stageUnregisterImage(6); });
  EXPECT_NE(out.find(u8"ID 6 のキャラ ./chara/a.png は控え室からも退場したよ\n"),
            std::string::npos);
  EXPECT_EQ(stageState().GraphNodes[6].nodeId, 0);
  EXPECT_EQ(slot(6).image, 0);
  // Id 6 is a miss now because it was released just above. Id 0 matters because free entries carry
  // nodeId 0, and a plain search by id would match one of them.
  for (int id : {6, -1, 0, 25}) {
    out = capturedStdout([id] { stageUnregisterImage(id); });
    EXPECT_NE(out.find(u8"もしかすると控室からの完全退場に失敗したかもしれない\n"),
              std::string::npos);
  }
}

TEST_F(Stage, ShowRejectsSlotsOutsideOneToTwenty) {
  showChara(3, 3, 0, 0);
  EXPECT_EQ(stageShowImage(3, 0, 0, 0, 1), -1);
  EXPECT_EQ(stageShowImage(3, 21, 0, 0, 1), -1);
  // The path lookup gives an empty string, not a null pointer, for the free id 4 and for 21, which
  // is out of range.
  EXPECT_STREQ(stageImagePath(3), "./chara/a.png");
  EXPECT_STREQ(stageImagePath(4), "");
  EXPECT_STREQ(stageImagePath(21), "");
}

// ---------------------------------------------------------------------------------------------
// Pixels at 1280 x 720
// ---------------------------------------------------------------------------------------------

TEST_F(Stage, ABackgroundFillsTheScreen) {
  showBackground();
  frame();
  for (auto [x, y] : {std::pair{0, 0}, {1279, 0}, {0, 719}, {1279, 719}, {640, 360}}) {
    // The mask drops the top byte of the colour constant, as the compared pixel value holds only
    // the lower 24 bits.
    EXPECT_EQ(pixel(x, y), kRoomColour & 0xFFFFFF) << x << "," << y;
  }
}

TEST_F(Stage, ACharacterIsDrawnAtItsScaledPlaceWithTheBackgroundShowingThroughItsSurroundings) {
  showBackground();
  // 400 x 600 picture at layout (600, 300): pixels (400, 200) - (666, 600); its opaque centre
  // (100..300 x 150..450 of the picture) lands on (466, 300) - (600, 500).
  showChara(3, 3, 600, 300);
  frame();
  EXPECT_EQ(pixel(533, 400), kCharaColour & 0xFFFFFF);
  EXPECT_EQ(pixel(470, 305), kCharaColour & 0xFFFFFF);
  EXPECT_EQ(pixel(420, 220), kRoomColour & 0xFFFFFF);  // inside the picture, transparent
  EXPECT_EQ(pixel(650, 580), kRoomColour & 0xFFFFFF);
  EXPECT_EQ(pixel(300, 400), kRoomColour & 0xFFFFFF);  // outside the picture
}

TEST_F(Stage, ThePastFilterAndAFlashChangeThePicture) {
  showBackground();
  frame();
  uint32_t plain = pixel(640, 360);
  stageState().PastFilter = true;
  frame();
  uint32_t past = pixel(640, 360);
  EXPECT_NE(past, plain);
  // 85 / 255 of the past picture over the room.
  auto mix = [](uint32_t a, uint32_t b, double t) {
    uint32_t out = 0;
    for (int s = 0; s < 24; s += 8) {
      double v = ((a >> s) & 0xFF) * (1 - t) + ((b >> s) & 0xFF) * t;
      out |= static_cast<uint32_t>(v + 0.5) << s;
    }
    return out;
  };
  EXPECT_LE(colourDistance(past, mix(kRoomColour & 0xFFFFFF, kPastColour & 0xFFFFFF, 85 / 255.0)),
            3);
  // The filter is switched off first so that the white pixel can come from the flash alone. After
  // 26 frames its alpha is 255, which covers the room completely.
  stageState().PastFilter = false;
  shootStart(0, nullptr, "null");
  frames(26);
  EXPECT_EQ(stageState().FlashAlpha, 255);
  EXPECT_EQ(pixel(640, 360), 0xFFFFFFu);
}

}  // namespace
