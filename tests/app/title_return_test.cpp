// The way back to the title on the running game: the stage, the effects, the CG layer, the
// overlay, the holds and the music back to their start.
#include "app/title_return.h"

#include <gtest/gtest.h>

#include <string>

#include "core/run_flags.h"
#include "core/scene.h"
#include "stage/effects.h"
#include "stage/message_state.h"
#include "stage/sound.h"
#include "stage/sound_state.h"
#include "stage/stage_state.h"
#include "tests/support/script_scene.h"
#include "usa/usa_state.h"

namespace {

class TitleReturn : public ScriptScene {
 protected:
  // Starts the script with the whole message shown at once (speed 1).
  void startScript(const std::string& text) { ScriptScene::startScript(text, 1); }
};

TEST_F(TitleReturn, ResetForTheTitleClearsTheStageEffectsLayerAndMusic) {
  startScript(
      "@@back,./back/room.jpg\n@@chara,560,80,3,3,./07/akane_normal.png\n@@filter,past\n"
      "@@run\n@@bgm,./bgm/Daily.mp3\n@@chView,2\n@@message,after$emp$emp\n");
  ASSERT_TRUE(runUntil([] { return line0() == "after"; }, 30));
  cgShow("./08/com_a1.png");
  cgSetLayerOn(true);
  runFrames(5);
  ASSERT_GT(stageView().CgLayers[stageView().CgIndex].image, 0);
  SoundHandle track = soundView().BgmHandle;
  ASSERT_EQ(sndIsPlaying(track), 1);
  setStageHold(true);
  setSkipMode(true);
  bgmFadeOut();  // cut short by the way to the title: it must not finish in the next game
  returnToTitle(TitleSounds::Kept);
  EXPECT_EQ(currentScene(), Scene::Title);
  EXPECT_EQ(previousScene(), Scene::Script);
  for (int s = 1; s <= 20; ++s) EXPECT_EQ(stageView().GraphViews[s].slot, 0);
  EXPECT_EQ(stageView().EffectMode, 0);
  EXPECT_FALSE(stageView().PastFilter);
  EXPECT_FALSE(stageView().DashLines);
  EXPECT_FALSE(stageView().CgLayerOn);
  EXPECT_EQ(stageView().CgLayers[0].image, -1);
  EXPECT_EQ(stageView().CgLayers[1].image, -1);
  EXPECT_EQ(stageView().StageCharaCount, 0);
  EXPECT_FALSE(runFlags().StageHold);
  EXPECT_FALSE(runFlags().SkipMode);
  EXPECT_EQ(stageView().BackTransition, kAttackOff);
  EXPECT_EQ(messageView().ViewIndex, 0);
  EXPECT_EQ(messageView().MessageLines[0][0], '\0');
  EXPECT_EQ(sndIsPlaying(track), 0);  // stopped, kept until the next track replaces it
  EXPECT_FALSE(soundView().BgmFading);
  EXPECT_TRUE(usaView().UsaImagesPending);
}

}  // namespace
