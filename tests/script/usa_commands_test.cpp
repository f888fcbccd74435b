// The armoured-suit overlay commands as script lines: each case runs its lines through the
// interpreter on a fresh overlay and checks the overlay state they leave and the lines they
// print.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/run_flags.h"
#include "script/interpreter.h"
#include "stage/message_state.h"
#include "stage/stage_state.h"
#include "tests/support/usa_stage.h"
#include "usa/usa_state.h"

using namespace stage_test;
using namespace usa_test;

namespace {

// Runs overlay script commands from tables of cases and compares the state and text they leave
// with what is expected. A test fills a vector of cases and hands it to runCases, which brings the
// shared game state back to one starting point, runs the case's lines in order, calls the case's
// check and then looks for the expected text in the output. The overlay state outlives a case, so
// the resets between cases are what keep them apart. Tests that repeat a command, follow the state
// frame by frame or start without a booted overlay call runLines directly.
struct UsaCommandCase {
  const char* label;
  std::vector<std::string> lines;  // script lines; "#N" runs N stage frames at that point
  // Called once all lines and their frames have run. The lambdas capture locals of the test by
  // reference, so a table must be run before its test body returns.
  std::function<void()> check;
  // Searched for as a substring of everything the case printed, so it may span several lines and
  // other output around it is accepted. With nullptr the output is not looked at, which does not
  // claim that nothing was printed.
  const char* printed;  // a line the commands print (UTF-8), or nullptr
};

class UsaCommands : public UsaStage {
 protected:
  // Hands out a reference, not a copy: a test binds it once before runCases, and its checks then
  // read the state as each case left it.
  static const UsaState& u() { return usaView(); }
  // Each case from a fresh game: the overlay reset and shown booted (so its windows and alert
  // draw), no hold.
  static void runCases(const std::vector<UsaCommandCase>& cases) {
    for (const UsaCommandCase& c : cases) {
      // The lambdas do not know which case they belong to, so the label has to be attached here
      // for a failed expectation to name it.
      SCOPED_TRACE(c.label);
      stageClearAllSlots();
      // The reset must come before the boot, or it would undo it.
      usaReset();
      bootedOverlay();
      // Cleared last, so that a check expecting a hold can pass only through the case's own lines,
      // not through one left by the case before or by the setup.
      setStageHold(false);
      goToLine(0);
      std::string out = runLines(c.lines);
      c.check();
      if (c.printed != nullptr) {
        EXPECT_NE(out.find(c.printed), std::string::npos) << out;
      }
    }
  }
};

bool lampOn(UsaLamp lamp) { return usaView().UsaLampOn[lamp]; }

// These cases fix how the fields are walked: a mode name takes the next field as its value, and
// only a field that is a proper value is used up by it. With "supression,highFration,on", the
// second field is refused as a value, read again as a mode name, and then takes "on".
TEST_F(UsaCommands, ModeLamps) {
  const UsaState& s = u();
  std::vector<UsaCommandCase> cases = {
      {"suppression on and high-fration off in one line",
       {"@@usaMode,highFration,on", "@@usaMode,supression,on,highFration,off"},
       [&] {
         EXPECT_TRUE(s.UsaSuppression);
         EXPECT_TRUE(lampOn(kUsaLampSuppression));
         // The first line switched this mode on, so a false here shows that the second pair of the
         // second line was acted on too.
         EXPECT_FALSE(s.UsaHighFration);
         EXPECT_FALSE(lampOn(kUsaLampHighFration));
       },
       u8"サプレッションモードを起動\nハイフレーションモードを終了するよ\nあとでちゃんと整備しなき"
       u8"ゃね\n"},
      {"a bad value is read as the next mode name",
       {"@@usaMode,supression,highFration,on"},
       [&] {
         EXPECT_FALSE(s.UsaSuppression);
         EXPECT_TRUE(s.UsaHighFration);
         EXPECT_TRUE(lampOn(kUsaLampHighFration));
       },
       u8"サプレッションモードの指定がおかしいかもしれないね\nハイフレーションモードを起動\n"},
      {"a bad standby value",
       {"@@usaMode,standBy,yes"},
       [&] { EXPECT_FALSE(lampOn(kUsaLampStandBy)); },
       u8"スタンバイモードの指定がおかしいかもしれないね\n"},
      {"a bad high-fration value, then a mode left without its value",
       {"@@usaMode,supression,on", "@@usaMode,highFration,maybe,supression"},
       [&] {
         // The first line had switched suppression on. In the second, "maybe" is refused as a
         // value and then names no mode, so it is skipped; "supression" is then the last field,
         // and a mode without a value is switched off.
         EXPECT_FALSE(s.UsaSuppression);
         EXPECT_FALSE(s.UsaHighFration);
       },
       u8"ハイフレーションモードの指定がおかしいかもしれないね\nサプレッションモードを終了するよ"
       u8"\n"},
      {"standby on and off: only its lamp",
       {"@@usaMode,standBy,on"},
       [&] {
         EXPECT_TRUE(lampOn(kUsaLampStandBy));
         EXPECT_FALSE(s.UsaSuppression);
       },
       nullptr},
      {"a missing value switches off and ends the line",
       {"@@usaMode,standBy,on", "@@usaMode,supression,on", "@@usaMode,standBy"},
       [&] {
         // The line ends after its mode name, which counts as off. Suppression stays on because
         // the rule touches only the mode that was named.
         EXPECT_FALSE(lampOn(kUsaLampStandBy));
         EXPECT_TRUE(s.UsaSuppression);
       },
       nullptr},
      {"a field that names no mode is skipped",
       {"@@usaMode,radar,supression,on"},
       [&] { EXPECT_TRUE(s.UsaSuppression); },
       u8"サプレッションモードを起動\n"},
      {"no mode at all changes nothing",
       {"@@usaMode"},
       [&] {
         // Also proves that the booted starting state has every lamp dark, which other cases rely
         // on when they expect a lamp to be lit.
         for (bool on : s.UsaLampOn) EXPECT_FALSE(on);
         EXPECT_FALSE(s.UsaSuppression);
         EXPECT_FALSE(s.UsaHighFration);
       },
       nullptr},
  };
  runCases(cases);
}

// Here a missing value means off, while an unknown word leaves the state alone. The radar lamp has
// no switch in these lines: it follows the ECM in both directions.
TEST_F(UsaCommands, Ecm) {
  const UsaState& s = u();
  std::vector<UsaCommandCase> cases = {
      {"on: the ECM and radar lamps",
       {"@@ecm,on"},
       [&] {
         EXPECT_TRUE(s.UsaEcm);
         EXPECT_TRUE(lampOn(kUsaLampEcm));
         EXPECT_TRUE(lampOn(kUsaLampRadar));
       },
       u8"us1.ecmを起動\n専用回線を開くよ\n"},
      {"off",
       {"@@ecm,on", "@@ecm,off"},
       [&] {
         EXPECT_FALSE(s.UsaEcm);
         EXPECT_FALSE(lampOn(kUsaLampEcm));
         EXPECT_FALSE(lampOn(kUsaLampRadar));
       },
       u8"ECMを解除したよ\n"},
      {"missing is off",
       {"@@ecm,on", "@@ecm"},
       [&] { EXPECT_FALSE(s.UsaEcm); },
       u8"ECMを解除したよ\n"},
      {"another value changes nothing",
       {"@@ecm,on", "@@ecm,half"},
       [&] {
         // "half" is neither on nor off, so what the first line switched on must survive, lamps
         // included.
         EXPECT_TRUE(s.UsaEcm);
         EXPECT_TRUE(lampOn(kUsaLampRadar));
       },
       u8"ECMモードの指定がおかしいかもしれないね\n"},
  };
  runCases(cases);
}

TEST_F(UsaCommands, CommunicationWindow) {
  const UsaState& s = u();
  const std::string tooLong = "./07/" + std::string(295, 'a') + ".png";  // 304 bytes
  std::vector<UsaCommandCase> cases = {
      {"opens from the middle with the face",
       {"@@comWindow,./07/face.png"},
       [&] {
         EXPECT_TRUE(s.UsaComOn);
         // No frame has run yet: the command opens the window at width 0 and the frames widen it.
         EXPECT_EQ(s.UsaComW, 0);
         EXPECT_STREQ(s.UsaComFace, "./07/face.png");
         int w = 0, h = 0;
         EXPECT_EQ(gfxImageSize(s.UsaComFaceImage, &w, &h), 0);
         // The picture's width tells which one was loaded: 338 for the face, 236 for the NoData
         // picture in the missing-face case below.
         EXPECT_EQ(w, 338);
       },
       u8"通信が入ったね\n\t回線を開くよ......無駄話だったら承知しないよ？\n"},
      {"opens fully over the frames, then stays",
       {"@@comWindow,./07/face.png", "#12"},
       [&] { EXPECT_EQ(s.UsaComW, 169); },
       nullptr},
      {"a missing face shows NoData",
       {"@@comWindow,./07/nobody.png"},
       [&] {
         EXPECT_TRUE(s.UsaComOn);
         // The state keeps the path that was asked for, even though the picture behind the handle
         // is the substitute.
         EXPECT_STREQ(s.UsaComFace, "./07/nobody.png");
         int w = 0, h = 0;
         EXPECT_EQ(gfxImageSize(s.UsaComFaceImage, &w, &h), 0);
         EXPECT_EQ(w, 236);
       },
       u8"知らない人からの通信だね、少し用心したほうがいいかもしれない\n"},
      {"another face while it is open keeps its width",
       {"@@comWindow,./07/face.png", "#12", "@@comWindow,./07/nobody.png"},
       [&] {
         // Read without a frame after the second command, so a window that started opening again
         // would show 0 here.
         EXPECT_EQ(s.UsaComW, 169);
         EXPECT_STREQ(s.UsaComFace, "./07/nobody.png");
       },
       nullptr},
      {"no face",
       {"@@comWindow"},
       [&] { EXPECT_FALSE(s.UsaComOn); },
       u8"誰と通信する気なのかわからないね......\n"},
      {"off",
       {"@@comWindow,./07/face.png", "@@comWindow,off"},
       [&] { EXPECT_FALSE(s.UsaComOn); },
       u8"以上、通信終わり......回線を閉じるね\n"},
      {"a face path longer than the field is refused",
       {"@@comWindow," + tooLong},
       [&] {
         // The refusal comes before anything is stored: no window, no path and no picture handle,
         // rather than a shortened path.
         EXPECT_FALSE(s.UsaComOn);
         EXPECT_STREQ(s.UsaComFace, "");
         EXPECT_EQ(s.UsaComFaceImage, -1);
       },
       u8"ファイル名が長すぎて読み込めないよ(299 バイトまで)"},
  };
  runCases(cases);
}

TEST_F(UsaCommands, ZoomWindow) {
  const UsaState& s = u();
  // 5 + 295 + 4 = 304 bytes, five more than the 299 the refusal message allows.
  const std::string tooLong = "./06/" + std::string(295, 'z') + ".png";
  std::vector<UsaCommandCase> cases = {
      {"from a picture: opens from the middle without a hold",
       {"@@zoomWin,./06/zoom_target.png"},
       [&] {
         EXPECT_TRUE(s.UsaZoomOn);
         EXPECT_EQ(s.UsaZoomW, 0);
         EXPECT_STREQ(s.UsaZoomTag, "./06/zoom_target.png");
         EXPECT_GT(s.UsaZoomImage, 0);
         EXPECT_FALSE(runFlags().StageHold);
       },
       u8"遠くを見たいのかい\n仕方ないね、ズームするよ\n"},
      {"from coordinates: the rectangle, its tag and a hold",
       {"@@back," + std::string("./back/room.png"), "@@zoomWin,100,200,300,150"},
       [&] {
         EXPECT_TRUE(s.UsaZoomOn);
         // The rectangle is also written into the tag as text, so the tag tells a window opened
         // from coordinates from one opened from a picture, whose tag is its path.
         EXPECT_STREQ(s.UsaZoomTag, "pointed,100,200,300,150");
         EXPECT_EQ(s.UsaZoomRect[0], 100);
         EXPECT_EQ(s.UsaZoomRect[1], 200);
         EXPECT_EQ(s.UsaZoomRect[2], 300);
         EXPECT_EQ(s.UsaZoomRect[3], 150);
         int w = 0, h = 0;
         EXPECT_EQ(gfxImageSize(s.UsaZoomImage, &w, &h), 0);
         EXPECT_EQ(w, 200);  // 300 x 1280 / 1920
         // 150 x 720 / 1080: the surface has the size of the rectangle on the screen, not in
         // layout units.
         EXPECT_EQ(h, 100);
         EXPECT_TRUE(runFlags().StageHold);
       },
       u8"遠くを見たいのかい\n仕方ないね、ズームするよ\n"},
      {"from coordinates with the armour off: nothing opens and nothing holds",
       {"@@armerOff", "@@zoomWin,100,200,300,150", "#12"},
       [&] {
         EXPECT_FALSE(s.UsaZoomOn);
         EXPECT_STREQ(s.UsaZoomTag, "");
         // The twelve frames are as many as a window needs to open and let go of its hold. A hold
         // set by a refused command would have no opening window to end it, and the script would
         // stand still.
         EXPECT_FALSE(runFlags().StageHold);
       },
       u8"ウサちゃんの画面が出ていないから、ズームはできないよ\n"},
      {"from coordinates in another window variant: nothing opens and nothing holds",
       {"@@chView,1", "@@zoomWin,100,200,300,150", "#12"},
       [&] {
         EXPECT_FALSE(s.UsaZoomOn);
         EXPECT_FALSE(runFlags().StageHold);
       },
       u8"ウサちゃんの画面が出ていないから、ズームはできないよ\n"},
      {"from coordinates with the armour off: an open window stays as it was",
       {"@@zoomWin,./06/zoom_target.png", "#12", "@@armerOff", "@@zoomWin,100,200,300,150"},
       [&] {
         // The refused command must leave the earlier window whole: its tag is still the picture's
         // path, not the new rectangle.
         EXPECT_TRUE(s.UsaZoomOn);
         EXPECT_STREQ(s.UsaZoomTag, "./06/zoom_target.png");
         EXPECT_FALSE(runFlags().StageHold);
       },
       nullptr},
      {"the hold ends once the window is fully open",
       {"@@zoomWin,100,200,300,150", "#11"},
       [&] {
         // After eleven frames the window has its full width of 275 but still holds; the twelfth
         // frame releases it. That is why other cases use "#12" for a window that is open and
         // settled.
         EXPECT_EQ(s.UsaZoomW, 275);
         EXPECT_TRUE(runFlags().StageHold);
         frame();
         EXPECT_FALSE(runFlags().StageHold);
       },
       nullptr},
      {"reopening from coordinates keeps the full width",
       {"@@zoomWin,100,200,300,150", "#12", "@@zoomWin,400,300,200,100", "#1"},
       [&] {
         // One frame is enough this time: the width is already full, so no hold lasts through
         // another opening.
         EXPECT_EQ(s.UsaZoomW, 275);
         EXPECT_STREQ(s.UsaZoomTag, "pointed,400,300,200,100");
         EXPECT_FALSE(runFlags().StageHold);
       },
       nullptr},
      {"reopening from a picture starts from the middle again",
       {"@@zoomWin,100,200,300,150", "#12", "@@zoomWin,./06/zoom_target.png"},
       [&] {
         // Unlike coordinates, a picture sets the width back to 0 even when the window was fully
         // open.
         EXPECT_EQ(s.UsaZoomW, 0);
         for (int v : s.UsaZoomRect) EXPECT_EQ(v, 0);  // a save then restores the picture
       },
       nullptr},
      {"closed: reopened from coordinates at the width it had",
       {"@@zoomWin,100,200,300,150", "#12", "@@zoomWin,off", "@@zoomWin,10,10,20,20"},
       [&] {
         EXPECT_TRUE(s.UsaZoomOn);
         // Closing leaves the width at 275 and only switches the window off. No frame runs after
         // the reopening, so the value can only be the kept one.
         EXPECT_EQ(s.UsaZoomW, 275);
       },
       nullptr},
      {"open windows leave another effect's hold to it",
       {"@@comWindow,./07/face.png", "@@zoomWin,./06/zoom_target.png", "#12", "@@blood", "#2"},
       [&] {
         // Both windows are at full width while the last two frames run, so releasing the hold
         // merely because a window is fully open would also end the one the blood has set.
         EXPECT_EQ(s.UsaComW, 169);
         EXPECT_EQ(s.UsaZoomW, 275);
         EXPECT_TRUE(runFlags().StageHold) << "the blood holds the script until it fades";
       },
       nullptr},
      {"the capture surface is reused",
       {"@@zoomWin,100,200,300,150", "#12", "@@zoomWin,0,0,60,60", "#12",
        "@@zoomWin,500,500,60,60"},
       [&] { EXPECT_GT(s.UsaZoomSurface, 0); },
       nullptr},
      {"off",
       {"@@zoomWin,./06/zoom_target.png", "@@zoomWin,off"},
       [&] { EXPECT_FALSE(s.UsaZoomOn); },
       u8"ズームおわり！\n"},
      {"nothing to look at",
       {"@@zoomWin"},
       [&] { EXPECT_FALSE(s.UsaZoomOn); },
       u8"一体、君はどこを見たいんだい......？\n"},
      {"a picture path longer than the field is refused",
       {"@@zoomWin," + tooLong},
       [&] {
         EXPECT_FALSE(s.UsaZoomOn);
         EXPECT_STREQ(s.UsaZoomTag, "");
       },
       u8"ファイル名が長すぎて読み込めないよ(299 バイトまで)"},
      {"a rectangle beyond the stage's range is pinned with its line",
       {"@@zoomWin,760,120,400,2147483647", "#2", "@@zoomWin,-2147483648,0,2147483647,10", "#2"},
       [&] {
         // Each field is pinned by itself to -7680..7680: in the second line -2147483648 becomes
         // -7680 and 2147483647 becomes 7680, while 0 and 10 pass unchanged. The window still
         // opens.
         EXPECT_TRUE(s.UsaZoomOn);
         EXPECT_STREQ(s.UsaZoomTag, "pointed,-7680,0,7680,10");
       },
       u8"@@zoomWin: 2147483647 は範囲外だから7680にするね\n"},
  };
  runCases(cases);
}

// One capture surface however often the window is reopened: the live handles do not grow.
TEST_F(UsaCommands, ZoomReopenedFromCoordinatesHoldsOneSurface) {
  bootedOverlay();
  runLines({"@@zoomWin,100,200,300,150", "#12"});
  // Taken after the first opening, since that one creates the surface. Counted earlier, the
  // expected growth by one would look like a leak.
  const int handles = testLiveHandleCount();
  const ImageHandle surface = usaView().UsaZoomSurface;
  for (int i = 0; i < 5; ++i) runLines({"@@zoomWin,100,200,300,150", "#12"});
  EXPECT_EQ(testLiveHandleCount(), handles);
  // The count alone would also match if the surface were deleted and made anew each time; the same
  // handle shows it was kept.
  EXPECT_EQ(usaView().UsaZoomSurface, surface);
}

// A missing word gets the same question as an unknown one, where "@@ecm" without a value prints
// its off line. The "red" case starts from on to show that an unknown word does not switch the
// alert off.
TEST_F(UsaCommands, Alert) {
  const UsaState& s = u();
  std::vector<UsaCommandCase> cases = {
      {"on",
       {"@@usaAlart,on"},
       [&] { EXPECT_TRUE(s.UsaAlertOn); },
       u8"損傷甚大……これ以上はまずいね\n"},
      {"off",
       {"@@usaAlart,on", "@@usaAlart,off"},
       [&] { EXPECT_FALSE(s.UsaAlertOn); },
       u8"アラート解除、通常状態ってことでいいのかな\n"},
      {"missing",
       {"@@usaAlart"},
       [&] { EXPECT_FALSE(s.UsaAlertOn); },
       u8"アラート？何が起きたというのかな......？\n"},
      {"another word",
       {"@@usaAlart,on", "@@usaAlart,red"},
       [&] { EXPECT_TRUE(s.UsaAlertOn); },
       u8"アラート？何が起きたというのかな......？\n"},
  };
  runCases(cases);
}

// The alert's opacity climbs from 0 to 255 and back down to 0 in steps of 5, and again.
TEST_F(UsaCommands, AlertPulsesBetweenZeroAndFullInStepsOfFive) {
  bootedOverlay();
  runLines({"@@usaAlart,on"});
  std::vector<int> alphas;
  // A full pulse is 102 frames, 51 up (51 x 5 = 255) and 51 down, so 110 frames also cover the
  // turn at 0.
  for (int i = 0; i < 110; ++i) {
    frame();
    alphas.push_back(usaView().UsaAlertAlpha);
  }
  EXPECT_EQ(alphas[0], 5);
  EXPECT_EQ(alphas[50], 255);
  EXPECT_EQ(alphas[101], 0);
  EXPECT_EQ(alphas[102], 5);
  for (size_t i = 1; i < alphas.size(); ++i) {
    // A difference of exactly 5 at every step also rules out a pause at either end: 0 and 255 each
    // last a single frame.
    EXPECT_EQ(std::abs(alphas[i] - alphas[i - 1]), 5) << "frame " << i;
    EXPECT_GE(alphas[i], 0);
    EXPECT_LE(alphas[i], 255);
  }
  // The alert is drawn at that opacity.
  int drawnAt = -1;
  for (const TestDrawCommand& c : testLastDrawList()) {
    if (c.handle == usaView().UsaAlertImage) drawnAt = c.param;
  }
  // The last frame is index 109, eight steps after the 0 at index 101, so 40 is expected. The
  // starting value of -1 is no opacity, so an alert that was not drawn fails here.
  EXPECT_EQ(drawnAt, alphas.back());
}

TEST_F(UsaCommands, ArmourOnAndOff) {
  const UsaState& s = u();
  std::vector<UsaCommandCase> cases = {
      {"on starts the boot with a hold in the overlay's window",
       {"@@armerOff", "@@armerOn"},
       [&] {
         EXPECT_TRUE(s.UsaActive);
         // No frame has run since the command, so the hold, the window variant, the effect and the
         // cut-in surface are all set up by the command itself.
         EXPECT_TRUE(runFlags().StageHold);
         EXPECT_EQ(messageView().ViewIndex, 3);
         EXPECT_EQ(stageView().EffectMode, kEffectUsaBoot);
         EXPECT_STREQ(messageView().SpeakerName, "mess");
         EXPECT_FALSE(s.UsaImagesPending);
         EXPECT_GT(s.UsaCutInSurface, 0);
       },
       u8"ウサちゃん起動するんだね\n"},
      {"off hides without resetting",
       {"@@usaMode,supression,on", "@@ecm,on", "@@comWindow,./07/face.png",
        "@@zoomWin,./06/zoom_target.png", "@@usaAlart,on", "#12", "@@armerOff"},
       [&] {
         // Off clears what says the overlay is showing: the active and boot flags, the hold, the
         // window variant and the circle. The monitor, the arms, the panel width, the modes and
         // the windows keep their values, and the lamp pictures stay loaded.
         EXPECT_FALSE(s.UsaActive);
         EXPECT_FALSE(s.UsaBootDone);
         EXPECT_FALSE(runFlags().StageHold);
         EXPECT_EQ(messageView().ViewIndex, 0);
         EXPECT_EQ(s.UsaCircleW, 0);
         EXPECT_TRUE(s.UsaMainMonitor);
         EXPECT_TRUE(s.UsaArmsUp);
         EXPECT_EQ(s.UsaPanelW, 1280);
         EXPECT_TRUE(s.UsaSuppression);
         EXPECT_TRUE(s.UsaEcm);
         EXPECT_TRUE(s.UsaComOn);
         EXPECT_EQ(s.UsaComW, 169);
         EXPECT_TRUE(s.UsaZoomOn);
         EXPECT_TRUE(s.UsaAlertOn);
         EXPECT_GT(s.UsaLampImages[kUsaLampEcm][1], 0);
         // Only the boot draws these: they went when the main monitor came up.
         EXPECT_LT(s.UsaCutInImage, 1);
         EXPECT_LT(s.UsaCutInSurface, 1);
       },
       nullptr},
      {"on again after off is booted in the next frame",
       {"@@usaMode,supression,on", "@@armerOff", "@@armerOn", "#1"},
       [&] {
         // A single frame completes the boot because off kept the overlay's progress.
         EXPECT_TRUE(s.UsaBootDone);
         EXPECT_FALSE(runFlags().StageHold);
         EXPECT_EQ(stageView().EffectMode, kEffectNone);
         EXPECT_TRUE(s.UsaSuppression);
         // No line switched standby on, and a booted overlay starts with its lamps dark, so
         // finishing the boot is what lights it.
         EXPECT_TRUE(lampOn(kUsaLampStandBy));
       },
       u8"スタンバイモード起動確認......これでいけるね\n"},
      {"on while booted releases its hold in the next frame",
       {"@@armerOn", "#1"},
       [&] {
         EXPECT_TRUE(s.UsaBootDone);
         // The boot has nothing left to do here, but the hold must still be released or the script
         // would never go on.
         EXPECT_FALSE(runFlags().StageHold);
       },
       nullptr},
  };
  runCases(cases);
}

// The overlay commands' lines when the overlay was never switched on: they only set its state.
TEST_F(UsaCommands, SwitchesWorkBeforeTheArmourIsOn) {
  // Left without bootedOverlay on purpose: the commands must store their state while the overlay
  // is inactive.
  usaReset();
  runLines({"@@usaMode,supression,on", "@@ecm,on", "@@usaAlart,on"});
  EXPECT_FALSE(usaView().UsaActive);
  EXPECT_TRUE(usaView().UsaSuppression);
  EXPECT_TRUE(lampOn(kUsaLampRadar));
  EXPECT_TRUE(usaView().UsaAlertOn);
}

}  // namespace
