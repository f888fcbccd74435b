// The developer build's notices: a warning drawn across the top of the screen for five seconds,
// and the stop screen where the script waits after a failed line until the writer goes on,
// reloads or opens the line in the editor.
#include "app/line_notice.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/app_internal.h"
#include "core/display.h"
#include "stage/message_state.h"
#include "stage/stage_state.h"
#include "tests/support/flow_scene.h"

namespace {

namespace fs = std::filesystem;

using LineNotice = FlowScene;

// The texts drawn in the last presented frame, one after another.
std::string drawnTexts() {
  std::string all;
  for (const TestDrawCommand& c : testLastDrawList()) {
    if (c.kind == "text") all += c.text;
  }
  return all;
}

TEST_F(LineNotice, StaysFiveSecondsAndFitsTheScreen) {
  startScript("@@message,a$emp$emp\n");
  ASSERT_TRUE(untilMessage("a"));
  const std::string warning =
      u8"./script/scene_test.rvk5:3: picture "
      u8"\"./back/a_background_with_a_long_name_of_its_own.jpg\" "
      u8"not loaded: no such file, loose or in its folder's archive";
  lineNoticeShow(warning);
  const int32_t shown = sysNowMs();
  int lines = 0;
  bool fits = true;
  auto draw = [&] {
    gfxClearScreen();
    lineNoticeStep();  // as the frame runs it: the notice goes once its time has passed
    lineNoticeDraw();
    gfxPresent();
    lines = 0;
    for (const TestDrawCommand& c : testLastDrawList()) {
      if (c.kind != "text") continue;
      ++lines;
      fits = fits && c.x2 <= display().ScreenWidth;
    }
  };
  draw();
  EXPECT_GE(lines, 2) << "a long warning takes more than one line";
  EXPECT_TRUE(fits);
  std::string all = drawnTexts();
  for (const char* part : {"./script/scene_test.rvk5:3:", "its_own.jpg", "folder's archive"}) {
    EXPECT_NE(all.find(part), std::string::npos) << part << "\n" << all;
  }
  testClockSet(shown + kLineNoticeMs - 10);
  draw();
  EXPECT_GE(lines, 2) << "still shown";
  testClockSet(shown + kLineNoticeMs);
  draw();
  EXPECT_EQ(lines, 0) << "gone after five seconds";
}

#ifdef LANTERNFALL_DEV_BUILD
// The stop screen of a failed line, in the developer build.
class DeveloperStop : public FlowScene {
 protected:
  // Starts a script whose third line fails, shown whole at once, and advances past its first
  // message onto the failed line.
  void upToTheFailedLine(const std::string& failing) {
    ScriptScene::startScript("@@message,a$emp$emp\n\n" + failing + "\n@@message,b$emp$emp\n", 1);
    mouseAt(960, 650);
    ASSERT_TRUE(untilMessage("a"));
    advance();
    ASSERT_TRUE(runUntil([] { return lineStopActive(); }, 30));
  }
  // Presses a key for two frames, then lets it go for two.
  void press(int key) {
    testSetKey(key, true);
    runFrames(2);
    testSetKey(key, false);
    runFrames(2);
  }
};

struct StopCase {
  const char* name;
  const char* failing;  // the third line of the script
  const char* reason;   // in the stop screen's text
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

const StopCase kStops[] = {
    {"UnknownCommand", "@@mesage,typo", "unknown command @@mesage"},
    {"MissingPicture", "@@back,./back/none.jpg", "picture \"./back/none.jpg\" not loaded"},
    {"MissingLabel", "@@goto,nowhere", "@@goto: no label nowhere"},
};

class DeveloperStopOn : public DeveloperStop, public ::testing::WithParamInterface<StopCase> {};

TEST_P(DeveloperStopOn, TheScriptWaitsOnAScreenThatNamesTheLineAndTheReason) {
  const StopCase& c = GetParam();
  upToTheFailedLine(c.failing);
  runFrames(30);  // the script waits: the line after the failed one does not run
  EXPECT_TRUE(lineStopActive());
  EXPECT_STREQ(messageView().MessageLines[0], "a");
  const std::string all = drawnTexts();
  for (const std::string& part :
       {std::string("The script stopped at ./script/scene_test.rvk5:3"), std::string(c.reason),
        std::string("Enter: go on"), std::string("F5: read the script again")}) {
    EXPECT_NE(all.find(part), std::string::npos) << part << "\n" << all;
  }
  EXPECT_EQ(appState().LineStopLine, 3);
}

INSTANTIATE_TEST_SUITE_P(Developer, DeveloperStopOn, ::testing::ValuesIn(kStops),
                         [](const ::testing::TestParamInfo<StopCase>& i) {
                           return std::string(i.param.name);
                         });

TEST_F(DeveloperStop, EnterGoesOnWithTheNextLineAndAdvancesNothingElse) {
  upToTheFailedLine("@@mesage,typo");
  press(kKeyEnter);
  EXPECT_FALSE(lineStopActive());
  ASSERT_TRUE(untilMessage("b", 30));
  runFrames(30);  // the Enter that left the screen did not also pass the message
  EXPECT_STREQ(messageView().MessageLines[0], "b");
}

TEST_F(DeveloperStop, F5ReadsTheScriptAgainAndRunsTheLineAnew) {
  upToTheFailedLine("@@back,./back/none.jpg");
  // The writer corrects the line (and rebuilds the game folder), then presses F5.
  addScript("scene_test", "@@message,a$emp$emp\n\n@@back,./back/room.jpg\n@@message,b$emp$emp\n");
  press(kKeyF5);
  EXPECT_FALSE(lineStopActive());
  ASSERT_TRUE(untilMessage("b", 60));
  EXPECT_NE(stageView().GraphViews[1].slot, 0) << "the corrected background line ran";
}

TEST_F(DeveloperStop, EOpensTheLineInTheWritersEditor) {
  // An "editor" that writes what it was given.
  const std::string called = dir + "/editor-called.txt";
  ASSERT_TRUE(writeFile(dir + "/editor.sh", "#!/bin/sh\necho \"$@\" > '" + called + "'\n"));
  fs::permissions(dir + "/editor.sh", fs::perms::owner_all);
  const std::string source = dir + "/scene_test.txt";
  const SourcesMap map(dir,
                       "./script/scene_test.rvk5\tdemo/scripts/scene_test.txt\t" + source + "\n");
  setenv("VISUAL", (dir + "/editor.sh").c_str(), 1);
  upToTheFailedLine("@@mesage,typo");
  const std::string all = drawnTexts();
  EXPECT_NE(all.find("The script stopped at demo/scripts/scene_test.txt:3"), std::string::npos)
      << all;
  EXPECT_NE(all.find("E: open line 3 in " + dir + "/editor.sh"), std::string::npos) << all;
  press(kKeyE);
  EXPECT_TRUE(lineStopActive()) << "the screen stays while the writer edits";
  std::string args;
  for (int i = 0; i < 200 && args.empty(); ++i) {
    usleep(10000);
    args = readFile(called);
  }
  unsetenv("VISUAL");
  EXPECT_EQ(args, "+3 " + source + "\n");
}

TEST_F(DeveloperStop, WithoutAnEditorTheScreenSaysHowToSetOne) {
  const SourcesMap map(dir, "./script/scene_test.rvk5\tdemo/scripts/scene_test.txt\t/src/s.txt\n");
  const char* visual = std::getenv("VISUAL");
  const char* editor = std::getenv("EDITOR");
  const std::string keptVisual = visual ? visual : "", keptEditor = editor ? editor : "";
  unsetenv("VISUAL");
  unsetenv("EDITOR");
  upToTheFailedLine("@@mesage,typo");
  const std::string all = drawnTexts();
  if (!keptVisual.empty()) setenv("VISUAL", keptVisual.c_str(), 1);
  if (!keptEditor.empty()) setenv("EDITOR", keptEditor.c_str(), 1);
  EXPECT_NE(all.find("E: opens the line in your editor once VISUAL or EDITOR is set"),
            std::string::npos)
      << all;
}

TEST_F(DeveloperStop, AWarningOutsideAScriptLineShowsOnTheBand) {
  ScriptScene::startScript("@@message,a$emp$emp\n@@message,b$emp$emp\n", 1);
  mouseAt(960, 650);
  ASSERT_TRUE(untilMessage("a"));
  fs::remove("./script/scene_test.rvk5");
  press(kKeyF5);  // the script cannot be read again: it runs on as it was
  EXPECT_FALSE(lineStopActive());
  EXPECT_NE(drawnTexts().find("not reloaded"), std::string::npos) << drawnTexts();
  advance();
  EXPECT_TRUE(untilMessage("b", 30));
}
#endif

}  // namespace
