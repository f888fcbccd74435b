// The frame loop on the running game: the line index outside the script, the hold check, the
// frame that pictures the stage for the save screen, scene ten, and the screens that go back to
// the scene that opened them.
#include "app/frame_loop.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "app/input_state.h"
#include "core/display.h"
#include "core/input.h"
#include "core/run_flags.h"
#include "core/scene.h"
#include "core/widgets.h"
#include "db/settings.h"
#include "menus/menus_state.h"
#include "platform/test_hooks.h"
#include "script/interpreter.h"
#include "script/loader.h"
#include "script/script_state.h"
#include "stage/backlog_state.h"
#include "stage/choice_state.h"
#include "stage/message_state.h"
#include "stage/notice.h"
#include "stage/sound_state.h"
#include "stage/stage_state.h"
#include "tests/support/game_test.h"
#include "tests/support/script_scene.h"
#include "usa/usa_state.h"

namespace {

struct LineIndexCase {
  const char* name;
  int lineIndex;
  bool stops;
  bool endLine;  // the line saying the script ended without @@end is printed
};

// The script: two counted lines and an unterminated last one, no @@end.
const char* const kTwoLinesAndAnUnterminatedOne =
    "@@message,a$emp$emp\n@@message,b$emp$emp\n@@message,c$emp$emp";

const LineIndexCase kLineIndexCases[] = {
    {"Negative", -5, true, false},
    {"AtTheLimit", 30000, true, false},
    {"BeyondTheLimit", 123456, true, false},
    {"InsideRunsTheLine", 0, false, false},
    {"TheUnterminatedLastLineRuns", 2, false, false},
    {"AfterTheLastLineTheScriptStops", 3, true, true},
    {"FarBehindTheLastLineTheScriptStops", 2999, true, true},
};

class ScriptLineIndex : public GameTest, public ::testing::WithParamInterface<LineIndexCase> {};

TEST_P(ScriptLineIndex, OutsideTheScriptRunsNothingAndStopsIt) {
  const LineIndexCase& c = GetParam();
  bootGame(kAnswerNo);
  ASSERT_TRUE(writeScript("./script/lines.rvk5", kTwoLinesAndAnUnterminatedOne));
  ASSERT_EQ(loadScript("./script/lines.rvk5"), 0);
  changeScene(Scene::Script);
  setAwaitClick(0);
  goToLine(c.lineIndex);
  StdoutCapture out;
  runFrames(1);
  EXPECT_EQ(runFlags().ScriptStopped, c.stops);
  EXPECT_EQ(scriptView().cursor.lineIndex, c.stops ? c.lineIndex : c.lineIndex + 1);
  const bool printed =
      out.text().find(u8"スクリプトの最後の行まで来たよ。@@endがないから、ここで止まるね\n") !=
      std::string::npos;
  EXPECT_EQ(printed, c.endLine);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptLineIndex, ::testing::ValuesIn(kLineIndexCases),
                         [](const ::testing::TestParamInfo<LineIndexCase>& i) {
                           return std::string(i.param.name);
                         });

TEST_F(GameTest, HoldIsKeptWhileTheChimeIsInvalid) {
  bootGame(kAnswerNo);
  changeScene(Scene::Script);
  setAwaitClick(0);
  setStageHold(true);
  goToLine(0);
  runFrames(3);
  EXPECT_TRUE(runFlags().StageHold);
  EXPECT_EQ(scriptView().cursor.lineIndex, 0) << "no line runs while the stage holds the script";
}

// Width and height from a PNG file's header; 0 x 0 when the file is not a PNG.
void pngSize(const std::string& bytes, int* width, int* height) {
  *width = *height = 0;
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return;
  auto be32 = [&](size_t at) {
    return (static_cast<unsigned char>(bytes[at]) << 24) |
           (static_cast<unsigned char>(bytes[at + 1]) << 16) |
           (static_cast<unsigned char>(bytes[at + 2]) << 8) |
           static_cast<unsigned char>(bytes[at + 3]);
  };
  *width = be32(16);
  *height = be32(20);
}

// The frame in which the toolbar asks for the save screen draws the stage on black without the
// game cursor and keeps that picture as "./save/kari.png"; the file is gone once the save
// screen has run.
TEST_F(GameTest, TheSaveRequestFramePicturesTheStageOnBlackWithoutTheCursor) {
  bootGame(kAnswerNo);
  ASSERT_TRUE(settingsRow().mouse_design);
  changeScene(Scene::Script);
  setScriptStopped(true);
  testSetMouse(640, 300);
  runFrames(3, [](int) { testClockAdvance(200); });  // the start-up latch is released
  ASSERT_FALSE(latchState().InputLock);
  const std::vector<TestDrawCommand>* list = &testLastDrawList();
  ASSERT_FALSE(list->empty());
  EXPECT_EQ(list->back().handle, cursorImage()) << "the game cursor is drawn last";
  ASSERT_EQ(fileExists("./save/kari.png"), 0);

  testSetMouse(1030, 575);  // the toolbar's Save button at 1280 x 720
  testSetMouseButtons(kMouseLeft);
  runFrames(1);
  ASSERT_EQ(currentScene(), Scene::Save);
  list = &testLastDrawList();
  int firstBox = -1, firstImage = -1;
  for (size_t i = 0; i < list->size(); ++i) {
    const TestDrawCommand& c = (*list)[i];
    EXPECT_NE(c.handle, cursorImage()) << "no game cursor in the saved picture";
    if (c.kind == "box" && firstBox < 0) firstBox = static_cast<int>(i);
    if ((c.kind == "stretch" || c.kind == "image") && firstImage < 0) {
      firstImage = static_cast<int>(i);
    }
  }
  ASSERT_GE(firstBox, 0);
  EXPECT_TRUE(firstImage < 0 || firstBox < firstImage) << "the black fill comes first";
  const TestDrawCommand& box = (*list)[firstBox];
  EXPECT_EQ(box.x1, 0);
  EXPECT_EQ(box.y1, 0);
  EXPECT_EQ(box.x2, 1280);
  EXPECT_EQ(box.y2, 720);
  int w = 0, h = 0;
  pngSize(readFile("./save/kari.png"), &w, &h);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 720);

  testSetMouseButtons(0);
  runFrames(1);
  EXPECT_EQ(currentScene(), Scene::Script);
  EXPECT_EQ(fileExists("./save/kari.png"), 0) << "the picture is deleted after the save screen";
}

TEST_F(GameTest, SceneTenGoesBackToTheTitle) {
  bootGame(kAnswerNo);
  changeScene(Scene::BackToTitle);
  testSetFrameHook([](int frame) {
    if (frame >= 1) testRequestClose();
  });
  runOneFrame();
  EXPECT_EQ(currentScene(), Scene::Title);
  testSetFrameHook({});
}

}  // namespace

namespace {

struct PendingSceneCase {
  const char* name;
  Scene scene;
  Scene prevScene;
  Scene expected;  // SceneId after one frame
};

// A screen that closes at once (its window closed in its first frame) goes back where it came
// from, so a player who opens it from the toolbar keeps the running story.
const PendingSceneCase kPendingSceneCases[] = {
    {"ConfigFromTheScript", Scene::Config, Scene::Script, Scene::Script},
    {"ConfigFromTheTitle", Scene::Config, Scene::Title, Scene::Title},
    {"Gallery", Scene::Gallery, Scene::Title, Scene::Title},
    {"MusicRoom", Scene::MusicRoom, Scene::Title, Scene::Title},
};

class PendingScene : public GameTest, public ::testing::WithParamInterface<PendingSceneCase> {};

TEST_P(PendingScene, GoesBackWhereItCameFrom) {
  const PendingSceneCase& c = GetParam();
  bootGame(kAnswerNo);
  setScriptStopped(true);
  changeScene(c.scene);
  setPreviousScene(c.prevScene);
  testSetFrameHook([](int frame) {
    if (frame >= 1) testRequestClose();
  });
  EXPECT_TRUE(runOneFrame());
  testSetFrameHook({});
  EXPECT_EQ(currentScene(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PendingScene, ::testing::ValuesIn(kPendingSceneCases),
                         [](const ::testing::TestParamInfo<PendingSceneCase>& i) {
                           return std::string(i.param.name);
                         });

}  // namespace

// Drawing a frame changes nothing the game keeps: at moments of a scene where every layer moves
// (a character fading in over a quaking background, the attack's cover sliding, the past
// filter, a CG fading in, the overlay booting, then the message typing), the frame drawn once
// more leaves every record as the frame's steps left it, and draws the same commands again.
class FrameDraw : public ScriptScene {
 protected:
  template <typename Record>
  static std::string bytesOf(const Record& r) {
    static_assert(std::is_trivially_copyable_v<Record>, "compared byte for byte");
    return std::string(reinterpret_cast<const char*>(&r), sizeof r);
  }
  // Every record a draw could touch, byte for byte, and the scene.
  static std::string records() {
    return bytesOf(stageView()) + bytesOf(messageView()) + bytesOf(backlogView()) +
           bytesOf(soundView()) + bytesOf(choiceView()) + bytesOf(usaView()) + bytesOf(runFlags()) +
           bytesOf(latchState()) + bytesOf(display()) + bytesOf(inputView()) +
           bytesOf(menusView()) + bytesOf(currentScene()) + bytesOf(scriptView().cursor) +
           bytesOf(scriptView().CurrentMovie) + noticeText();
  }
  // The commands of the frame drawn once more on its own (the platform forced to render it).
  static std::vector<std::string> drawnAgain() {
    gfxClearScreen();
    drawFrame();
    testForceFullRedraw();
    gfxPresent();
    std::vector<std::string> commands;
    for (const TestDrawCommand& c : testLastDrawList()) {
      commands.push_back(c.kind + " " + std::to_string(c.handle) + " " + std::to_string(c.x1) +
                         "," + std::to_string(c.y1) + "," + std::to_string(c.x2) + "," +
                         std::to_string(c.y2));
    }
    return commands;
  }
};

TEST_F(FrameDraw, DrawingAFrameAgainChangesNothing) {
  startScript(
      "@@back,./back/room.jpg\n@@chara,560,80,3,3,./07/akane_normal.png\n@@quake,l\n"
      "@@attack,./back/attack_slash.jpg,2,10\n@@filter,past\n@@cg,com_a,1\n@@armerOn\n"
      "@@message,まだ打っている途中の一行目。$二行目も続くよ。$emp\n");
  struct Moment {
    const char* name;
    std::function<bool()> reached;
  };
  const Moment moments[] = {
      {"every layer moves",
       [] {
         const StageState& s = stageView();
         return s.AttackDrawn && s.EffectsDrawn && s.CgDrawn && usaView().UsaDrawn &&
                s.SlotDrawn[3] && s.DrawnViews[3].mode == kViewFadeIn;
       }},
      {"the overlay's cut-in", [] { return usaView().UsaDrawn && usaView().UsaCenterW == 1920; }},
      {"the message types",
       [] { return line0() != "" && messageView().TypewriterRan && !messageView().TextComplete; }},
  };
  for (const Moment& m : moments) {
    SCOPED_TRACE(m.name);
    ASSERT_TRUE(runUntil(m.reached, 900));
    const std::string before = records();
    const std::vector<std::string> first = drawnAgain();
    EXPECT_EQ(records(), before) << "a draw changed the game";
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(drawnAgain(), first) << "the same frame drew other commands";
    EXPECT_EQ(records(), before);
  }
}
