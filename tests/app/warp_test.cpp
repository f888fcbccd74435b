// The developer build's warp: --warp FILE:LINE starts a script at the editor's line of its source
// file, without the window question and the title, on an empty stage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_internal.h"
#include "app/lifecycle.h"
#include "core/display.h"
#include "core/run_flags.h"
#include "core/scene.h"
#include "menus/menus_state.h"
#include "platform/test_hooks.h"
#include "stage/stage_state.h"
#include "tests/support/flow_scene.h"

namespace {

class DeveloperWarp : public FlowScene {
 protected:
  // Lines 1 and 2 blank (as a comment is stored), 4 and 5 the first messages, 6 blank.
  const std::string kScript =
      "\n\n@@back,./back/room.jpg\n@@message,first$emp$emp\n@@message,fifth$emp$emp\n"
      "\n@@message,seventh$emp$emp\n";
};

#ifdef LANTERNFALL_DEV_BUILD
// One accepted form of the argument. The name becomes the test's name, so it holds letters only.
struct WarpCase {
  const char* name;
  const char* warp;
  const char* reached;  // the first message shown
};

// GoogleTest finds this overload by the parameter's type. Without it a failure would print the
// bytes of the struct.
void PrintTo(const WarpCase& c, std::ostream* os) { *os << c.name; }

const WarpCase kWarps[] = {
    {"TheSourceFileAsLintNamesIt", "demo/scripts/scene_test.txt:5", "fifth"},
    {"ItsBareName", "scene_test.txt:5", "fifth"},
    {"TheStoredScript", "./script/scene_test.rvk5:5", "fifth"},
    {"TheStoredScriptsBareName", "scene_test.rvk5:4", "first"},
    {"ABlankLineStartsAtTheCommandAfterIt", "scene_test.txt:6", "seventh"},
};

class DeveloperWarpTo : public DeveloperWarp, public ::testing::WithParamInterface<WarpCase> {};

// The order is that of a real start: the argument is resolved first, start-up runs next, and the
// warp then takes the place of the title.
TEST_P(DeveloperWarpTo, TheLineIsTheFirstToRun) {
  const WarpCase& c = GetParam();
  // One line of the map: the stored script, a tab, then the source file it was built from.
  const SourcesMap map(dir, "./script/scene_test.rvk5\tdemo/scripts/scene_test.txt\n");
  addScript("scene_test", kScript);
  ASSERT_EQ(warpPrepare(c.warp), 0);
  // No answer queued: a question would be answered Cancel and start-up would end.
  ASSERT_EQ(startUp(), 1);
  warpStart();
  EXPECT_EQ(currentScene(), Scene::Script);
  EXPECT_FALSE(display().FullScreen);
  ASSERT_TRUE(untilMessage(c.reached, 60));
  EXPECT_EQ(stageView().GraphViews[1].slot, 0)
      << "the stage is empty: the background line did not run";
  EXPECT_EQ(menusView().TitleBack, -1) << "the title never ran";
}

INSTANTIATE_TEST_SUITE_P(Developer, DeveloperWarpTo, ::testing::ValuesIn(kWarps),
                         [](const ::testing::TestParamInfo<WarpCase>& i) {
                           return std::string(i.param.name);
                         });

struct WarpFault {
  const char* name;
  const char* warp;
  const char* warning;
};

void PrintTo(const WarpFault& c, std::ostream* os) { *os << c.name; }

const WarpFault kWarpFaults[] = {
    {"NoLine", "scene_test.txt", "lanternfall: --warp scene_test.txt: give FILE:LINE"},
    {"LineZero", "scene_test.txt:0", "lanternfall: --warp scene_test.txt:0: give FILE:LINE"},
    {"PastTheLastCommand", "scene_test.txt:8",
     "lanternfall: --warp scene_test.txt:8: ./script/scene_test.rvk5 has no command at line 8 or "
     "after it (its last is line 7)"},
    {"NoSuchScript", "none.txt:3", "lanternfall: script \"./script/none.rvk5\" not loaded: "},
};

class DeveloperWarpRefused : public DeveloperWarp,
                             public ::testing::WithParamInterface<WarpFault> {};

TEST_P(DeveloperWarpRefused, WithTheReasonOnTheWarningChannel) {
  const WarpFault& c = GetParam();
  addScript("scene_test", kScript);
  StderrCapture err;
  EXPECT_EQ(warpPrepare(c.warp), -1);
  const std::string text = err.text();
  EXPECT_NE(text.find(c.warning), std::string::npos) << text;
  // A refused argument leaves no line to start at.
  EXPECT_EQ(appState().WarpLine, -1);
}

INSTANTIATE_TEST_SUITE_P(Developer, DeveloperWarpRefused, ::testing::ValuesIn(kWarpFaults),
                         [](const ::testing::TestParamInfo<WarpFault>& i) {
                           return std::string(i.param.name);
                         });

// --frames N: the program ends itself after N frames with its normal exit (code 0), from the
// title's own frames (no question asked: nobody is there to answer it) or from a script's.
struct FramesCase {
  const char* name;
  // The arguments without the program's name, which run() puts in front.
  std::vector<std::string> arguments;
  Scene runningIn;  // the scene the frames ran in
};

void PrintTo(const FramesCase& c, std::ostream* os) { *os << c.name; }

const FramesCase kFramesCases[] = {
    {"AtTheTitle", {"--frames", "40"}, Scene::Title},
    {"InAWarpedScript", {"--warp", "scene_test.rvk5:4", "--frames", "40"}, Scene::Script},
};

// The game run from its developer build's command line.
class DeveloperCommandLine : public DeveloperWarp {
 protected:
  // The frame limit outlives the run that set it, so it goes back to 0 here and does not end a
  // later test's frames.
  void TearDown() override {
    setFrameLimit(0);
    DeveloperWarp::TearDown();
  }
  // The pointers in argv point into the strings of `all`. The list is therefore complete before
  // the first pointer is taken, since a growing vector may move its strings, and it lives until
  // the call returns.
  static int run(const std::vector<std::string>& arguments) {
    std::vector<std::string> all = {"lanternfall"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    return lanternfallMainWithArguments(static_cast<int>(argv.size()), argv.data());
  }
};

class DeveloperFrames : public DeveloperCommandLine,
                        public ::testing::WithParamInterface<FramesCase> {};

TEST_P(DeveloperFrames, TheProgramEndsItselfWithItsNormalExit) {
  const FramesCase& c = GetParam();
  addScript("scene_test", kScript);
  // The hook notes the scene at each frame but passes over Quit, so the last scene before the end
  // remains. A value still at Quit means that no frame ran in a scene.
  Scene seen = Scene::Quit;
  testSetFrameHook([&](int) {
    if (currentScene() != Scene::Quit) seen = currentScene();
  });
  // The counter is not reset for the run, so the frames are taken as a difference. The limit is
  // 40, and the checks leave five either way.
  const int before = testFrameCount();
  EXPECT_EQ(run(c.arguments), 0);
  // The hook holds a reference to the local `seen`, so it is removed before the test returns.
  testSetFrameHook({});
  const int frames = testFrameCount() - before;
  EXPECT_GE(frames, 35) << "the frames ran";
  EXPECT_LE(frames, 45) << "the program ended after its frames";
  EXPECT_EQ(seen, c.runningIn);
  EXPECT_TRUE(appView().PlatformEnded) << "the normal end: the platform was ended";
}

INSTANTIATE_TEST_SUITE_P(Developer, DeveloperFrames, ::testing::ValuesIn(kFramesCases),
                         [](const ::testing::TestParamInfo<FramesCase>& i) {
                           return std::string(i.param.name);
                         });

class DeveloperFramesRefused : public DeveloperCommandLine {};

TEST_F(DeveloperFramesRefused, ANumberThatIsNotAWholePositiveOneEndsWithTwo) {
  // Zero, a negative number, a word, a number with a letter after it, an empty text and a number
  // above the upper limit. Each must end the run with code 2 and leave no limit set.
  for (const char* n : {"0", "-3", "ten", "12x", "", "10000000001"}) {
    StderrCapture err;
    EXPECT_EQ(run({"--frames", n}), 2) << n;
    EXPECT_NE(err.text().find("the frames to run are a whole number from 1 to"), std::string::npos)
        << err.text();
    EXPECT_FALSE(frameLimitSet()) << n;
  }
}
#endif

}  // namespace
