// The message window on the running frame loop: what it draws (window, toolbar, name, text),
// the typewriter's frames, centred text, read colour, skip at unread lines and the toolbar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/frame_loop.h"
#include "app/lifecycle.h"
#include "core/display.h"
#include "core/input.h"
#include "core/run_flags.h"
#include "core/scene.h"
#include "db/settings.h"
#include "script/loader.h"
#include "script/script_state.h"
#include "stage/effects.h"
#include "stage/message_state.h"
#include "stage/message_window.h"
#include "stage/stage_internal.h"
#include "tests/support/script_scene.h"

namespace {

// Checks here read two things: the message state and the list of draw commands of the last
// presented frame. A missing command means the item was not drawn, so tests run at least one frame
// between changing state and looking at the list.
class MessageWindow : public ScriptScene {
 protected:
  // Texts drawn in the last presented frame, top to bottom as drawn.
  static std::vector<std::string> drawnTexts() {
    std::vector<std::string> texts;
    for (const TestDrawCommand& c : testLastDrawList()) {
      if (c.kind == "text") texts.push_back(c.text);
    }
    return texts;
  }
  static const TestDrawCommand* drawnImage(ImageHandle h) {
    for (const TestDrawCommand& c : testLastDrawList()) {
      if (c.kind == "stretch" && c.handle == h) return &c;
    }
    return nullptr;
  }
  // Matches the whole string, so finding "a" proves that exactly the revealed part was drawn. A
  // longer text beginning with "a" would not count.
  static const TestDrawCommand* drawnText(const std::string& text) {
    for (const TestDrawCommand& c : testLastDrawList()) {
      if (c.kind == "text" && c.text == text) return &c;
    }
    return nullptr;
  }
};

// Reveal counts bytes, not characters. After the first step it is 1, and two more frames take it
// to 2 for "b" and then to 4, as the next character has two bytes. In the script text "$"
// separates the three lines and "emp" stands for an empty one.
TEST_F(MessageWindow, DrawsTheWindowToolbarNameAndTheTextRevealedSoFar) {
  startScript("@@name,茜\n@@message,ab漢字$emp$emp\n");
  runFrames(2);  // the name, then the message and its first reveal step
  EXPECT_EQ(messageState().RevealChar, 1);
  EXPECT_NE(drawnText("a"), nullptr);
  EXPECT_NE(drawnText("茜"), nullptr);
  runFrames(2);
  EXPECT_EQ(messageState().RevealChar, 4) << "the double-byte character came whole";
  EXPECT_NE(drawnText("ab漢"), nullptr);

  const TestDrawCommand* window = drawnImage(messageState().WindowImages[0]);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->blend, kBlendAlpha);
  EXPECT_EQ(window->param, messageWindowAlpha());
  EXPECT_EQ(window->y1, static_cast<int>(770 * display().ScaleY));
  // The arrays are indexed from 0 while the button constants start at 1, so button id and index
  // differ by one throughout these tests.
  for (int b = 0; b < kToolbarButtons; ++b) {
    EXPECT_NE(drawnImage(messageState().ToolbarCurrent[b]), nullptr) << "button " << b + 1;
  }
  // The click mark is checked both here, with the text half revealed, and after completion, so
  // drawing it too early fails as well as leaving it out.
  EXPECT_EQ(drawnImage(messageState().ClickWaitImage), nullptr);
  untilComplete();
  runFrames(1);
  EXPECT_NE(drawnImage(messageState().ClickWaitImage), nullptr);
  const TestDrawCommand* text = drawnText("ab漢字");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->x1, static_cast<int>(206 * display().ScaleX));
  EXPECT_EQ(text->y1, static_cast<int>(870 * display().ScaleY));
}

TEST_F(MessageWindow, EveryPictureOfTheWindowToolbarAndBacklogLoads) {
  startScript("@@message,text$emp$emp\n");
  const MessageState& m = messageState();
  for (int v = 0; v < kWindowVariants; ++v) EXPECT_GT(m.WindowImages[v], 0) << "window " << v;
  EXPECT_GT(m.ClickWaitImage, 0);
  for (int b = 0; b < kToolbarButtons; ++b) {
    for (int look = 0; look < kToolbarLooks; ++look) {
      EXPECT_GT(m.ToolbarImages[0][b][look], 0) << "button " << b + 1 << " look " << look;
      // Save, Load, Auto and Skip have a second set for view 1.
      if (b + 1 <= kToolbarSkip) {
        EXPECT_GT(m.ToolbarImages[1][b][look], 0) << "button " << b + 1 << " second look " << look;
      }
    }
  }
  const BacklogState& b = backlogState();
  for (ImageHandle h : {b.LogBackImage, b.SliderOff, b.SliderOn, b.BottomOff, b.BottomOn,
                        b.UpperOff, b.UpperOn, b.CloseOff, b.CloseOn}) {
    EXPECT_GT(h, 0);
  }
}

// What one frame draws, and with which font, for the window's views and text modes.
TEST_F(MessageWindow, ViewsAndTextModesChooseWhatIsDrawnAndTheFont) {
  struct Case {
    const char* label;
    int view;
    bool overlay, mainMonitor, centre, black, outline;
    int window;      // window variant drawn, -1 none
    bool toolbar;    // the toolbar is drawn
    bool name;       // the speaker name is drawn
    bool edgedText;  // the text uses FontEdged (else FontPlain)
    bool edgedName;  // the name uses FontEdged
  };
  // The table fixes which setting wins. Black text stays plain even in view 1 with outlining on,
  // while the name is still edged. Centring removes window, toolbar and name whatever the view,
  // and edges the text unless it is black. In view 3 the main monitor brings back the toolbar and
  // the name but no window.
  const Case cases[] = {
      {"view 0", 0, false, false, false, false, false, 0, true, true, false, false},
      {"view 1 edges its text", 1, false, false, false, false, false, 1, true, true, true, false},
      {"view 2", 2, false, false, false, false, false, 2, true, true, false, false},
      {"outlined text and name", 0, false, false, false, false, true, 0, true, true, true, true},
      {"black text stays plain", 1, false, false, false, true, true, 1, true, true, false, true},
      {"centred: text alone, edged", 0, false, false, true, false, false, -1, false, false, true,
       false},
      {"centred black on white", 0, false, false, true, true, false, -1, false, false, false,
       false},
      {"view 3 booting: no window, toolbar or name", 3, true, false, false, false, false, -1, false,
       false, false, false},
      {"view 3 with the main monitor up", 3, true, true, false, false, false, -1, true, true, false,
       false},
  };
  // The script runs once and the cases change only state, so the completed text is there to be
  // drawn in each case. Each case sets all six inputs again, so nothing carries over from the one
  // before.
  startScript("@@name,茜\n@@message,text$emp$emp\n");
  untilComplete();
  settle();
  for (const Case& c : cases) {
    messageSetView(c.view);
    stageSetOverlay(c.overlay, c.mainMonitor);  // as the overlay hands it down
    messageState().CenterText = c.centre;
    messageState().BlackText = c.black;
    messageState().OutlineText = c.outline;
    runFrames(1);
    for (int v = 0; v < kWindowVariants; ++v) {
      // Comparing inside the loop also proves that no second variant is drawn. With window at -1
      // no v matches, so all variants must be absent.
      EXPECT_EQ(drawnImage(messageState().WindowImages[v]) != nullptr, v == c.window)
          << c.label << ": window " << v;
    }
    EXPECT_EQ(drawnImage(messageState().ToolbarCurrent[kToolbarSave - 1]) != nullptr, c.toolbar)
        << c.label;
    const TestDrawCommand* name = drawnText("茜");
    EXPECT_EQ(name != nullptr, c.name) << c.label;
    if (name != nullptr && c.name) {
      EXPECT_EQ(name->handle, c.edgedName ? messageFontEdged() : messageFontPlain()) << c.label;
    }
    const TestDrawCommand* text = drawnText("text");
    ASSERT_NE(text, nullptr) << c.label;
    EXPECT_EQ(text->handle, c.edgedText ? messageFontEdged() : messageFontPlain()) << c.label;
  }
}

// An empty first line hides the window, but the message still has to count as complete and accept
// a click. Otherwise the script would wait here for good.
TEST_F(MessageWindow, AMessageWithAnEmptyFirstLineStillCompletesAndAdvances) {
  startScript("@@message,emp$second line$emp\n@@message,next$emp$emp\n");
  untilComplete();
  EXPECT_EQ(drawnImage(messageState().WindowCurrent), nullptr) << "not drawn";
  settle();
  clickFrame();
  runFrames(1);
  EXPECT_EQ(line0(), "next");
}

// The click mark stays away even though the text is complete, unlike in an ordinary message. The
// script gives nothing but "center", and both CenterText and BlackText are set from it.
TEST_F(MessageWindow, CentredTextOnWhiteIsBlackInTheMiddleWithoutWindow) {
  startScript("@@message,centred$emp$emp,center\n");
  untilComplete();
  runFrames(1);
  EXPECT_TRUE(messageState().CenterText);
  EXPECT_TRUE(messageState().BlackText);
  EXPECT_EQ(drawnImage(messageState().WindowCurrent), nullptr);
  EXPECT_EQ(drawnImage(messageState().ToolbarCurrent[0]), nullptr);
  EXPECT_EQ(drawnImage(messageState().ClickWaitImage), nullptr);
  const TestDrawCommand* text = drawnText("centred");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->y1, static_cast<int>(360 * display().ScaleY));
}

// A line counts as read when the read progress has reached the cursor's line index, which is 1
// after the only message. Progress 100 and 1 therefore give the read colour and 0 does not. With
// the skip setting off, even progress 100 keeps the normal colour.
TEST_F(MessageWindow, ReadLinesUseTheReadColourWhenTheSkipSettingIsOn) {
  struct Case {
    bool skip;
    int readProgress;
    bool read;
  };
  const Case cases[] = {{true, 100, true}, {true, 1, true}, {true, 0, false}, {false, 100, false}};
  startScript("@@message,text$emp$emp\n");
  runFrames(2);
  // The expected results in the table depend on this index, so the test stops here if it differs.
  ASSERT_EQ(scriptView().cursor.lineIndex, 1);
  for (const Case& c : cases) {
    settingsSetSkip(c.skip);
    setReadProgress(c.readProgress);
    runFrames(1);
    EXPECT_EQ(messageState().TextColour,
              c.read ? messageState().ColourRead : messageState().ColourText)
        << "skip " << c.skip << " progress " << c.readProgress;
  }
}

// The cursor already stands past the message on screen: with line0 shown it is 1. Skip runs while
// the index is within the progress of 4 and ends at 5, when line4 is the last one passed. The
// script then shows line5, moves the cursor to 6 and waits for a click.
TEST_F(MessageWindow, ToolbarSkipStopsAtTheFirstUnreadLine) {
  std::string script;
  for (int i = 0; i < 8; ++i) script += "@@message,line" + std::to_string(i) + "$emp$emp\n";
  startScript(script);
  settingsSetSkip(true);
  setReadProgress(4);
  settle();
  // Click Skip on the toolbar.
  testSetMouse(static_cast<int>(1780 * display().ScaleX), static_cast<int>(864 * display().ScaleY));
  clickFrame();
  EXPECT_TRUE(runFlags().SkipMode);
  // The pointer leaves the button, so the frames that follow are not spent hovering over Skip.
  testSetMouse(640, 400);
  // The limit of 60 frames turns a skip that never ends into a failed assertion.
  ASSERT_TRUE(runUntil([&] { return !runFlags().SkipMode; }, 60));
  EXPECT_EQ(scriptView().cursor.lineIndex, 5) << "skip ends once the line passes the read progress";
  runFrames(5);
  EXPECT_EQ(line0(), "line5") << "the next line waits for the player";
  EXPECT_EQ(scriptView().cursor.lineIndex, 6);
  EXPECT_EQ(runFlags().AwaitClick, 1);
}

// The message on screen has cursor index 1, which is beyond progress 0, so there is nothing read
// to skip. The click must still be consumed, or the same press could also advance the message.
TEST_F(MessageWindow, ToolbarSkipOnAnUnreadLineStaysOff) {
  startScript("@@message,text$emp$emp\n");
  settingsSetSkip(true);
  setReadProgress(0);
  settle();
  testSetMouse(static_cast<int>(1780 * display().ScaleX), static_cast<int>(864 * display().ScaleY));
  clickFrame();
  EXPECT_FALSE(runFlags().SkipMode);
  EXPECT_TRUE(latchState().InputLock) << "the click still takes the latch";
}

class ToolbarScene : public MessageWindow {
 protected:
  // Clicks the button at layout (lx, ly) and checks the scene the click chose.
  void clickSetsScene(int lx, int ly, Scene scene) {
    startScript("@@message,text$emp$emp\n");
    settle();
    testSetMouse(static_cast<int>(lx * display().ScaleX), static_cast<int>(ly * display().ScaleY));
    testSetMouseButtons(kMouseLeft);
    // One frame is run with the button down and the scene is read straight after it, before the
    // new screen has had further frames to act. The previous scene must be Script.
    ASSERT_TRUE(runOneFrame());
    EXPECT_EQ(currentScene(), scene);
    EXPECT_EQ(previousScene(), Scene::Script);
    // Released at the end so that the press does not last beyond this check.
    testSetMouseButtons(0);
  }
};

// The points used in these tests form a grid in layout units: Save, Load and Auto at x 1550, Skip
// and Config at x 1780, with rows at y 864, 920 and 976. Return sits in the last row at x 1830.
TEST_F(ToolbarScene, SaveOpensTheSaveScreen) { clickSetsScene(1550, 864, Scene::Save); }
TEST_F(ToolbarScene, LoadOpensTheLoadScreen) { clickSetsScene(1550, 920, Scene::Load); }
TEST_F(ToolbarScene, ConfigOpensTheConfigurationScreen) {
  clickSetsScene(1780, 920, Scene::Config);
}

// Does not use the shared helper because it has something else to prove: the message is gone from
// the state, so the first line reads as empty.
TEST_F(ToolbarScene, ReturnGoesBackToTheTitle) {
  startScript("@@message,text$emp$emp\n");
  settle();
  testSetMouse(static_cast<int>(1830 * display().ScaleX), static_cast<int>(976 * display().ScaleY));
  testSetMouseButtons(kMouseLeft);
  ASSERT_TRUE(runOneFrame());
  EXPECT_EQ(currentScene(), Scene::Title);
  EXPECT_EQ(line0(), "");
  testSetMouseButtons(0);
}

// Hovering also affects a button's look, so the pointer is moved away before the look is checked
// again. The On image must then come from AutoMode alone. After the second click the same move
// shows the Off image, which proves that the look follows the flag both ways.
TEST_F(MessageWindow, ToolbarAutoTogglesAndKeepsItsOnImage) {
  startScript("@@message,text$emp$emp\n");
  settle();
  int mx = static_cast<int>(1550 * display().ScaleX), my = static_cast<int>(976 * display().ScaleY);
  testSetMouse(mx, my);
  clickFrame();
  EXPECT_TRUE(runFlags().AutoMode);
  const ImageHandle autoOn = messageState().ToolbarImages[0][kToolbarAuto - 1][kLookOn];
  EXPECT_EQ(messageState().ToolbarCurrent[kToolbarAuto - 1], autoOn);
  testSetMouse(640, 400);
  runFrames(2);
  EXPECT_EQ(messageState().ToolbarCurrent[kToolbarAuto - 1], autoOn) << "stays On while auto is on";
  settle();
  testSetMouse(mx, my);
  clickFrame();
  EXPECT_FALSE(runFlags().AutoMode);
  testSetMouse(640, 400);
  runFrames(1);
  EXPECT_EQ(messageState().ToolbarCurrent[kToolbarAuto - 1],
            messageState().ToolbarImages[0][kToolbarAuto - 1][kLookOff]);
}

TEST_F(MessageWindow, SpeedOneShowsTheWholeMessageInItsFirstFrame) {
  startScript("@@message,whole at once$second$emp\n");
  // Set before the first frame runs, because the speed decides where the reveal starts at the
  // moment the message text is put into the state.
  settingsSetSpeed(1);
  runFrames(2);
  EXPECT_TRUE(messageState().TextComplete);
  EXPECT_NE(drawnText("whole at once"), nullptr);
  EXPECT_NE(drawnText("second"), nullptr);
  EXPECT_NE(drawnImage(messageState().ClickWaitImage), nullptr);
}

}  // namespace
