// The route selection played frame by frame on the headless platform: the question, the answers
// and the scripts they load, the return to the title, the input latch and the hit gaps.
#include "menus/route_select.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "app/app_state.h"
#include "core/input.h"
#include "core/run_flags.h"
#include "core/scene.h"
#include "core/widgets.h"
#include "menus/menus_internal.h"
#include "script/script_state.h"
#include "stage/choice.h"
#include "stage/message_state.h"
#include "tests/support/game_test.h"
#include "tests/support/menu_scene.h"

using namespace menutest;

namespace {

// The scene function's own result is not used: the lambda reports currentScene() right after it,
// so a test gets the scene the visit left for. The step hook receives the frame number; tests feed
// input and sample state there.
Scene runRoute(const std::function<void(int)>& step, int maxFrames = 200) {
  return runScene(
      [] {
        routeSelectScene();
        return currentScene();
      },
      step, maxFrames);
}

// Every test enters with the input latch closed. It opens once the buttons are up in an active
// window, which is why the tests place the pointer at frame 0 and press only some frames later.
class RouteScene : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    bootGame(kAnswerNo);
    // In an inactive window the latch stays closed, and a press would choose nothing.
    testSetWindowActive(true);
    holdInputLock();  // as the title leaves it
    changeScene(Scene::RouteSelect);
  }
};

// --- The answers ------------------------------------------------------------------------------

struct AnswerCase {
  const char* name;
  int x, y;               // layout point inside the button
  const char* script;     // path loaded
  const char* firstLine;  // first message line of the script, UTF-8
};
class RouteAnswer : public RouteScene, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(RouteAnswer, LoadsItsScriptAndTheFirstMessageAppears) {
  const AnswerCase c = GetParam();
  const Scene scene = runRoute([&](int f) {
    if (f == 0) testSetMouse(px(c.x), py(c.y));
    if (f == 3) testSetMouseButtons(kMouseLeft);
  });
  ASSERT_EQ(scene, Scene::Script);
  EXPECT_STREQ(scriptView().cursor.path, c.script);
  EXPECT_EQ(scriptView().cursor.lineIndex, 0);
  // A load that found the right path but no text would still have line index 0, so the number of
  // lines is checked too.
  EXPECT_GT(scriptView().cursor.lineCount, 2);
  EXPECT_FALSE(runFlags().ScriptStopped);
  // The latch is closed again on the way out, so the press that chose the answer cannot also act
  // in the script scene while it is still held.
  EXPECT_TRUE(latchState().InputLock);

  // The script scene runs from its first line: after a few frames the first message shows.
  testSetMouseButtons(0);
  // The wait is bounded: if no message appears, the comparison below fails with an empty line
  // instead of the test running on.
  runUntil([&] { return messageView().MessageLines[0][0] != '\0'; }, 20);
  EXPECT_EQ(sjisToUtf8(messageView().MessageLines[0]), c.firstLine);
  EXPECT_EQ(currentScene(), Scene::Script);
}

const AnswerCase kAnswers[] = {
    {"Usa", 480, 380, "./script/usa.rvk5", u8"夜の街に、灯籠の明かりがひとつ落ちた。"},
    {"Wav", 1285, 380, "./script/wav.rvk5", u8"波の音が、遠くからずっと続いている。"},
    {"Maf", 480, 510, "./script/maf.rvk5", u8"灯りの消えた部屋で、時計だけが進んでいる。"},
    {"Bst", 1285, 510, "./script/bst.rvk5", u8"錆びた装甲の継ぎ目から、赤い光が漏れている。"},
};
INSTANTIATE_TEST_SUITE_P(Routes, RouteAnswer, ::testing::ValuesIn(kAnswers),
                         [](const ::testing::TestParamInfo<AnswerCase>& i) {
                           return std::string(i.param.name);
                         });

TEST_F(RouteScene, EnterOnTheAnswerUnderThePointerChoosesIt) {
  const Scene scene = runRoute([&](int f) {
    // This point lies in button 3, whose entry in the route table is bst.rvk5.
    if (f == 0) testSetMouse(px(1285), py(510));
    if (f == 3) testSetKey(kKeyEnter, true);
  });
  EXPECT_EQ(scene, Scene::Script);
  EXPECT_STREQ(scriptView().cursor.path, "./script/bst.rvk5");
}

TEST_F(RouteScene, ReturnButtonGoesBackToTheTitleWithTheWindowEmptied) {
  // Held by pointer so that reset() can give standard output back before the expectations run,
  // since their failure messages are printed there.
  auto capture = std::make_unique<StdoutCapture>();
  const Scene scene = runRoute([&](int f) {
    if (f == 0) testSetMouse(px(1285), py(640));
    if (f == 3) testSetMouseButtons(kMouseLeft);
  });
  const std::string printed = capture->text();
  capture.reset();
  EXPECT_EQ(scene, Scene::Title);
  for (int i = 0; i < kMessageLineCount; ++i) EXPECT_STREQ(messageView().MessageLines[i], "") << i;
  // An emptied window carries the speaker name "mess", not an empty string.
  EXPECT_STREQ(messageView().SpeakerName, "mess");
  EXPECT_TRUE(latchState().InputLock);
  EXPECT_EQ(menusState().RouteBack, -1);
  EXPECT_NE(printed.find(u8"スタート画面に戻るの？\n"), std::string::npos);
}

TEST_F(RouteScene, APressHeldFromTheTitleChoosesNothingUntilReleased) {
  // Starts as a scene the check does not expect, so the test fails if the hook never reaches frame
  // 6.
  Scene sceneWhileHeld = Scene::Title;
  int overWhileHeld = 0;
  const ButtonImages& images = choiceImagesForView(0);
  const Scene scene = runRoute([&](int f) {
    // Both ways of choosing are down from the first frame, before the latch could open. They are
    // released at frame 6, and only the new press at frame 9 may choose the answer.
    if (f == 0) {
      testSetMouse(px(480), py(380));
      testSetMouseButtons(kMouseLeft);
      testSetKey(kKeyEnter, true);
    }
    if (f == 6) {
      sceneWhileHeld = currentScene();
      // The rectangle is that of button 0. Its over image must be drawn even now: the latch holds
      // back presses, not the hover.
      overWhileHeld = drawnAt(images.over, px(155), py(330), px(805), py(430));
      testSetMouseButtons(0);
      testSetKey(kKeyEnter, false);
    }
    if (f == 9) testSetMouseButtons(kMouseLeft);
  });
  EXPECT_EQ(sceneWhileHeld, Scene::RouteSelect);
  EXPECT_EQ(overWhileHeld, 1);
  EXPECT_EQ(scene, Scene::Script);
}

TEST_F(RouteScene, AnInactiveWindowKeepsTheLatchUntilItIsActiveAgain) {
  // Buttons are up from the start; only the window's activity decides when the latch opens.
  testSetWindowActive(false);
  bool lockedWhileInactive = false;
  Scene sceneWhileInactive = Scene::Title;
  const Scene scene = runRoute([&](int f) {
    if (f == 0) testSetMouse(px(480), py(380));
    if (f == 4) testSetMouseButtons(kMouseLeft);  // hover still works, a press chooses nothing
    if (f == 7) {
      lockedWhileInactive = latchState().InputLock;
      sceneWhileInactive = currentScene();
      testSetMouseButtons(0);
      testSetWindowActive(true);
    }
    // Three frames after the release and the activation the latch has opened, so this press counts
    // although the one at frame 4 did not.
    if (f == 10) testSetMouseButtons(kMouseLeft);
  });
  EXPECT_TRUE(lockedWhileInactive);
  EXPECT_EQ(sceneWhileInactive, Scene::RouteSelect);
  EXPECT_EQ(scene, Scene::Script);
}

TEST_F(RouteScene, GapsAndTheHiddenGrandPvEntryHitNothing) {
  const ButtonImages& images = choiceImagesForView(0);
  struct Point {
    int x, y;
  };
  // In order: between button 3 and the return band, between the two columns, left of the return
  // band, between the two left answers, and above the right column.
  const Point gaps[] = {{1285, 575}, {880, 380}, {480, 640}, {480, 445}, {1285, 300}};
  int checked = 0;
  const int last = static_cast<int>(sizeof gaps / sizeof gaps[0]);
  runRoute([&](int f) {
    // Each gap takes four frames: the pointer moves at phase 0, the press comes at phase 2, the
    // check and the release at phase 3. Frame 11, for example, is gap 2 at phase 3. Five gaps fill
    // frames 0 to 19, and frame 20 gives i = 5, which closes the window.
    const int i = f / 4;
    if (i < last && f % 4 == 0) testSetMouse(px(gaps[i].x), py(gaps[i].y));
    if (i < last && f % 4 == 2) testSetMouseButtons(kMouseLeft);
    if (i < last && f % 4 == 3) {
      EXPECT_EQ(menusState().RouteSelected, kRouteNone) << gaps[i].x << "," << gaps[i].y;
      EXPECT_EQ(drawnAnywhere(images.over) + drawnAnywhere(images.on), 0)
          << gaps[i].x << "," << gaps[i].y;
      EXPECT_EQ(currentScene(), Scene::RouteSelect);
      testSetMouseButtons(0);
      ++checked;
    }
    if (i == last) testRequestClose();
  });
  // If the scene ended early, the expectations inside the hook would be skipped without failing;
  // the count shows that each gap was really tried.
  EXPECT_EQ(checked, last);
  EXPECT_FALSE(sysIsUp()) << "closing the window here ends the program";
}

// --- What the scene shows ---------------------------------------------------------------------

TEST_F(RouteScene, QuestionShowsWholeWithTheToolbarDisabledAndAnswersAsChoiceButtons) {
  std::string line;
  int revealChar = -1, outLooks = 0, offButtons = 0, labels = 0;
  const ButtonImages& images = choiceImagesForView(0);
  runRoute([&](int f) {
    // Away from the buttons, so that all five are drawn with their off image when frame 2 counts
    // them.
    if (f == 0) testSetMouse(px(100), py(100));
    if (f == 2) {
      line = sjisToUtf8(messageView().MessageLines[0]);
      revealChar = messageView().RevealChar;
      for (int b = 0; b < kToolbarButtons; ++b) {
        if (messageView().ToolbarCurrent[b] == messageView().ToolbarImages[0][b][kLookOut])
          ++outLooks;
      }
      for (const TestDrawCommand& c : testLastDrawList()) {
        if (c.handle == images.off) ++offButtons;
        if (c.kind == "text") {
          for (const char* label :
               {u8"止めたい", u8"止めてはならない", u8"したい", u8"殺したい", u8"スタートへ戻る"}) {
            if (sjisToUtf8(c.text) == label) ++labels;
          }
        }
      }
      testSetMouse(px(1285), py(640));
    }
    // Leaving by the return button ends the visit, so the toolbar can be checked below after the
    // scene has put it back.
    if (f == 5) testSetMouseButtons(kMouseLeft);
  });
  EXPECT_EQ(line, u8"貴方にとって自殺は、");
  // The question has ten double-byte characters, which are 20 bytes in Shift-JIS, so the reveal
  // position stands at the end of the line.
  EXPECT_EQ(revealChar, 20);
  EXPECT_EQ(outLooks, kToolbarButtons);
  EXPECT_EQ(offButtons, 5) << "four answers and the return button";
  EXPECT_EQ(labels, 5);
  // Leaving puts the toolbar back to its Off looks.
  for (int b : {0, 1, 2, 4}) {
    EXPECT_EQ(messageView().ToolbarCurrent[b], messageView().ToolbarImages[0][b][kLookOff]) << b;
  }
}

TEST_F(RouteScene, QuestionSoundStartsAbout400MsAfterEntry) {
  int before = -2, after = -2;
  int32_t start = -1;
  runRoute([&](int f) {
    if (f == 0) start = sysNowMs();
    // -2 means not sampled yet, so each reading is taken once: the first on frame 0, the second on
    // the first frame more than 500 ms after entry. The distance to 400 ms on both sides absorbs
    // the length of a frame.
    if (before == -2 && sysNowMs() - start < 350)
      before = sndIsPlaying(menusState().RouteQuestionSe);
    if (after == -2 && sysNowMs() - start > 500) {
      after = sndIsPlaying(menusState().RouteQuestionSe);
      testRequestClose();
    }
  });
  EXPECT_EQ(before, 0);
  EXPECT_EQ(after, 1);
}

TEST_F(RouteScene, DecisionSoundFallsBackToTheTitlesWhenNoneLiesBesideTheProgram) {
  fileDelete("./decided01.ogg");
  // The fallback is only exercised when the file is really gone, so the test stops here if the
  // deletion did not work.
  ASSERT_EQ(fileExists("./decided01.ogg"), 0);
  SoundHandle decide = -1;
  runRoute([&](int f) {
    // The handle is read while the scene is still running, before the close request ends it.
    if (f == 1) {
      decide = menusState().DecideSe;
      testRequestClose();
    }
  });
  EXPECT_GT(decide, 0);
}

TEST_F(RouteScene, EscapeEndsTheProgram) {
  runRoute([&](int f) {
    if (f == 2) testSetKey(kKeyEscape, true);
  });
  EXPECT_FALSE(sysIsUp());
  EXPECT_EQ(appView().InstanceMutex, -1);
  EXPECT_TRUE(appView().PlatformEnded);
}

TEST_F(RouteScene, ChoosingARouteClearsAChoiceLeftPendingByAnEarlierPlay) {
  setChoicePending(true);
  const Scene scene = runRoute([&](int f) {
    if (f == 0) testSetMouse(px(480), py(380));
    if (f == 3) testSetMouseButtons(kMouseLeft);
  });
  EXPECT_EQ(scene, Scene::Script);
  // Were the flag to survive, the newly loaded script would start with a choice pending that it
  // never asked.
  EXPECT_FALSE(runFlags().ChoicePending);
}

}  // namespace
