// System services: the instance guard, the question and its test answers,
// the test clock, the desktop size and debugPrint's conversion to UTF-8.
#include <string>
#include <vector>

#include "tests/platform/gfx_test_support.h"

namespace {

// Guards between processes are checked with the real program (tests/process); the test build
// scopes guard names per process so test programs run side by side.
TEST(PlatformSystem, GuardRefusesASecondHolderUntilReleased) {
  int g = sysCreateInstanceGuard("WREN");
  ASSERT_GT(g, 0);
  EXPECT_EQ(sysCreateInstanceGuard("WREN"), 0) << "held";
  int other = sysCreateInstanceGuard("OTHER");
  EXPECT_GT(other, 0) << "another name is free";
  sysReleaseInstanceGuard(g);
  sysReleaseInstanceGuard(g);  // twice is harmless
  sysReleaseInstanceGuard(0);
  sysReleaseInstanceGuard(-1);
  int again = sysCreateInstanceGuard("WREN");
  EXPECT_GT(again, 0) << "free again after release";
  EXPECT_NE(again, g);
  sysReleaseInstanceGuard(again);
  sysReleaseInstanceGuard(other);
  EXPECT_EQ(sysCreateInstanceGuard(""), -1);
  EXPECT_EQ(sysCreateInstanceGuard(nullptr), -1);
}

TEST(PlatformSystem, QuestionTakesQueuedAnswersThenCancel) {
  testResetPlatform();
  testQueueAnswer(kAnswerNo);
  testQueueAnswer(kAnswerYes);
  EXPECT_EQ(sysAskYesNoCancel("ウィンドウサイズ確認", "フルウィンドウで起動しますか？"), kAnswerNo);
  EXPECT_EQ(sysAskYesNoCancel("a", "b"), kAnswerYes);
  EXPECT_EQ(sysAskYesNoCancel("a", "b"), kAnswerCancel);
  const std::vector<std::string>& asked = testQuestionsAsked();
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[0], std::string(u8"ウィンドウサイズ確認\nフルウィンドウで起動しますか？"));
  testResetPlatform();
  EXPECT_TRUE(testQuestionsAsked().empty());
  EXPECT_EQ(sysAskYesNoCancel("a", "b"), kAnswerCancel) << "answers cleared by the reset";
}

// The platform's own question window (used where no system box can be shown) answers from the
// keyboard: Return the focused button (Yes at first), Escape Cancel, Y, N and C, and Tab or the
// arrows move the focus, so No needs no mouse.
TEST(PlatformSystem, TheQuestionWindowAnswersFromTheKeyboard) {
  constexpr int kTab = 15, kY = 21, kC = 46, kN = 49, kSpace = 57, kPadEnter = 156;
  struct Case {
    const char* label;
    std::vector<int> keys;
    int answer;
  };
  const Case cases[] = {
      {"Return", {kKeyEnter}, kAnswerYes},
      {"the keypad's Enter", {kPadEnter}, kAnswerYes},
      {"Escape", {kKeyEscape}, kAnswerCancel},
      {"N", {kN}, kAnswerNo},
      {"Y", {kY}, kAnswerYes},
      {"C", {kC}, kAnswerCancel},
      {"Tab, Return", {kTab, kKeyEnter}, kAnswerNo},
      {"Tab twice, Return", {kTab, kTab, kKeyEnter}, kAnswerCancel},
      {"Tab three times comes round to Yes", {kTab, kTab, kTab, kKeyEnter}, kAnswerYes},
      {"Shift+Tab goes backwards", {kKeyLShift, kTab, kKeyEnter}, kAnswerCancel},
      {"Right, Return", {kKeyRight, kKeyEnter}, kAnswerNo},
      {"Down, Space", {kKeyDown, kSpace}, kAnswerNo},
      {"Right stops at Cancel", {kKeyRight, kKeyRight, kKeyRight, kKeyEnter}, kAnswerCancel},
      {"Left stops at Yes", {kKeyLeft, kKeyEnter}, kAnswerYes},
      {"Right, Left, Return", {kKeyRight, kKeyLeft, kKeyEnter}, kAnswerYes},
      {"other keys answer nothing", {kKeyA, kKeyS, kKeyE}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(testQuestionWindowAnswer(c.keys), c.answer);
  }
}

TEST(PlatformSystem, TestClockDrivesTimeAndWaits) {
  testResetPlatform();
  EXPECT_EQ(sysNowMs(), 0);
  sysWait(250);
  EXPECT_EQ(sysNowMs(), 250);
  testClockAdvance(50);
  EXPECT_EQ(sysNowMs(), 300);
  testClockSet(0x7FFFFFF0);
  sysWait(0x20);
  EXPECT_GE(sysNowMs(), 0) << "31 bits";
  EXPECT_EQ(sysNowMs(), 0x10);
  testResetPlatform();
  EXPECT_EQ(sysNowMs(), 0);
}

TEST(PlatformSystem, VirtualScreenFromTheHookOrTheDesktop) {
  testResetPlatform();
  int w = 0, h = 0;
  sysVirtualScreenSize(&w, &h);
  EXPECT_GT(w, 0);
  EXPECT_GT(h, 0);
  testSetVirtualScreen(1279, 720);
  sysVirtualScreenSize(&w, &h);
  EXPECT_EQ(w, 1279);
  EXPECT_EQ(h, 720);
  testResetPlatform();
}

TEST(PlatformSystem, DebugPrintWritesUtf8) {
  std::string longLine(3000, 'a');
  std::string out = capturedStdout([&] {
    debugPrint("ロックを解除したよ %d\n", 42);
    debugPrint("%s\n", longLine.c_str());
  });
  EXPECT_EQ(out, std::string(u8"ロックを解除したよ 42\n") + longLine + "\n");
}

TEST(PlatformSystem, TheWarningLogHoldsTheWarningsOfOneRun) {
  TempDir folder("lanternfall-log");
  const std::string log = folder.path() + "/log.txt";
  ASSERT_TRUE(writeFile(log, "lanternfall: a warning of the run before\n"));
  ASSERT_EQ(warnLogStart(log.c_str()), 0);
  warnSetContext("./script/usa.rvk5:12");
  warnPrint("picture \"%s\" not loaded", "./back/none.jpg");
  warnSetContext(nullptr);
  warnPrint("second");
  EXPECT_EQ(readFile(log),
            "lanternfall: ./script/usa.rvk5:12: picture \"./back/none.jpg\" not loaded\n"
            "lanternfall: second\n");  // on disk at once, before the file is closed
  warnLogStop();
  warnPrint("after the run");
  EXPECT_EQ(readFile(log).find("after the run"), std::string::npos);
  // A folder that cannot hold the file: the warnings still reach standard error.
  EXPECT_EQ(warnLogStart((folder.path() + "/none/log.txt").c_str()), -1);
}

TEST(PlatformSystem, InitAndEndTwice) {
  testResetPlatform();
  EXPECT_FALSE(sysIsUp());
  ASSERT_EQ(sysInit(), 0);
  EXPECT_EQ(sysInit(), 0);
  EXPECT_TRUE(sysIsUp());
  sysEnd();
  sysEnd();
  EXPECT_FALSE(sysIsUp());
  ASSERT_EQ(sysInit(), 0) << "the platform starts again";
  testResetPlatform();
}

TEST(PlatformSystem, FullScreenModeIsRecordedAndToggled) {
  testResetPlatform();
  gfxSetScreenMode(1920, 1080, 32, 60);
  ChangeWindowMode(0);
  ASSERT_EQ(sysInit(), 0);
  int w = 0, h = 0;
  bool full = false;
  testScreenMode(&w, &h, &full);
  EXPECT_EQ(w, 1920);
  EXPECT_TRUE(full);
  testPushKeyWithAlt(40, true);  // Alt+Enter before the toggle is allowed: a plain Enter
  testPushKeyWithAlt(40, false);
  sysProcessMessages();
  EXPECT_EQ(inKeyDown(kKeyEnter), 1);
  testScreenMode(&w, &h, &full);
  EXPECT_TRUE(full);
  winAllowModeToggle(1);
  testPushKeyWithAlt(40, true);
  testPushKeyWithAlt(40, false);
  sysProcessMessages();
  EXPECT_EQ(inKeyDown(kKeyEnter), 0) << "Alt+Enter belongs to the window";
  testScreenMode(&w, &h, &full);
  EXPECT_FALSE(full);
  EXPECT_EQ(w, 1920) << "the back buffer keeps its size";
  testPushWindowMaximized();
  sysProcessMessages();
  testScreenMode(&w, &h, &full);
  EXPECT_TRUE(full) << "the maximise box toggles too";
  EXPECT_EQ(ChangeWindowMode(1), 0);
  winAllowModeToggle(0);
  testPushWindowMaximized();
  sysProcessMessages();
  testScreenMode(&w, &h, &full);
  EXPECT_FALSE(full) << "without the toggle, maximising only stretches the picture";
  testResetPlatform();
}

}  // namespace
