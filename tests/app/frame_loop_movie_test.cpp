// The movie commands on the running frame loop with the test clock: the opening ignores clicks
// for its first 5000 ms and ends on one after; @@ending plays to its end and the script goes on;
// an ending movie of @@end plays to its end and returns to the title; a movie that cannot be
// opened leaves the script stopped on an empty stage, left by Return or Escape.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "core/run_flags.h"
#include "core/scene.h"
#include "script/script_state.h"
#include "stage/message_state.h"
#include "stage/stage_state.h"
#include "tests/support/flow_scene.h"

namespace {

class Movies : public FlowScene {
 protected:
  // One frame with the left button down and one with it up, the mouse on the stage.
  void pressFrame() {
    mouseAt(960, 650);
    clickFrameAndRelease();
  }
};

TEST_F(Movies, OpeningIgnoresClicksForFiveSecondsThenAClickEndsIt) {
  StdoutCapture out;
  startScript("@@op\n@@message,after the opening$emp$emp\n");
  runFrames(1);
  ASSERT_EQ(currentScene(), Scene::OpeningMovie);
  EXPECT_GT(scriptView().CurrentMovie, 0);
  std::string log = out.text();
  EXPECT_NE(log.find(u8"動画ファイルは準備できたよ\n"), std::string::npos);
  EXPECT_NE(log.find("START UP\n\n"), std::string::npos);
  EXPECT_EQ(movIsPlaying(scriptView().CurrentMovie), 1);

  // Clicks and Enter within the first 5000 ms do nothing.
  for (int i = 0; i < 3; ++i) pressFrame();
  testSetKey(kKeyEnter, true);
  runFrames(1);
  testSetKey(kKeyEnter, false);
  testClockAdvance(4500);
  pressFrame();
  EXPECT_EQ(currentScene(), Scene::OpeningMovie);
  EXPECT_EQ(movIsPlaying(scriptView().CurrentMovie), 1);

  // After 5000 ms (the movie lasts 8 s) a click ends it.
  testClockAdvance(600);
  runFrames(1);
  ASSERT_EQ(currentScene(), Scene::OpeningMovie);
  out.text();
  mouseAt(960, 650);
  testSetMouseButtons(kMouseLeft);
  runFrames(1);
  EXPECT_EQ(currentScene(), Scene::Script);
  EXPECT_LT(scriptView().CurrentMovie, 1);
  EXPECT_NE(out.text().find("TIME OUT......"), std::string::npos);
  EXPECT_EQ(runFlags().FrameDelayMs, 15) << "the speed setting's delay is back after the movie";
  testSetMouseButtons(0);

  // The script waits for one more click, then goes on.
  runFrames(20);
  EXPECT_STREQ(messageView().MessageLines[0], "");
  advance();
  EXPECT_TRUE(untilMessage("after the opening", 30));
}

TEST_F(Movies, OpeningPlaysToItsEndWithoutAClick) {
  startScript("@@op\n@@message,after$emp$emp\n");
  runFrames(1);
  ASSERT_EQ(currentScene(), Scene::OpeningMovie);
  EXPECT_EQ(runFlags().FrameDelayMs, 10) << "movies play at 10 ms a frame";
  testClockAdvance(8200);
  runFrames(2);
  EXPECT_EQ(currentScene(), Scene::Script);
  EXPECT_LT(scriptView().CurrentMovie, 1);
  EXPECT_EQ(runFlags().FrameDelayMs, 15) << "the speed setting's delay is back after the movie";
}

TEST_F(Movies, EndingCommandPlaysWithoutSkipAndTheScriptGoesOn) {
  startScript("@@message,before$emp$emp\n@@ending,./09/Ending_wav.mp4\n@@message,after$emp$emp\n");
  ASSERT_TRUE(untilMessage("before"));
  advance();
  ASSERT_EQ(currentScene(), Scene::Movie);
  testClockAdvance(5500);
  pressFrame();  // no skip, whatever the time
  EXPECT_EQ(currentScene(), Scene::Movie);
  testClockAdvance(1000);
  ASSERT_TRUE(runUntil([&] { return currentScene() == Scene::Script; }, 20));
  EXPECT_LT(scriptView().CurrentMovie, 1);
  EXPECT_EQ(runFlags().FrameDelayMs, 15) << "the speed setting's delay is back after the movie";
  EXPECT_TRUE(untilMessage("after", 60)) << "the script goes on without a click";
}

TEST_F(Movies, EndingMovieOfARouteReturnsToTheTitle) {
  ASSERT_EQ(execSql("UPDATE t_cg SET flg1 = 0 WHERE cg_id = 16;"), kDbOk);
  ASSERT_EQ(execSql("UPDATE t_music SET opened = 0;"), kDbOk);
  startScript("@@end,./09/Ending_wav.mp4,wav\n");
  runFrames(1);
  ASSERT_EQ(currentScene(), Scene::EndingMovie);
  EXPECT_EQ(cgFlag(16, 1), 1) << "the unlocks come before the movie";
  EXPECT_EQ(musicOpened(), musicOpened(true));
  testClockAdvance(3000);
  pressFrame();
  EXPECT_EQ(currentScene(), Scene::EndingMovie) << "a click does not end it";
  testClockAdvance(3500);
  EXPECT_TRUE(runUntil([&] { return inTitle(); }, 30));
  EXPECT_TRUE(runFlags().ScriptStopped);
  EXPECT_LT(scriptView().CurrentMovie, 1);
}

// A movie file that cannot be opened: the script stops on an empty stage (no crash), and the
// player leaves by the toolbar's Return or by Escape.
struct MissingCase {
  const char* name;
  const char* line;
  bool byEscape;
};

// Test names show the case name only.
void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.name; }

class MissingMovie : public Movies, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingMovie, StopsTheScriptUntilThePlayerLeaves) {
  const MissingCase& c = GetParam();
  std::filesystem::remove("09/Opening.mp4");
  StdoutCapture out;
  startScript("@@bgm,./bgm/Daily.mp3\n@@back,./back/room.jpg\n" + std::string(c.line) +
              "\n@@message,never$emp$emp\n");
  runFrames(3);
  EXPECT_NE(out.text().find(u8"うーん、動画ファイルが読み込めないみたいだ\n"), std::string::npos);
  EXPECT_EQ(currentScene(), Scene::Script);
  EXPECT_TRUE(runFlags().ScriptStopped);
  EXPECT_LT(scriptView().CurrentMovie, 1);
  EXPECT_EQ(stageView().GraphViews[1].slot, 0) << "the stage is empty";
  for (int i = 0; i < 5; ++i) pressFrame();
  runFrames(30);
  EXPECT_EQ(currentScene(), Scene::Script);
  EXPECT_STREQ(messageView().MessageLines[0], "");

  if (c.byEscape) {
    testSetKey(kKeyEscape, true);
    EXPECT_FALSE(runFrames(3)) << "Escape ends the loop";
  } else {
    settle();
    mouseAt(1833, 976);
    testSetMouseButtons(kMouseLeft);
    runFrames(1);
    EXPECT_EQ(currentScene(), Scene::Title);
    testSetMouseButtons(0);
    EXPECT_TRUE(runUntil([] { return inTitle(); }, 10));
  }
}

const MissingCase kMissing[] = {
    {"OpeningReturn", "@@op", false},
    {"OpeningEscape", "@@op", true},
    {"EndingReturn", "@@ending,./09/NoSuchMovie.mp4", false},
    {"EndingEscape", "@@ending,./09/NoSuchMovie.mp4", true},
    // A picture opens, but as no movie: it would hold the screen for ever.
    {"EndingPictureReturn", "@@ending,./back/room.jpg", false},
    {"EndingPictureEscape", "@@ending,./back/room.jpg", true},
};
INSTANTIATE_TEST_SUITE_P(Commands, MissingMovie, ::testing::ValuesIn(kMissing),
                         [](const ::testing::TestParamInfo<MissingCase>& i) {
                           return std::string(i.param.name);
                         });

// A route's ending movie that cannot play: missing, or a picture, which opens but as no movie
// and would hold the screen for ever. The route still unlocks and the title comes back.
class UnplayableEnding : public Movies, public ::testing::WithParamInterface<const char*> {};

TEST_P(UnplayableEnding, StillUnlocksAndReturnsToTheTitle) {
  ASSERT_EQ(execSql("UPDATE t_cg SET flg1 = 0 WHERE cg_id = 24;"), kDbOk);
  ASSERT_EQ(execSql("UPDATE t_music SET opened = 0;"), kDbOk);
  StdoutCapture out;
  startScript("@@end," + std::string(GetParam()) + ",bst\n");
  runFrames(1);
  EXPECT_EQ(currentScene(), Scene::Title);
  EXPECT_TRUE(runFlags().ScriptStopped);
  EXPECT_LT(scriptView().CurrentMovie, 1);
  EXPECT_EQ(cgFlag(24, 1), 1);
  EXPECT_EQ(musicOpened(), musicOpened(true));
  EXPECT_NE(out.text().find(u8"うーん、動画ファイルが読み込めないみたいだ\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Movies, UnplayableEnding,
                         ::testing::Values("./09/NoSuchMovie.mp4", "./back/room.jpg",
                                           "./01/01_bg.jpg"));

}  // namespace
