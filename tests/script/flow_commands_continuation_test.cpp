// @@nescript and @@chaim on the running frame loop: the next script starts at its line 0 with the
// stage and the music kept; a missing file goes back to the title; the chime is a pause until the
// next click, and with "wait" a hold that the next advance ends.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "core/run_flags.h"
#include "core/scene.h"
#include "script/script_internal.h"
#include "stage/message_state.h"
#include "stage/sound_state.h"
#include "stage/stage_state.h"
#include "tests/support/flow_scene.h"

namespace {

class Continuation : public FlowScene {};

TEST_F(Continuation, NextScriptStartsAtLineZeroWithStageAndMusicKept) {
  addScript("next", "@@message,next first$emp$emp\n@@message,next second$emp$emp\n");
  startScript(
      "@@back,./back/room.jpg\n@@chara,160,80,3,3,./07/akane_normal.png\n"
      "@@bgm,./bgm/Daily.mp3\n@@chView,2\n@@message,here$emp$emp\n"
      "@@nescript,./script/next.rvk5\n@@message,never$emp$emp\n");
  ASSERT_TRUE(untilMessage("here"));
  const ImageHandle back = stageView().GraphViews[1].image;
  const ImageHandle chara = stageView().GraphViews[3].image;
  const SoundHandle music = soundView().BgmHandle;
  ASSERT_GT(back, 0);
  ASSERT_GT(chara, 0);
  ASSERT_GT(music, 0);
  ASSERT_EQ(messageView().ViewIndex, 1);

  StdoutCapture out;
  advance();
  ASSERT_TRUE(untilMessage("next first", 30));
  EXPECT_NE(out.text().find(u8"シナリオファイル./script/next.rvk5 に移動するよ\n"),
            std::string::npos);
  EXPECT_STREQ(scriptState().cursor.path, "./script/next.rvk5");
  EXPECT_EQ(scriptState().cursor.lineIndex, 1) << "line 0 ran first";
  EXPECT_EQ(stageView().GraphViews[1].image, back);
  EXPECT_EQ(stageView().GraphViews[3].image, chara);
  EXPECT_EQ(soundView().BgmHandle, music);
  EXPECT_EQ(sndIsPlaying(music), 1);
  EXPECT_STREQ(soundView().BgmName, "./bgm/Daily.mp3");
  EXPECT_EQ(messageView().ViewIndex, 0) << "the window view goes back to the first";
  EXPECT_EQ(stageView().EffectMode, 0);
  advance();
  EXPECT_TRUE(untilMessage("next second", 30));
}

TEST_F(Continuation, AMissingScriptFileGoesBackToTheTitle) {
  startScript(
      "@@message,here$emp$emp\n@@nescript,./script/missing.rvk5\n@@message,never$emp$emp\n");
  ASSERT_TRUE(untilMessage("here"));
  StdoutCapture out;
  untilComplete();
  settle();
  testSetMouseButtons(kMouseLeft);
  runFrames(1);
  EXPECT_EQ(currentScene(), Scene::Title);
  EXPECT_NE(out.text().find(u8"スクリプト./script/missing.rvk5を読み込めなかったよ"),
            std::string::npos);
}

// The chime: a pause until the next click; with "wait" a hold released by the next advance, by a
// click or by auto-advance.
struct ChimeCase {
  const char* name;
  const char* line;
  bool hold;  // StageHold while waiting
  bool autoMode;
};

// Test names show the case name only.
void PrintTo(const ChimeCase& c, std::ostream* os) { *os << c.name; }

class Chime : public FlowScene, public ::testing::WithParamInterface<ChimeCase> {};

TEST_P(Chime, WaitsForTheNextAdvance) {
  const ChimeCase& c = GetParam();
  startScript("@@message,before$emp$emp\n" + std::string(c.line) + "\n@@message,after$emp$emp\n");
  ASSERT_TRUE(untilMessage("before"));
  StdoutCapture out;
  advance();
  EXPECT_NE(out.text().find(u8"変わったチャイムっぽい！\n"), std::string::npos);
  EXPECT_EQ(runFlags().StageHold, c.hold);
  EXPECT_EQ(runFlags().AwaitClick, 1);
  // Nothing else ends the wait: the chime never plays.
  runFrames(60);
  EXPECT_STREQ(messageView().MessageLines[0], "before");
  if (c.autoMode) {
    setAutoMode(true);
    testClockAdvance(2100);
    ASSERT_TRUE(untilMessage("after", 200));
  } else {
    advance();
    ASSERT_TRUE(untilMessage("after", 30));
  }
  EXPECT_FALSE(runFlags().StageHold);
  EXPECT_FALSE(scriptState().ChimeHold);
}

const ChimeCase kChimes[] = {
    {"PauseUntilClick", "@@chaim", false, false},
    {"HoldUntilClick", "@@chaim,wait", true, false},
    {"HoldUntilAutoAdvance", "@@chaim,wait", true, true},
};
INSTANTIATE_TEST_SUITE_P(Kinds, Chime, ::testing::ValuesIn(kChimes),
                         [](const ::testing::TestParamInfo<ChimeCase>& i) {
                           return std::string(i.param.name);
                         });

}  // namespace
