// The way back to the title on the running game: the stage, the effects, the CG layer, the
// overlay, the holds and the music back to their start.
#include "app/title_return.h"

#include <gtest/gtest.h>

#include <string>

#include "core/game_state.h"
#include "core/run_flags.h"
#include "core/scene.h"
#include "stage/effects.h"
#include "stage/sound.h"
#include "tests/support/script_scene.h"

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
  GameState& g = game();
  ASSERT_TRUE(runUntil([] { return line0() == "after"; }, 30));
  cgShow("./08/com_a1.png");
  g.stage.CgLayerOn = true;
  runFrames(5);
  ASSERT_GT(g.stage.CgLayers[g.stage.CgIndex].image, 0);
  SoundHandle track = g.sound.BgmHandle;
  ASSERT_EQ(sndIsPlaying(track), 1);
  setStageHold(true);
  setSkipMode(true);
  bgmFadeOut();  // cut short by the way to the title: it must not finish in the next game
  returnToTitle(TitleSounds::Kept);
  EXPECT_EQ(currentScene(), Scene::Title);
  EXPECT_EQ(previousScene(), Scene::Script);
  for (int s = 1; s <= 20; ++s) EXPECT_EQ(g.stage.GraphViews[s].slot, 0);
  EXPECT_EQ(g.stage.EffectMode, 0);
  EXPECT_FALSE(g.stage.PastFilter);
  EXPECT_FALSE(g.stage.DashLines);
  EXPECT_FALSE(g.stage.CgLayerOn);
  EXPECT_EQ(g.stage.CgLayers[0].image, -1);
  EXPECT_EQ(g.stage.CgLayers[1].image, -1);
  EXPECT_EQ(g.stage.StageCharaCount, 0);
  EXPECT_FALSE(runFlags().StageHold);
  EXPECT_FALSE(runFlags().SkipMode);
  EXPECT_EQ(g.stage.BackTransition, kAttackOff);
  EXPECT_EQ(g.msg.ViewIndex, 0);
  EXPECT_EQ(g.msg.MessageLines[0][0], '\0');
  EXPECT_EQ(sndIsPlaying(track), 0);  // stopped, kept until the next track replaces it
  EXPECT_FALSE(g.sound.BgmFading);
  EXPECT_TRUE(g.usa.UsaImagesPending);
}

}  // namespace
