// The choice buttons and the choice panel on the headless platform: image variants, the rows
// drawn and clicked, the input latch, and the images released on every init.
#include "stage/choice.h"

#include <gtest/gtest.h>

#include "core/input.h"
#include "stage/choice_state.h"
#include "stage/stage_internal.h"
#include "tests/support/game_test.h"
#include "tests/support/menu_scene.h"

using namespace menutest;

namespace {

// Boots the game and loads the panel's images once before each test. A test raises the panel with
// choiceShowPanel, runs frame() to feed one input sample and draw, then calls choiceHandleClick
// itself, so drawing and choosing can be checked apart.
class ChoicePanel : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    bootGame(kAnswerNo);
    choiceInit();
  }
  // One pump with the given input, then the panel drawn and presented.
  void frame(int x, int y, int buttons) {
    testSetMouse(x, y);
    testSetMouseButtons(buttons);
    // The input is set before this pump, so the draw below already sees the new pointer and
    // buttons.
    sysProcessMessages();
    gfxClearScreen();
    choiceDraw();
    gfxPresent();
  }
  // Rows count from 1 and are 100 layout units high: row 1 spans y 200 to 300, so its middle is
  // 250, and row 3's is 450.
  static int rowY(int r) { return py(150 + 100 * r); }  // middle of row r
};

const char* const kTexts[3] = {"右へ行く", "左へ行く", "とどまる"};

TEST_F(ChoicePanel, InactivePanelDrawsNothingAndTakesNoClick) {
  // With the latch free, the 0 below can only come from the panel being down.
  releaseInputLock();
  frame(px(900), rowY(1), kMouseLeft);
  EXPECT_EQ(choiceHandleClick(), 0);
  for (int v = 0; v < 2; ++v) {
    EXPECT_EQ(drawnAnywhere(choiceState().ChoiceImages[v].off), 0);
  }
  for (const TestDrawCommand& c : testLastDrawList()) EXPECT_NE(c.kind, "text");
}

TEST_F(ChoicePanel, RowsShowTheirTextsAndTheHoveredRowsAreOpaque) {
  // Each row is opaque while the pointer lies within its own bounds, inclusive.
  struct Case {
    const char* label;
    int x, y;        // layout point of the pointer
    bool opaque[3];  // rows 1..3
  };
  // Neighbouring rows share their edge when drawn: at y 300 both rows 1 and 2 are opaque, though
  // choiceRowAt gives a click there to row 1 alone. The right bound is 1610, so 1611 is already
  // outside.
  const Case cases[] = {
      {"middle of row 2", 900, 350, {false, true, false}},
      {"edge shared by rows 1 and 2", 900, 300, {true, true, false}},
      {"edge shared by rows 2 and 3", 900, 400, {false, true, true}},
      {"left bound of row 3", 310, 450, {false, false, true}},
      {"right of the rows", 1611, 350, {false, false, false}},
      {"above the rows", 900, 199, {false, false, false}},
  };
  ChoiceState& c = choiceState();
  choiceShowPanel(kTexts, 3, 0);
  for (const Case& k : cases) {
    frame(px(k.x), py(k.y), 0);
    int rows = 0, texts = 0;
    for (const TestDrawCommand& d : testLastDrawList()) {
      if (d.handle == c.ChoiceImages[0].off && d.kind != "text") {
        ++rows;
        // The top edge tells which row a draw belongs to; r counts from 0 here, so layout y 200 is
        // r = 0.
        const int r = (d.y1 == py(200)) ? 0 : (d.y1 == py(300)) ? 1 : 2;
        EXPECT_EQ(d.param, k.opaque[r] ? 255 : 128) << k.label << ": row " << r + 1;
        EXPECT_EQ(d.x1, px(310));
        EXPECT_EQ(d.x2, px(1610));
      }
      if (d.kind == "text") {
        for (int r = 0; r < 3; ++r) {
          if (d.text == kTexts[r]) {
            ++texts;
            // A text starts 30 units below its row's top: for r = 0 that is 100 + 100 + 30 = 230.
            EXPECT_EQ(d.y1, py(100 + 100 * (r + 1) + 30))
                << "text " << r << " not on row " << r + 1;
          }
        }
      }
    }
    // Without these counts the loop would pass when nothing was drawn at all.
    EXPECT_EQ(rows, 3) << k.label;
    EXPECT_EQ(texts, 3) << k.label;
  }
}

TEST_F(ChoicePanel, ViewOneDrawsTheSecondVariant) {
  ChoiceState& c = choiceState();
  ASSERT_GT(c.ChoiceImages[1].off, 0);
  choiceShowPanel(kTexts, 2, 1);
  frame(px(100), py(100), 0);
  // Two rows were raised, so the image is drawn twice.
  EXPECT_EQ(drawnAnywhere(c.ChoiceImages[1].off), 2);
  EXPECT_EQ(drawnAnywhere(c.ChoiceImages[0].off), 0);
}

TEST_F(ChoicePanel, AClickOnARowChoosesItAndLowersThePanel) {
  ChoiceState& c = choiceState();
  releaseInputLock();
  choiceShowPanel(kTexts, 3, 0);
  frame(px(900), rowY(3), kMouseLeft);
  EXPECT_EQ(choiceHandleClick(), 3);
  EXPECT_FALSE(c.ChoicePanelActive);
  EXPECT_STREQ(c.ChoiceTexts[2], "");
  EXPECT_TRUE(latchState().InputLock) << "the choosing click must not also advance the script";
  // The button is still down on the same spot; the lowered panel must not report row 3 a second
  // time.
  frame(px(900), rowY(3), kMouseLeft);
  EXPECT_EQ(choiceHandleClick(), 0);
}

TEST_F(ChoicePanel, AClickOutsideTheRowsOrOnAnEmptyRowLeavesThePanelUp) {
  ChoiceState& c = choiceState();
  releaseInputLock();
  choiceShowPanel(kTexts, 2, 0);
  frame(px(900), rowY(3), kMouseLeft);  // a third row was not raised
  EXPECT_EQ(choiceHandleClick(), 0);
  // Layout x 200 lies left of the rows, which begin at 310.
  frame(px(200), rowY(1), kMouseLeft);
  EXPECT_EQ(choiceHandleClick(), 0);
  EXPECT_TRUE(c.ChoicePanelActive);
  EXPECT_STREQ(c.ChoiceTexts[0], kTexts[0]);
}

TEST_F(ChoicePanel, APressStillHeldFromTheLastClickChoosesNothing) {
  holdInputLock();
  choiceShowPanel(kTexts, 3, 0);
  frame(px(900), rowY(1), kMouseLeft);
  EXPECT_EQ(choiceHandleClick(), 0);
  EXPECT_TRUE(choiceState().ChoicePanelActive);
}

TEST_F(ChoicePanel, InitReleasesTheImagesItLoadedBeforeLoadingThemAgain) {
  // Counted after SetUp has already run choiceInit, so a set of images left behind by either call
  // below would raise the number.
  const int handles = testLiveHandleCount();
  choiceInit();
  choiceInit();
  EXPECT_EQ(testLiveHandleCount(), handles);
  for (int v = 0; v < 2; ++v) {
    EXPECT_GT(choiceState().ChoiceImages[v].off, 0);
    EXPECT_GT(choiceState().ChoiceImages[v].on, 0);
    EXPECT_GT(choiceState().ChoiceImages[v].over, 0);
  }
}

TEST_F(ChoicePanel, LongTextsAreCutOnACharacterBoundary) {
  std::string longText;
  for (int i = 0; i < 60; ++i) longText += "\x82\xa0";  // Shift-JIS "あ" x 60 = 120 bytes
  const char* texts[1] = {longText.c_str()};
  choiceShowPanel(texts, 1, 0);
  const char* shown = choiceState().ChoiceTexts[0];
  // Each character takes two bytes, so 98 bytes are 49 whole characters; an odd length would end
  // in half of one.
  EXPECT_EQ(std::string(shown).size(), 98u);
}

}  // namespace
