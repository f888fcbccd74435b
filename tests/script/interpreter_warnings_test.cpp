// The warning channel while script lines run: a failed line or a file that does not load is named
// on standard error with its script file and its line in the file (blank lines counted, as an
// editor numbers them), "lanternfall: ./script/scene_test.rvk5:2: ...".
#include <gtest/gtest.h>

#include <string>

#include "script/loader.h"
#include "tests/support/flow_scene.h"

namespace {

// Runs short scripts on the frame loop and searches standard error for the warning each must
// cause. The parameterised test starts the script of its table row, clicks it forward and gathers
// the output until the expected text turns up or the frames run out. Two further tests check the
// place a warning names: a source path taken from a map, or no place at all when no script line is
// running.
struct WarningCase {
  const char* name;
  const char* script;    // Shift-JIS lines
  const char* expected;  // the start of the warning line (UTF-8)
};

const WarningCase kWarnings[] = {
    {"MissingPicture", "@@message,a$emp$emp\n\n@@back,./back/none.jpg\n@@message,b$emp$emp\n",
     "lanternfall: ./script/scene_test.rvk5:3: picture \"./back/none.jpg\" not loaded: no such "
     "file, loose or in its folder's archive\n"},
    {"MissingCharacter", "\n\n\n@@chara,0,0,3,3,./07/none.png\n@@message,b$emp$emp\n",
     "lanternfall: ./script/scene_test.rvk5:4: picture \"./07/none.png\" not loaded: "},
    {"MissingSound", "@@seload,./se/none.mp3\n@@message,b$emp$emp\n",
     "lanternfall: ./script/scene_test.rvk5:1: sound \"./se/none.mp3\" not loaded: "},
    {"MissingMovie", "\n@@ending,./09/none.mp4\n",
     "lanternfall: ./script/scene_test.rvk5:2: movie \"./09/none.mp4\" not loaded: "},
    {"MissingScript", "@@nescript,./script/none.rvk5\n",
     "lanternfall: ./script/scene_test.rvk5:1: script \"./script/none.rvk5\" not loaded: "},
    {"UnknownCommand", "@@message,a$emp$emp\n@@mesage,b\n",
     "lanternfall: ./script/scene_test.rvk5:2: unknown command @@mesage\n"},
    {"SlotOutOfRange", "@@hide,21\n@@message,b$emp$emp\n",
     "lanternfall: ./script/scene_test.rvk5:1: @@hide: 21 is outside 1 to 20; the line is "
     "ignored\n"},
    {"JumpToAMissingLabel", "@@goto,nowhere\n@@message,b$emp$emp\n",
     "lanternfall: ./script/scene_test.rvk5:1: @@goto: no label nowhere; the script goes on with "
     "the next line\n"},
    {"OverlaySwitchNeitherOnNorOff", "@@ecm,half\n@@message,b$emp$emp\n",
     "lanternfall: ./script/scene_test.rvk5:1: @@ecm: half is neither on nor off; the line is "
     "ignored\n"},
    {"SelectWithoutChoices", "\n@@select\n@@message,b$emp$emp\n",
     "lanternfall: ./script/scene_test.rvk5:2: @@select without choices; the line is skipped\n"},
    {"ZoomWindowWithoutTheOverlay", "@@zoomWin,100,200,300,150\n@@message,b$emp$emp\n",
     "lanternfall: ./script/scene_test.rvk5:1: @@zoomWin with a rectangle while the overlay is "
     "not shown; the line is ignored\n"},
};

class LineWarnings : public FlowScene, public ::testing::WithParamInterface<WarningCase> {};

TEST_P(LineWarnings, NameTheScriptFileAndLine) {
  const WarningCase& c = GetParam();
  ScriptScene::startScript(c.script, 1);
  mouseAt(960, 650);
  // The capture starts after startScript, so only output from here on is searched.
  StderrCapture err;
  std::string text;
  // Clicks now and then move past the messages, so the lines after them run.
  const bool found = runUntil(
      [&] {
        // Appended frame by frame, so the search and the failure message cover everything read so
        // far.
        text += err.text();
        return text.find(c.expected) != std::string::npos;
      },
      300, [](int frame) { testSetMouseButtons(frame % 20 == 10 ? kMouseLeft : 0); });
  EXPECT_TRUE(found) << c.expected << "\n---\n" << text;
}

INSTANTIATE_TEST_SUITE_P(Cases, LineWarnings, ::testing::ValuesIn(kWarnings),
                         [](const ::testing::TestParamInfo<WarningCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(FlowScene, AWarningNamesTheSourceFileTheSourcesMapGives) {
  // Each row of the map gives a stored script path, a tab and the source path to show in its
  // place.
  const SourcesMap map(dir,
                       "./script/usa.rvk5\tdemo/scripts/usa.txt\n"
                       "./script/scene_test.rvk5\tdemo/scripts/scene_test.txt\n");
  startScript("@@message,a$emp$emp\n\n@@mesage,b\n@@message,c$emp$emp\n");
  StderrCapture err;
  ASSERT_TRUE(untilMessage("a"));
  advance();
  ASSERT_TRUE(untilMessage("c"));
  EXPECT_NE(
      err.text().find("lanternfall: demo/scripts/scene_test.txt:3: unknown command @@mesage\n"),
      std::string::npos)
      << err.text();
  // The way back takes a full source path, a bare source file name or a stored file name;
  // "wav.txt", which no row has, gives an empty string.
  EXPECT_EQ(scriptStoredPathOf("demo/scripts/usa.txt"), "./script/usa.rvk5");
  EXPECT_EQ(scriptStoredPathOf("scene_test.txt"), "./script/scene_test.rvk5");
  EXPECT_EQ(scriptStoredPathOf("usa.rvk5"), "./script/usa.rvk5");
  EXPECT_EQ(scriptStoredPathOf("wav.txt"), "");
}

TEST_F(FlowScene, AWarningOutsideAScriptLineNamesNoLine) {
  startScript("@@message,a$emp$emp\n");
  ASSERT_TRUE(untilMessage("a"));
  StderrCapture err;
  // Called by the test itself while the message waits, so no script line is being run and the
  // warning has neither path nor number in front.
  EXPECT_LT(gfxLoadImage("./back/none.jpg", 0), 0);
  EXPECT_EQ(err.text(),
            "lanternfall: picture \"./back/none.jpg\" not loaded: no such file, loose or in its "
            "folder's archive\n");
}

}  // namespace
