// The armoured-suit overlay: the boot sequence frame by frame on the running frame loop, and
// pixels of the drawn overlay at 1280 x 720 (the subtractive white-circle cut-in, the lamps in
// their off and on pictures, the zoom window showing the captured part of the stage).
#include "usa/usa.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/display.h"
#include "core/run_flags.h"
#include "stage/stage_state.h"
#include "tests/support/script_scene.h"
#include "tests/support/usa_stage.h"
#include "usa/usa_internal.h"

namespace {

// ---------------------------------------------------------------------------------------------
// The boot, frame by frame
// ---------------------------------------------------------------------------------------------

// The overlay's state after one frame.
struct BootFrame {
  int stage, centerW, circleW, circleH, flash, panelW;
  bool mainMonitor;
  int messageH;
  bool messageUp;
  int lampW;
  bool lampsUp;
  int radarW;
  bool radarUp;
  int bodyW;
  bool bodyUp;
  int armsW;
  bool armsUp, bootDone, hold, standbyOn;
  int effectMode;
  std::string printed;  // what the frame printed (UTF-8)
};

BootFrame bootFrame(std::string printed) {
  const UsaState& u = usaState();
  return {u.UsaBootStage,
          u.UsaCenterW,
          u.UsaCircleW,
          u.UsaCircleH,
          u.UsaFlashAlpha,
          u.UsaPanelW,
          u.UsaMainMonitor,
          u.UsaMessageH,
          u.UsaMessageUp,
          u.UsaLampW,
          u.UsaLampsUp,
          u.UsaRadarW,
          u.UsaRadarUp,
          u.UsaBodyW,
          u.UsaBodyUp,
          u.UsaArmsW,
          u.UsaArmsUp,
          u.UsaBootDone,
          runFlags().StageHold,
          u.UsaLampOn[kUsaLampStandBy],
          stageView().EffectMode,
          std::move(printed)};
}

class UsaBoot : public ScriptScene {};

// At 1280 x 720: the load graph's three half-turns of 18 frames, the centre message in 16, the
// white circle for 100, the cut-in fading by 10 a frame and the panel opening over 16 once it is
// at 100 or below, then the message monitor, the lamps, the radar and the two batteries one
// after another, and the end of the boot.
TEST_F(UsaBoot, RunsFrameByFrame) {
  startScript("@@back,./back/room.jpg\n@@armerOn\n@@message,起動した。$emp$emp\n");
  ASSERT_EQ(display().ScreenWidth, 1280);
  std::vector<BootFrame> frames(1);  // frames[n]: after the overlay's n-th frame
  {
    StdoutCapture capture;
    ASSERT_TRUE(runUntil([&] { return usaState().UsaActive; }));
    frames.push_back(bootFrame(capture.text()));
  }
  for (int n = 2; n <= 264; ++n) {
    StdoutCapture capture;
    ASSERT_TRUE(runFrames(1));
    frames.push_back(bootFrame(capture.text()));
  }
  EXPECT_EQ(line0(), "起動した。") << "the line after the armour runs once the boot is over";

  struct Row {
    int frame;
    const char* what;
    std::function<void(const BootFrame&)> check;
  };
  const std::vector<Row> rows = {
      {1, "the boot starts with a hold",
       [](const BootFrame& f) {
         EXPECT_EQ(f.stage, 0);
         EXPECT_EQ(f.centerW, 0);
         EXPECT_EQ(f.flash, 255);
         EXPECT_TRUE(f.hold);
         EXPECT_EQ(f.effectMode, kEffectUsaBoot);
         EXPECT_FALSE(f.standbyOn);
       }},
      {17, "the first half-turn runs", [](const BootFrame& f) { EXPECT_EQ(f.stage, 0); }},
      {18, "the first half-turn is over", [](const BootFrame& f) { EXPECT_EQ(f.stage, 1); }},
      {35, "", [](const BootFrame& f) { EXPECT_EQ(f.stage, 1); }},
      {36, "the second", [](const BootFrame& f) { EXPECT_EQ(f.stage, 2); }},
      {53, "", [](const BootFrame& f) { EXPECT_EQ(f.stage, 2); }},
      {54, "the third, and the centre message starts",
       [](const BootFrame& f) {
         EXPECT_EQ(f.stage, 3);
         EXPECT_EQ(f.centerW, 120);
       }},
      {68, "",
       [](const BootFrame& f) {
         EXPECT_EQ(f.centerW, 1800);
         EXPECT_EQ(f.circleW, 0);
       }},
      {69, "the centre message is whole; the white circle starts",
       [](const BootFrame& f) {
         EXPECT_EQ(f.centerW, 1920);
         EXPECT_EQ(f.circleW, 128);
         EXPECT_EQ(f.circleH, 72);
       }},
      {168, "the circle's hundredth step",
       [](const BootFrame& f) {
         EXPECT_EQ(f.circleW, 12800);
         EXPECT_EQ(f.circleH, 7200);
         EXPECT_EQ(f.flash, 255);
       }},
      {169, "the cut-in fades",
       [](const BootFrame& f) {
         EXPECT_EQ(f.circleW, 12800);
         EXPECT_EQ(f.flash, 245);
         EXPECT_EQ(f.panelW, 0);
       }},
      {183, "",
       [](const BootFrame& f) {
         EXPECT_EQ(f.flash, 105);
         EXPECT_EQ(f.panelW, 0);
       }},
      {184, "at 100 or below the panel opens",
       [](const BootFrame& f) {
         EXPECT_EQ(f.flash, 95);
         EXPECT_EQ(f.panelW, 85);
       }},
      {193, "", [](const BootFrame& f) { EXPECT_EQ(f.flash, 5); }},
      {194, "the cut-in is gone", [](const BootFrame& f) { EXPECT_EQ(f.flash, 0); }},
      {198, "",
       [](const BootFrame& f) {
         EXPECT_EQ(f.panelW, 1275);
         EXPECT_FALSE(f.mainMonitor);
       }},
      {199, "the panel's sixteenth step passes the width: the main monitor is up",
       [](const BootFrame& f) {
         EXPECT_EQ(f.panelW, 1360);
         EXPECT_TRUE(f.mainMonitor);
         EXPECT_EQ(f.messageH, 10);
       }},
      {220, "",
       [](const BootFrame& f) {
         EXPECT_EQ(f.messageH, 220);
         EXPECT_FALSE(f.messageUp);
         EXPECT_EQ(f.lampW, 0);
       }},
      {221, "the message monitor is open; the lamps start",
       [](const BootFrame& f) {
         EXPECT_TRUE(f.messageUp);
         EXPECT_EQ(f.messageH, 220);
         EXPECT_EQ(f.lampW, 13);
       }},
      {228, "",
       [](const BootFrame& f) {
         EXPECT_EQ(f.lampW, 104);
         EXPECT_FALSE(f.lampsUp);
       }},
      {229, "the lamps are up at 93 pixels; the radar starts",
       [](const BootFrame& f) {
         EXPECT_TRUE(f.lampsUp);
         EXPECT_EQ(f.lampW, 117);
         EXPECT_EQ(f.radarW, 26);
       }},
      {235, "",
       [](const BootFrame& f) {
         EXPECT_EQ(f.radarW, 182);
         EXPECT_FALSE(f.radarUp);
       }},
      {236, "the radar is up above 181; the body battery starts",
       [](const BootFrame& f) {
         EXPECT_TRUE(f.radarUp);
         EXPECT_EQ(f.radarW, 208);
         EXPECT_EQ(f.bodyW, 16);
       }},
      {242, "the lamps stop at their width",
       [](const BootFrame& f) {
         EXPECT_EQ(f.lampW, 273);
         EXPECT_EQ(f.bodyW, 112);
         EXPECT_FALSE(f.bodyUp);
       }},
      {243, "the body battery is up above 111; the arms battery starts",
       [](const BootFrame& f) {
         EXPECT_TRUE(f.bodyUp);
         EXPECT_EQ(f.bodyW, 128);
         EXPECT_EQ(f.armsW, 16);
       }},
      {262, "the boot still holds the script",
       [](const BootFrame& f) {
         EXPECT_EQ(f.armsW, 320);
         EXPECT_FALSE(f.armsUp);
         EXPECT_FALSE(f.bootDone);
         EXPECT_TRUE(f.hold);
         EXPECT_FALSE(f.standbyOn);
       }},
      {263, "the arms battery is up: the end of the boot",
       [](const BootFrame& f) {
         EXPECT_EQ(f.armsW, 336);
         EXPECT_TRUE(f.armsUp);
         EXPECT_TRUE(f.bootDone);
         EXPECT_FALSE(f.hold);
         EXPECT_TRUE(f.standbyOn);
         EXPECT_EQ(f.effectMode, kEffectNone);
       }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.frame) + " " + r.what);
    r.check(frames[static_cast<size_t>(r.frame)]);
  }

  // Each line of the boot, and the frame that prints it.
  const std::vector<std::pair<const char*, int>> lines = {
      {u8"OSロード中……第1段階クリア\n", 18},
      {u8"OSロード中……第2段階クリア\n", 36},
      {u8"OSロード中……第3段階クリア\n", 54},
      {u8"……OS起動準備完了\n", 69},
      {u8"Uniteral Sapression Armer Operation System 起動を確認\n起動フェーズに移行\n", 199},
      {u8"メインモニター正常起動\n", 221},
      {u8"……各種モード設定確認\n", 229},
      {u8"……全方位電探起動\n", 236},
      {u8"……本体電源チェック\n", 243},
      {u8"……武装電源チェック\n", 263},
      {u8"……各部駆動系及び、伝送系異常なし\nスタンバイモード起動確認......これでいけるね\n", 263},
  };
  for (const auto& [line, frame] : lines) {
    std::vector<int> printedAt;
    for (size_t n = 1; n < frames.size(); ++n) {
      if (frames[n].printed.find(line) != std::string::npos)
        printedAt.push_back(static_cast<int>(n));
    }
    EXPECT_EQ(printedAt, std::vector<int>{frame}) << line;
  }
}

// ---------------------------------------------------------------------------------------------
// Pixels at 1280 x 720
// ---------------------------------------------------------------------------------------------

using namespace stage_test;
using namespace usa_test;

class UsaPixels : public UsaStage {};

// The white circle is taken off the boot picture (subtractive): black inside the growing circle,
// the boot picture around it, over the whole stage.
TEST_F(UsaPixels, TheWhiteCircleCutsTheBootPictureAway) {
  runLines({"@@back,./back/room.png", "#30", "@@armerOn"});
  while (usaState().UsaCircleW < 12 * 128) frame();
  ASSERT_EQ(usaState().UsaFlashAlpha, 255);
  // The circle (a quarter of the picture's height across) is stretched to 4352 x 2448 pixels:
  // about 317 pixels around the screen's centre.
  EXPECT_LE(colourDistance(pixel(640, 360), 0x000000u), 4) << std::hex << pixel(640, 360);
  EXPECT_LE(colourDistance(pixel(640 + 200, 360 - 120), 0x000000u), 4);
  EXPECT_LE(colourDistance(pixel(20, 20), kCutInColour & 0xFFFFFFu), 4)
      << std::hex << pixel(20, 20);
  EXPECT_LE(colourDistance(pixel(1260, 700), kCutInColour & 0xFFFFFFu), 4);
  EXPECT_LE(colourDistance(pixel(640 + 420, 360), kCutInColour & 0xFFFFFFu), 4);
}

// The lamps show their off pictures after the boot, then the on pictures as switched.
TEST_F(UsaPixels, LampsShowTheirOffAndOnPictures) {
  runLines({"@@back,./back/room.png", "#30"});
  bootedOverlay();
  struct Probe {
    UsaLamp lamp;
    int x, y;  // a pixel inside the lamp (and nothing else of the overlay)
  };
  const Probe probes[] = {
      {kUsaLampStandBy, 545, 48}, {kUsaLampSuppression, 640, 48}, {kUsaLampHighFration, 735, 48},
      {kUsaLampEcm, 182, 160},    {kUsaLampRadar, 150, 330},
  };
  frames(2);
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.lamp);
    EXPECT_EQ(pixel(p.x, p.y), kLampOffColour[p.lamp] & 0xFFFFFFu) << std::hex << pixel(p.x, p.y);
  }
  runLines({"@@usaMode,standBy,on,supression,on,highFration,on", "@@ecm,on", "#1"});
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.lamp);
    EXPECT_EQ(pixel(p.x, p.y), kLampOnColour[p.lamp] & 0xFFFFFFu) << std::hex << pixel(p.x, p.y);
  }
  runLines({"@@usaMode,supression,off", "@@ecm,off", "#1"});
  EXPECT_EQ(pixel(640, 48), kLampOffColour[kUsaLampSuppression] & 0xFFFFFFu);
  EXPECT_EQ(pixel(182, 160), kLampOffColour[kUsaLampEcm] & 0xFFFFFFu);
  EXPECT_EQ(pixel(545, 48), kLampOnColour[kUsaLampStandBy] & 0xFFFFFFu);
}

// The zoom window shows the part of the stage it was opened on, captured from the stage as drawn
// (the character there, not the background beside it), at opacity 180 over the stage.
TEST_F(UsaPixels, TheZoomWindowShowsTheCapturedPartOfTheStage) {
  // The character's opaque middle covers layout 700..900 x 350..650.
  runLines({"@@back,./back/room.png", "@@chara,600,200,3,3,./chara/a.png", "#30"});
  bootedOverlay();
  runLines({"@@zoomWin,720,380,160,240", "#14"});
  ASSERT_EQ(usaState().UsaZoomW, 275);
  // The window: layout 1356..1906 x 245..722, pixels 904..1270 x 163..481, over the background.
  const uint32_t want = blendOver(kCharaColour & 0xFFFFFFu, kRoomColour & 0xFFFFFFu, 180);
  for (const auto& [x, y] :
       std::vector<std::pair<int, int>>{{1087, 322}, {920, 180}, {1260, 470}}) {
    SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
    EXPECT_LE(colourDistance(pixel(x, y), want), 6) << std::hex << pixel(x, y) << " " << want;
  }
  // The character itself is still on the stage where it stands.
  EXPECT_EQ(pixel(533, 333), kCharaColour & 0xFFFFFFu);
}

// The overlay's pictures and surfaces are released by its reset, every handle -1 afterwards; a
// second reset has nothing left to release.
TEST_F(UsaPixels, ResetReleasesEveryPictureOnce) {
  runLines({"@@back,./back/room.png", "#2"});
  const int before = testLiveHandleCount();
  bootedOverlay();
  runLines(
      {"@@zoomWin,720,380,160,240", "#12", "@@comWindow,./07/face.png", "@@usaAlart,on", "#2"});
  ASSERT_GT(testLiveHandleCount(), before + kUsaLampCount * 2);
  usaReset();
  EXPECT_EQ(testLiveHandleCount(), before);
  const UsaState& u = usaState();
  const ImageHandle handles[] = {
      u.UsaCutInImage,   u.UsaCircleMask,   u.UsaCenterMessImage, u.UsaGraphImage,
      u.UsaPanelImage,   u.UsaMessageImage, u.UsaArmorBattery,    u.UsaCartridgeBattery,
      u.UsaComWinImage,  u.UsaZoomWinImage, u.UsaAlertImage,      u.UsaBackdropImage,
      u.UsaEnemyImage,   u.UsaCutInSurface, u.UsaZoomImage,       u.UsaZoomSurface,
      u.UsaComFaceImage,
  };
  for (ImageHandle h : handles) EXPECT_EQ(h, -1);
  for (const auto& lamp : u.UsaLampImages) {
    for (ImageHandle h : lamp) EXPECT_EQ(h, -1);
  }
  EXPECT_TRUE(u.UsaImagesPending);
  EXPECT_FALSE(u.UsaActive);
  EXPECT_FALSE(runFlags().StageHold);
  usaReset();
  EXPECT_EQ(testLiveHandleCount(), before);
}

// A zoom window on a picture file shows the picture.
TEST_F(UsaPixels, TheZoomWindowShowsAPicture) {
  runLines({"@@back,./back/room.png", "#30"});
  bootedOverlay();
  runLines({"@@zoomWin,./06/zoom_target.png", "#14"});
  const uint32_t want = blendOver(kZoomPictureColour & 0xFFFFFFu, kRoomColour & 0xFFFFFFu, 180);
  EXPECT_LE(colourDistance(pixel(1087, 322), want), 6) << std::hex << pixel(1087, 322);
}

}  // namespace
