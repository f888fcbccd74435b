// A game pad on the running frame loop, through SDL's virtual pads: it plays from the title to a
// choice and picks the second answer with the d-pad and A, B leaves a slot page, Y opens the
// backlog and Start the configuration, the focus shows on every screen of buttons, and a pad
// unplugged and plugged again plays on.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/lifecycle.h"
#include "core/scene.h"
#include "extras/extras_state.h"
#include "menus/config_state.h"
#include "menus/menus_state.h"
#include "saves/save_state.h"
#include "script/script_state.h"
#include "stage/backlog_state.h"
#include "stage/choice_state.h"
#include "stage/focus.h"
#include "stage/message_state.h"
#include "tests/saves/save_scene.h"

namespace {

// The route the first answer starts (its script replaced by the test's): a message, a choice of
// two, a message after each.
const char* const kRouteScript =
    "@@message,first$emp$emp\n"
    "@@select,Alpha@@la,Beta@@lb\n"
    "@@label la\n@@message,at a$emp$emp\n@@goto,end\n"
    "@@label lb\n@@message,at b$emp$emp\n"
    "@@label end\n@@message,end$emp$emp\n";

class PadScene : public SaveScene {
 protected:
  // Plugs a virtual pad in; the next frame opens it.
  void plug() {
    pad_ = testPadAttach();
    ASSERT_GT(pad_, 0);
    runFrames(1);
    ASSERT_EQ(inPadCount(), 1);
  }
  // A control of the pad held for two frames, then let go for two.
  void addTap(std::vector<Step>& steps, int control) {
    const int pad = pad_;
    steps.push_back({[=] { testPadSetButton(pad, control, true); }, [] { return true; }});
    steps.push_back(nextFrame());
    steps.push_back({[=] { testPadSetButton(pad, control, false); }, [] { return true; }});
    steps.push_back(nextFrame());
  }
  // A press of A once the latch is free (and, in the script scene, an advance would be taken).
  void addPressA(std::vector<Step>& steps) {
    steps.push_back(waitFor(
        [] { return !latchState().InputLock && sysNowMs() - latchState().InputLockTime > 230; }));
    addTap(steps, kTestPadA);
  }
  // Checks run at the start of a frame: the last presented frame is the one before.
  static Step check(std::function<void()> f) {
    return {std::move(f), [] { return true; }};
  }
  // True when the last presented frame drew the focus's frame around the focused button.
  static bool frameDrawnAroundFocus() {
    if (!focusShown()) return false;
    int mx = 0, my = 0;
    inMousePos(&mx, &my);
    for (const TestDrawCommand& c : testLastDrawList()) {
      if (c.kind == "box" && c.x1 < mx && c.x2 > mx && c.y1 < my && c.y2 > my) return true;
    }
    return false;
  }
  static Step expectFocus(int index) {
    return check([index] {
      EXPECT_EQ(focusIndex(), index);
      EXPECT_TRUE(frameDrawnAroundFocus());
    });
  }
  // Moves of the d-pad, each followed by the button the focus must show on.
  struct Move {
    int control;
    int focused;
  };
  void addMoves(std::vector<Step>& steps, std::initializer_list<Move> moves) {
    for (const Move& m : moves) {
      addTap(steps, m.control);
      steps.push_back(expectFocus(m.focused));
    }
  }
  static bool inScene(Scene scene) { return currentScene() == scene; }
  static Step waitForScene(
      Scene scene, std::function<bool()> ready = [] { return true; }) {
    return waitFor([=] { return inScene(scene) && ready(); });
  }
  static Step waitForMessage(const std::string& text) {
    return waitFor([=] { return line0() == text; });
  }

  int pad_ = -1;
};

TEST_F(PadScene, PlaysFromTheTitleToAChoiceAndPicksTheSecondAnswer) {
  bootGame(kAnswerNo);
  addScript("usa", kRouteScript);
  testReleaseAllInput();
  testSetWindowActive(true);
  pad_ = testPadAttach();  // opened by the title's first frame
  ASSERT_GT(pad_, 0);
  changeScene(Scene::Title);
  std::vector<Step> steps;
  steps.push_back(waitForScene(Scene::Title, [] { return menusView().TitleBack > 0; }));
  steps.push_back(nextFrame());
  // The title opens with the pointer on START: down to LOAD, back up to START, A.
  addMoves(steps, {{kTestPadDown, 1}, {kTestPadUp, 0}});
  addPressA(steps);
  steps.push_back(waitForScene(Scene::RouteSelect, [] { return menusView().RouteBack > 0; }));
  steps.push_back(nextFrame());
  // The route question, the pointer still where START was (on the fourth answer): up to it, up
  // to the second, left to the first.
  addMoves(steps, {{kTestPadUp, 3}, {kTestPadUp, 1}, {kTestPadLeft, 0}});
  addPressA(steps);
  steps.push_back(waitForScene(Scene::Script));
  ASSERT_TRUE(runSteps(steps, 2000)) << static_cast<int>(currentScene());
  EXPECT_STREQ(scriptView().cursor.path, "./script/usa.rvk5");
  steps.clear();
  // A goes on from the message (shown whole by then); the choice shows.
  steps.push_back(waitForMessage("first"));
  addPressA(steps);
  steps.push_back(waitFor([] { return choiceView().ChoicePanelActive; }));
  steps.push_back(nextFrame());
  // The pointer rests on the second row: up finds it, up again the first, down the second.
  addMoves(steps, {{kTestPadUp, 1}, {kTestPadUp, 0}, {kTestPadDown, 1}});
  addPressA(steps);
  steps.push_back(waitForMessage("at b"));
  EXPECT_TRUE(runSteps(steps, 2000)) << line0();
}

TEST_F(PadScene, BLeavesASlotPage) {
  startScript("@@message,one$emp$emp\n@@message,two$emp$emp\n");
  plug();
  std::vector<Step> steps;
  steps.push_back(waitForMessage("one"));
  steps.push_back({[] { openScene(Scene::Load, Scene::Script); }, [] { return true; }});
  steps.push_back(waitForScene(Scene::Load, [] { return saveView().Background > 0; }));
  steps.push_back(nextFrame());
  addTap(steps, kTestPadDown);  // the focus on the page
  steps.push_back(check([] { EXPECT_TRUE(frameDrawnAroundFocus()); }));
  steps.push_back(unlatched());
  addTap(steps, kTestPadB);
  steps.push_back(waitForScene(Scene::Script));
  EXPECT_TRUE(runSteps(steps, 600));
  EXPECT_EQ(line0(), "one");
}

// Y opens the backlog and Start the configuration, from the script scene; B comes back.
TEST_F(PadScene, YOpensTheBacklogAndStartTheConfiguration) {
  startScript("@@message,one$emp$emp\n@@message,two$emp$emp\n");
  plug();
  std::vector<Step> steps;
  steps.push_back(waitFor([] { return line0() == "one" && messageView().TextComplete; }));
  addTap(steps, kTestPadY);
  steps.push_back(waitForScene(Scene::Backlog));
  steps.push_back(nextFrame());
  addTap(steps, kTestPadB);
  steps.push_back(waitForScene(Scene::Script));
  steps.push_back(unlatched());
  addTap(steps, kTestPadStart);
  steps.push_back(waitForScene(Scene::Config, [] { return configView().BackGeneral > 0; }));
  steps.push_back(nextFrame());
  steps.push_back(unlatched());
  addTap(steps, kTestPadB);
  steps.push_back(waitForScene(Scene::Script));
  EXPECT_TRUE(runSteps(steps, 600)) << static_cast<int>(currentScene());
  EXPECT_EQ(line0(), "one");
}

// On every screen of buttons a move of the stick shows the focus on one of them.
TEST_F(PadScene, TheFocusShowsOnEveryScreenOfButtons) {
  const struct {
    const char* name;
    Scene scene;
    Scene opener;
    std::function<bool()> ready;
  } cases[] = {
      {"Title", Scene::Title, Scene::Title, [] { return menusView().TitleBack > 0; }},
      {"RouteQuestion", Scene::RouteSelect, Scene::Title, [] { return menusView().RouteBack > 0; }},
      {"SavePage", Scene::Save, Scene::Script, [] { return saveView().Background > 0; }},
      {"LoadPage", Scene::Load, Scene::Script, [] { return saveView().Background > 0; }},
      {"Configuration", Scene::Config, Scene::Script, [] { return configView().BackGeneral > 0; }},
      {"Gallery", Scene::Gallery, Scene::Script, [] { return extrasView().gallery.CgBack > 0; }},
      {"MusicRoom", Scene::MusicRoom, Scene::Script,
       [] { return extrasView().music.MusicBack > 0; }},
  };
  startScript("@@message,one$emp$emp\n");
  plug();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int pad = pad_;
    bool shown = false;
    std::vector<Step> steps;
    steps.push_back(waitForScene(Scene::Script));
    steps.push_back({[&] { openScene(c.scene, c.opener); }, [] { return true; }});
    steps.push_back(waitForScene(c.scene, c.ready));
    steps.push_back(nextFrame());
    steps.push_back({[=] { testPadSetStick(pad, 30000, 0); }, [] { return true; }});
    steps.push_back(nextFrame());
    steps.push_back({[=] { testPadSetStick(pad, 0, 0); }, [] { return true; }});
    steps.push_back(nextFrame());
    steps.push_back(check([&] { shown = frameDrawnAroundFocus(); }));
    // Back to the story for the next screen.
    steps.push_back({[] { changeScene(Scene::Script); }, [] { return true; }});
    EXPECT_TRUE(runSteps(steps, 600)) << static_cast<int>(currentScene());
    EXPECT_TRUE(shown);
  }
}

TEST_F(PadScene, APadUnpluggedAndPluggedAgainPlaysOn) {
  startScript("@@message,one$emp$emp\n@@message,two$emp$emp\n@@message,three$emp$emp\n");
  plug();
  std::vector<Step> steps;
  steps.push_back(waitForMessage("one"));
  addPressA(steps);  // the message is whole by then: the next one
  steps.push_back(waitForMessage("two"));
  steps.push_back({[this] { testPadDetach(pad_); }, [] { return true; }});
  steps.push_back(nextFrame());
  steps.push_back(check([] { EXPECT_EQ(inPadCount(), 0); }));
  steps.push_back({[this] { pad_ = testPadAttach(); }, [] { return true; }});
  steps.push_back(nextFrame());
  steps.push_back(check([] { EXPECT_EQ(inPadCount(), 1); }));
  ASSERT_TRUE(runSteps(steps, 600)) << line0();
  std::vector<Step> more;
  addPressA(more);
  more.push_back(waitForMessage("three"));
  EXPECT_TRUE(runSteps(more, 600)) << line0();
}

}  // namespace
