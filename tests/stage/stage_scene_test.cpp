// The stage on the running frame loop with the demo game folder: effects that hold the script
// until they end, a fall with and without a background, the music fade across frames, the
// stage draw at 1280 x 720 and the stage showcase played to its end.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/display.h"
#include "core/run_flags.h"
#include "core/scene.h"
#include "db/settings.h"
#include "script/loader.h"
#include "script/script_state.h"
#include "stage/effects.h"
#include "stage/graph.h"
#include "stage/sound.h"
#include "stage/stage_internal.h"
#include "tests/support/script_scene.h"

namespace {

class StageScene : public ScriptScene {
 protected:
  // Starts the script as ScriptScene does, with the whole message shown at once (speed 1); the
  // mouse stays away from the top-left zone.
  void startScript(const std::string& text) { ScriptScene::startScript(text, 1); }
  // Runs until the message "after" shows; returns the frames it took (-1 when it never did).
  int framesUntilAfter(int maxFrames) {
    int n = 0;
    bool held = false;
    bool reached = runUntil([&] { return line0() == "after"; }, maxFrames,
                            [&](int) {
                              ++n;
                              held = held || runFlags().StageHold;
                            });
    EXPECT_TRUE(held) << "the effect held the script";
    return reached ? n : -1;
  }
  // The effect line runs after a background; the next line waits until the effect ends, which
  // takes minFrames frames (and a few for the lines around it).
  void expectHold(const char* line, int minFrames) {
    startScript(std::string("@@back,./back/room.jpg\n") + line + "\n@@message,after$emp$emp\n");
    int n = framesUntilAfter(400);
    EXPECT_GE(n, minFrames);
    EXPECT_LE(n, minFrames + 10);
    EXPECT_FALSE(runFlags().StageHold);
  }
};

TEST_F(StageScene, BloodHoldsTheScriptUntilItEnds) { expectHold("@@blood", 110); }
TEST_F(StageScene, ShootHoldsTheScriptUntilItEnds) { expectHold("@@shoot,0,0", 52); }
// 100 / 15 = 6 rows a frame: 90 frames to close the lids.
TEST_F(StageScene, ABlinkWithWaitHoldsTheScriptUntilItEnds) {
  expectHold("@@blink,0,540,true", 90);
}
TEST_F(StageScene, TheClockWipeHoldsTheScriptUntilItEnds) {
  expectHold("@@timePassed,./back/sky.jpg", 200);
}

class StageFall : public StageScene, public ::testing::WithParamInterface<bool> {};

TEST_P(StageFall, AFallHoldsTheScriptAndThenWaitsForAClick) {
  const bool withBackground = GetParam();
  std::string script = "@@message,before$emp$emp\n";
  if (withBackground) script += "@@back,./back/room.jpg\n";
  script += "@@chara,600,80,3,3,./07/akane_normal.png\n@@fall,3\n@@message,after$emp$emp\n";
  startScript(script);
  runFrames(30);
  click(640, 400);
  ASSERT_TRUE(runUntil([&] { return stageState().GraphViews[3].mode == kViewFall; }, 20));
  ASSERT_TRUE(runUntil([&] { return !runFlags().StageHold; }, 200));
  EXPECT_EQ(stageState().GraphNodes[3].nodeId, 0);
  EXPECT_EQ(stageState().GraphViews[1].mode, kViewIdle);
  runFrames(30);
  EXPECT_EQ(line0(), "before") << "the fall also waits for a click";
  click(640, 400);
  EXPECT_TRUE(runUntil([] { return line0() == "after"; }, 30));
}

INSTANTIATE_TEST_SUITE_P(BackgroundOrNone, StageFall, ::testing::Bool());

TEST_F(StageScene, TheMusicFadesOutOverTheFramesOfTheScriptScene) {
  startScript("@@bgm,./bgm/Daily.mp3\n@@bgm,NULL\n@@message,after$emp$emp\n");
  ASSERT_TRUE(runUntil([&] { return soundState().BgmFading; }, 20));
  SoundHandle track = soundState().BgmHandle;
  EXPECT_GT(track, 0);
  EXPECT_STREQ(soundState().BgmName, "NULL");
  // The step follows the frame delay in force when the fade starts: 15 ms, a tenth a frame.
  EXPECT_FLOAT_EQ(bgmFadeStep(), static_cast<float>(bgmVolume() / 10.0));
  ASSERT_TRUE(runUntil([&] { return !soundState().BgmFading; }, 200));
  EXPECT_EQ(soundState().BgmHandle, -1);
  EXPECT_EQ(sndIsPlaying(track), -1);
}

TEST_F(StageScene, TheStageIsDrawnUnderTheMessageWindowAt1280x720) {
  startScript(
      "@@back,./back/room.jpg\n@@chara,560,80,3,3,./07/akane_normal.png\n"
      "@@message,after$emp$emp\n");
  ASSERT_TRUE(runUntil([] { return line0() == "after"; }, 20));
  runFrames(30);
  const GraphView& chara = stageState().GraphViews[3];
  EXPECT_EQ(chara.bright, 255);
  const TestDrawCommand* back = nullptr;
  const TestDrawCommand* sprite = nullptr;
  int backIndex = -1, spriteIndex = -1, i = 0;
  for (const TestDrawCommand& c : testLastDrawList()) {
    if (c.kind == "stretch" && c.handle == stageState().GraphViews[1].image)
      back = &c, backIndex = i;
    if (c.kind == "stretch" && c.handle == chara.image) sprite = &c, spriteIndex = i;
    ++i;
  }
  ASSERT_NE(back, nullptr);
  ASSERT_NE(sprite, nullptr);
  EXPECT_LT(backIndex, spriteIndex);
  EXPECT_EQ(back->x2, 1280);
  EXPECT_EQ(back->y2, 720);
  // 800 x 1000 sprite at layout (560, 80): (373, 53) - (906, 720) at 1280 x 720.
  EXPECT_EQ(sprite->x1, static_cast<int>(560 * display().ScaleX));
  EXPECT_EQ(sprite->y1, static_cast<int>(80 * display().ScaleX));
  EXPECT_EQ(sprite->x2, static_cast<int>(1360 * display().ScaleX));
  EXPECT_EQ(sprite->y2, static_cast<int>(1080 * display().ScaleX));
  std::vector<uint32_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(testReadFrame(px, w, h));
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 720);
}

TEST_F(StageScene, TheStageShowcasePlaysToItsEndWhileSkipping) {
  bootGame(kAnswerNo);
  ASSERT_EQ(loadScript("./script/stage_showcase.rvk5"), 0);
  settingsSetSkip(false);
  changeScene(Scene::Script);
  testReleaseAllInput();
  testSetWindowActive(true);
  testSetMouse(640, 400);
  testSetKey(kKeyLCtrl, true);  // skip: one line a frame; effects still hold the script
  int held = 0;
  // The showcase goes on into the route it was reached from (the battle).
  bool ended =
      runUntil([&] { return std::string(scriptView().cursor.path) == "./script/usa_battle.rvk5"; },
               4000, [&](int) { held += runFlags().StageHold ? 1 : 0; });
  testSetKey(kKeyLCtrl, false);
  EXPECT_TRUE(ended) << "stopped at line " << scriptView().cursor.lineIndex;
  EXPECT_EQ(currentScene(), Scene::Script);
  // An event picture is drawn above the overlay: one left on would hide the whole battle.
  EXPECT_FALSE(stageState().CgLayerOn) << "the showcase left an event picture over the battle";
  EXPECT_GT(held, 500) << "the blood, shoot, blink, wipe and fall effects held it";
}

}  // namespace
