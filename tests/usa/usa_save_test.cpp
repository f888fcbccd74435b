// The overlay in a save: a game saved in armoured mode with the zoom and communication windows
// open loads with the overlay booted in its first frame, the same lamps lit and both windows
// open, the zoom window showing the part of the restored stage it was opened on.
#include "usa/usa_save.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/run_flags.h"
#include "db/database.h"
#include "stage/graph.h"
#include "stage/message_state.h"
#include "tests/saves/save_scene.h"
#include "tests/support/usa_stage.h"
#include "usa/usa.h"
#include "usa/usa_internal.h"

namespace {

constexpr uint32_t kGround = 0xFF2060A0u;  // ./back/usa_ground.png
constexpr uint32_t kFoe = 0xFFE04020u;     // ./07/usa_foe.png, opaque all over

using stage_test::colourDistance;
using usa_test::blendOver;

uint32_t framePixel(int x, int y) {
  std::vector<uint32_t> px;
  int w = 0, h = 0;
  if (!testReadFrame(px, w, h) || x >= w || y >= h) return 0xDEADBEEFu;
  return px[static_cast<size_t>(y) * w + x] & 0xFFFFFFu;
}

// How often the last presented frame drew the picture.
int drawnTimes(ImageHandle image) {
  int n = 0;
  for (const TestDrawCommand& c : testLastDrawList()) n += image > 0 && c.handle == image;
  return n;
}

class UsaSave : public SaveScene {};

TEST_F(UsaSave, ArmouredSaveLoadsBootedInTheFirstFrame) {
  writeFile("back/usa_ground.png", solidPng(1920, 1080, kGround));
  writeFile("07/usa_foe.png", solidPng(800, 1000, kFoe));
  // The foe covers layout 200..1000 x 100..1100; the zoom window looks at a part of it.
  startScript(
      "@@back,./back/usa_ground.png\n"
      "@@chara,200,100,3,3,./07/usa_foe.png\n"
      "@@message,敵が来る。$emp$emp\n"
      "@@armerOn\n"
      "@@usaMode,standBy,off,supression,on\n"
      "@@ecm,on\n"
      "@@zoomWin,300,200,400,347\n"
      "@@comWindow,./07/face_shion.png\n"
      "@@message,装甲の中から。$emp$emp\n"
      "@@message,つづき。$emp$emp\n");
  addScript("other", "@@armerOff\n@@back,./back/street.jpg\n@@message,別の場面。$emp$emp\n");
  const UsaState& u = usaState();
  ASSERT_TRUE(runUntil([&] { return line0() == "敵が来る。" && messageView().TextComplete; }));
  settle();
  clickFrameAndRelease();
  ASSERT_TRUE(
      runUntil([&] { return line0() == "装甲の中から。" && messageView().TextComplete; }, 900));
  settleStage();
  settle();
  ASSERT_TRUE(u.UsaBootDone);
  ASSERT_TRUE(saveFromToolbar(21));

  const DbSave rows = rowsOf(21);
  EXPECT_EQ(rows.usa.flags[kUsaArm], 1);
  EXPECT_EQ(rows.usa.flags[kUsaSp], 1);
  EXPECT_EQ(rows.usa.flags[kUsaSb], 0);
  EXPECT_EQ(rows.usa.flags[kUsaEcm], 1);
  EXPECT_EQ(rows.usa.flags[kUsaRad], 1);
  EXPECT_EQ(rows.usa.flags[kUsaZw], 1);
  EXPECT_EQ(rows.usa.flags[kUsaCw], 1);
  EXPECT_EQ(rows.usa.zoomTag, "pointed,300,200,400,347");
  EXPECT_EQ(rows.usa.zh, 347);
  EXPECT_EQ(rows.usa.com_char, "./07/face_shion.png");

  bool lamps[kUsaLampCount];
  for (int l = 0; l < kUsaLampCount; ++l) lamps[l] = u.UsaLampOn[l];

  ASSERT_EQ(loadScript("./script/other.rvk5"), 0);
  setAwaitClick(0);
  ASSERT_TRUE(runUntil([&] { return line0() == "別の場面。"; }));
  ASSERT_FALSE(u.UsaActive);

  ASSERT_TRUE(loadFromToolbar(21));
  // The first frame after the load: booted, no boot picture, the same lamps, both windows.
  EXPECT_TRUE(u.UsaActive);
  EXPECT_TRUE(u.UsaBootDone);
  EXPECT_TRUE(u.UsaMainMonitor);
  EXPECT_TRUE(u.UsaArmsUp);
  EXPECT_EQ(messageView().ViewIndex, 3);
  EXPECT_FALSE(runFlags().StageHold);
  EXPECT_EQ(drawnTimes(u.UsaBackdropImage), 0);
  EXPECT_EQ(drawnTimes(u.UsaCutInSurface), 0);
  EXPECT_EQ(drawnTimes(u.UsaGraphImage), 0);
  for (int l = 0; l < kUsaLampCount; ++l) {
    SCOPED_TRACE(l);
    EXPECT_EQ(u.UsaLampOn[l], lamps[l]);
    EXPECT_EQ(drawnTimes(u.UsaLampImages[l][lamps[l] ? 1 : 0]), 1);
    EXPECT_EQ(drawnTimes(u.UsaLampImages[l][lamps[l] ? 0 : 1]), 0);
  }
  EXPECT_TRUE(u.UsaSuppression);
  EXPECT_TRUE(u.UsaEcm);
  EXPECT_TRUE(u.UsaZoomOn);
  EXPECT_TRUE(u.UsaComOn);
  EXPECT_EQ(drawnTimes(u.UsaZoomImage), 1);
  EXPECT_EQ(drawnTimes(u.UsaComFaceImage), 1);
  EXPECT_EQ(drawnTimes(u.UsaArmorBattery), 1);
  EXPECT_EQ(drawnTimes(u.UsaCartridgeBattery), 1);
  EXPECT_EQ(drawnTimes(u.UsaMessageImage), 1);

  // Once open, the zoom window shows the foe (captured from the restored stage), at opacity 180
  // over the ground beside the foe.
  runFrames(14);
  const uint32_t want = blendOver(kFoe & 0xFFFFFFu, kGround & 0xFFFFFFu, 180);
  EXPECT_LE(colourDistance(framePixel(950, 420), want), 10)
      << std::hex << framePixel(950, 420) << " " << want;
}

// A zoom window on a picture is stored with zh 0 and comes back as that picture.
TEST_F(UsaSave, AZoomPictureComesBackAsThePicture) {
  startScript(
      "@@back,./back/battlefield.jpg\n"
      "@@armerOn\n"
      "@@zoomWin,300,200,400,347\n"
      "@@zoomWin,./06/zoom_tower.png\n"
      "@@message,遠くの塔。$emp$emp\n");
  ASSERT_TRUE(runUntil([&] { return line0() == "遠くの塔。" && messageView().TextComplete; }, 900));
  settleStage();
  settle();
  ASSERT_TRUE(saveFromToolbar(22));
  const DbSave rows = rowsOf(22);
  EXPECT_EQ(rows.usa.zoomTag, "./06/zoom_tower.png");
  EXPECT_EQ(rows.usa.zh, 0);

  usaReset();
  StdoutCapture capture;
  overlayFromSave(rows.usa);
  overlayZoomFromSave(rows.usa);
  EXPECT_TRUE(usaState().UsaZoomOn);
  EXPECT_STREQ(usaState().UsaZoomTag, "./06/zoom_tower.png");
  int w = 0, h = 0;
  EXPECT_EQ(gfxImageSize(usaState().UsaZoomImage, &w, &h), 0);
  EXPECT_EQ(w, 550);
  EXPECT_EQ(usaState().UsaZoomSurface, -1) << "a picture needs no capture";
}

// A damaged save's zoom rectangle is held within the stage's reach like a script's: the window
// opens on it and no corner's sum overflows.
TEST_F(UsaSave, AZoomRectangleBeyondTheStageFromASaveIsPinned) {
  startScript("@@back,./back/battlefield.jpg\n@@armerOn\n@@message,待機中。$emp$emp\n");
  ASSERT_TRUE(runUntil([&] { return line0() == "待機中。" && messageView().TextComplete; }, 900));
  DbSlotUsa rows;
  overlayToSave(rows);
  rows.flags[kUsaZw] = 1;
  rows.zx = 1727888958;
  rows.zy = -2147483647 - 1;
  rows.zw = 1509329950;
  rows.zh = 2147483647;
  StdoutCapture capture;
  overlayZoomFromSave(rows);
  EXPECT_TRUE(usaState().UsaZoomOn);
  for (int v : usaState().UsaZoomRect) {
    EXPECT_LE(v, kStagePositionLimit);
    EXPECT_GE(v, -kStagePositionLimit);
  }
}

// The standby lamp is stored as the standby switch, so a game saved after a load keeps it.
TEST_F(UsaSave, TheStandbyLampSurvivesTwoSaves) {
  startScript("@@armerOn\n@@message,待機中。$emp$emp\n");
  ASSERT_TRUE(runUntil([&] { return line0() == "待機中。" && messageView().TextComplete; }, 900));
  ASSERT_TRUE(usaState().UsaLampOn[kUsaLampStandBy]);
  DbSlotUsa first;
  overlayToSave(first);
  EXPECT_EQ(first.flags[kUsaSb], 1);
  overlayFromSave(first);
  DbSlotUsa second;
  overlayToSave(second);
  EXPECT_EQ(second.flags[kUsaSb], 1);
  EXPECT_TRUE(usaState().UsaLampOn[kUsaLampStandBy]);
}

// A save of the overlay off stores its switches as 0 and loads with the overlay off.
TEST_F(UsaSave, OffStoresNoSwitchesAndLoadsOff) {
  startScript("@@armerOn\n@@ecm,on\n@@armerOff\n@@message,装甲なし。$emp$emp\n");
  ASSERT_TRUE(runUntil([&] { return line0() == "装甲なし。"; }, 900));
  DbSlotUsa usa;
  overlayToSave(usa);
  for (int flag : usa.flags) EXPECT_EQ(flag, 0);
  usaState().UsaActive = true;
  StdoutCapture capture;
  overlayFromSave(usa);
  EXPECT_FALSE(usaState().UsaActive);
  EXPECT_FALSE(usaState().UsaEcm);
  EXPECT_NE(capture.text().find(u8"USAちゃんは起動しないのかい？\n"), std::string::npos);
}

}  // namespace
