// Start-up, the window question and the ways the program ends.
#include "app/lifecycle.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include "app/app_internal.h"
#include "app/frame_loop.h"
#include "core/display.h"
#include "core/input.h"
#include "core/run_flags.h"
#include "core/scene.h"
#include "core/widgets.h"
#include "db/database.h"
#include "menus/config_state.h"
#include "platform/platform_internal.h"
#include "platform/test_hooks.h"
#include "script/script_state.h"
#include "tests/support/game_test.h"

namespace {

int storedWindowSize() {
  DbConnection* db = dbOpen(kDescriptionFile);
  DbStatement* st = dbPrepare(db, "SELECT window_size FROM t_parameter");
  int value = dbStep(st) == kDbRow ? dbColumnInt(st, 0) : -1;
  dbFinalize(st);
  dbClose(db);
  return value;
}

struct QuestionCase {
  const char* name;
  int stored;  // window_size in the database before start-up
  int answer;  // kAnswerYes / kAnswerNo
  int desktopW, desktopH;
  int width, height;  // back buffer after start-up
  bool fullScreen;
  int storedAfter;  // window_size in the database after start-up
  // Another connection holds the write lock of "Description" through start-up: the game reads
  // it, but storing the window size fails.
  bool writeBlocked = false;
};

const QuestionCase kQuestionCases[] = {
    {"NoKeepsStoredWindow1280", 1, kAnswerNo, 1920, 1080, 1280, 720, false, 1},
    {"NoKeepsStoredWindow960", 2, kAnswerNo, 1920, 1080, 960, 540, false, 2},
    {"NoAfterFullScreenFitsDesktop", 3, kAnswerNo, 1280, 720, 1280, 720, false, 1},
    {"NoAfterFullScreenNarrowDesktop", 3, kAnswerNo, 1279, 800, 960, 540, false, 2},
    {"NoAfterFullScreenLowDesktop", 3, kAnswerNo, 1920, 719, 960, 540, false, 2},
    {"YesRunsFullScreenAndStoresIt", 1, kAnswerYes, 1920, 1080, 1920, 1080, true, 3},
    {"NoAfterFullScreenStandsWhenTheSizeCannotBeStored", 3, kAnswerNo, 1920, 1080, 1280, 720, false,
     3, true},
    {"NoOnANarrowDesktopStandsWhenTheSizeCannotBeStored", 3, kAnswerNo, 1279, 800, 960, 540, false,
     3, true},
    {"YesStandsWhenTheSizeCannotBeStored", 1, kAnswerYes, 1920, 1080, 1920, 1080, true, 1, true},
};

class StartupQuestion : public GameTest, public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(StartupQuestion, SettlesTheScreenMode) {
  const QuestionCase& c = GetParam();
  ASSERT_EQ(dbStoreWindowSize(c.stored), 0);
  testSetVirtualScreen(c.desktopW, c.desktopH);
  DbConnection* holder = nullptr;
  if (c.writeBlocked) {
    holder = dbOpen(kDescriptionFile);
    ASSERT_EQ(dbExec(holder, "BEGIN IMMEDIATE"), kDbOk);
  }
  bootGame(c.answer);
  if (holder != nullptr) {
    dbRollback(holder);
    dbClose(holder);
  }
  EXPECT_EQ(display().ScreenWidth, c.width);
  EXPECT_EQ(display().ScreenHeight, c.height);
  EXPECT_EQ(display().FullScreen, c.fullScreen);
  EXPECT_DOUBLE_EQ(display().ScaleX, c.width / 1920.0);
  EXPECT_DOUBLE_EQ(display().ScaleY, c.height / 1080.0);
  EXPECT_EQ(display().StartMode, c.answer == kAnswerYes ? kStartFullScreen : kStartWindow);
  int w = 0, h = 0;
  bool fs = false;
  testScreenMode(&w, &h, &fs);
  EXPECT_EQ(w, c.width);
  EXPECT_EQ(h, c.height);
  EXPECT_EQ(fs, c.fullScreen);
  EXPECT_EQ(storedWindowSize(), c.storedAfter);
  EXPECT_TRUE(latchState().InputLock) << "a press held from the launch must not count as input";
}

INSTANTIATE_TEST_SUITE_P(Cases, StartupQuestion, ::testing::ValuesIn(kQuestionCases),
                         [](const ::testing::TestParamInfo<QuestionCase>& i) {
                           return std::string(i.param.name);
                         });

TEST_F(GameTest, StartupAsksTheWindowQuestionOnce) {
  bootGame(kAnswerNo);
  const std::vector<std::string>& asked = testQuestionsAsked();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked[0].find(u8"フルウィンドウで起動しますか？"), std::string::npos);
  EXPECT_NE(asked[0].find(u8"ウィンドウサイズ確認"), std::string::npos);
}

TEST_F(GameTest, StartupCancelEndsWithoutStartingThePlatform) {
  testQueueAnswer(kAnswerCancel);
  EXPECT_EQ(startUp(), 0);
  EXPECT_FALSE(sysIsUp());
  EXPECT_EQ(appState().InstanceMutex, -1);
  // The guard was released: another start takes it again.
  testQueueAnswer(kAnswerCancel);
  EXPECT_EQ(startUp(), 0);
}

// Only a guard held by another copy refuses the start: when the guard cannot be made at all
// (here: no file descriptor left for its socket) the window question is still asked.
TEST_F(GameTest, StartupGoesOnWhenTheGuardCannotBeMade) {
  testSetVirtualScreen(1920, 1080);
  // Open the code-page converters now: with no descriptor left they could not be loaded.
  char buf[16];
  convertCodePage(932, "漣", 65001, buf, sizeof buf);
  convertCodePage(65001, u8"漣", 932, buf, sizeof buf);
  // Open FFmpeg's libraries now too, so no thread starts while no descriptor is left: the
  // libraries could not be opened, and the sanitizer build's check of a new thread's object
  // reads its memory through a pipe, which then cannot be made (it would report the object as
  // invalid).
  ffmpegWaitLoaded();
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  int lowestFree = dup(0);
  ASSERT_GE(lowestFree, 0);
  close(lowestFree);
  rlimit none = saved;
  none.rlim_cur = static_cast<rlim_t>(lowestFree);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
  testQueueAnswer(kAnswerCancel);
  int result = startUp();
  setrlimit(RLIMIT_NOFILE, &saved);
  EXPECT_EQ(result, 0) << "Cancel ends with 0";
  EXPECT_EQ(testQuestionsAsked().size(), 1u);
  EXPECT_FALSE(sysIsUp());
}

TEST_F(GameTest, StartupPrintsTheScaleFactors) {
  ASSERT_EQ(dbStoreWindowSize(1), 0);
  StdoutCapture out;
  bootGame(kAnswerNo);
  EXPECT_NE(out.text().find("0.666667 0.666667\n"), std::string::npos);
}

TEST_F(GameTest, StartupLoadsTheObjectsOfTheWholeRun) {
  bootGame(kAnswerNo);
  EXPECT_GT(cursorImage(), 0);
  EXPECT_GT(configView().SuppressionSe, 0);
  EXPECT_TRUE(appState().InitOnceDone);
  // The chime is requested before the platform starts, so it never holds a sound.
  EXPECT_EQ(scriptView().ChimeSe, -1);
  EXPECT_EQ(sndIsPlaying(scriptView().ChimeSe), -1);
}

TEST_F(GameTest, EscapeInTheTitleEndsTheProgramWithZero) {
  ASSERT_EQ(dbStoreWindowSize(1), 0);
  testQueueAnswer(kAnswerNo);
  testSetFrameHook([](int frame) {
    if (frame == 5) testSetKey(kKeyEscape, true);
    if (frame > 2000) testRequestClose();  // the test fails below rather than hanging
  });
  EXPECT_EQ(lanternfallMain(), 0);
  EXPECT_LT(testFrameCount(), 2000);
  EXPECT_FALSE(sysIsUp());
  EXPECT_EQ(appState().InstanceMutex, -1);
}

TEST_F(GameTest, EscapeInTheScriptSceneEndsTheLoop) {
  bootGame(kAnswerNo);
  changeScene(Scene::Script);
  setScriptStopped(true);
  int frames = 0;
  testSetFrameHook([&](int) {
    if (++frames == 3) testSetKey(kKeyEscape, true);
  });
  EXPECT_EQ(runFrameLoop(), 0);
  EXPECT_LE(frames, 6);
  EXPECT_FALSE(sysIsUp());
}

TEST_F(GameTest, AFailedScriptLineGoesToErrorsTxtAndEndsTheLoopAtOnce) {
  bootGame(kAnswerNo);
  changeScene(Scene::Script);
  onScriptLineException("@@broken,line");
  EXPECT_FALSE(sysIsUp());
  EXPECT_EQ(appState().InstanceMutex, -1);
  EXPECT_EQ(readFile("errors.txt"), "@@broken,line\n");
  onScriptLineException("@@second");
  EXPECT_EQ(readFile("errors.txt"), "@@broken,line\n@@second\n");
  EXPECT_FALSE(runOneFrame());
  EXPECT_EQ(runFrameLoop(), 0);
}

}  // namespace
