// Hit areas of the title menu, the route selection and the choice panel, at the three screen
// sizes the game runs in.
#include <gtest/gtest.h>

#include "menus/route_select.h"
#include "menus/title.h"
#include "stage/choice.h"

namespace {

// Factors from layout units (1920 x 1080) to window pixels. The hit tests below scale each layout
// point by them, then pass the same factors to the function under test, so one table of points
// serves all three sizes.
struct Scale {
  const char* name;
  double sx, sy;
};
// The .0 in the divisors forces floating-point division; as integers, 1280 / 1920 would be 0 and
// every point would collapse onto the origin. The first entry must stay exactly 1.0, because the
// edge filters compare sx with it.
const Scale kScales[] = {
    {"1920x1080", 1.0, 1.0},
    {"1280x720", 1280 / 1920.0, 720 / 1080.0},
    {"960x540", 960 / 1920.0, 540 / 1080.0},
};

// The cast drops the fraction instead of rounding: at 960x540, layout y 557 becomes 278.5 and then
// 278.
int scaled(int layout, double s) { return static_cast<int>(layout * s); }

TEST(TitleHitAreas, RowsAndGapsOfBothColumns) {
  // edge: a point one layout unit outside a bound; at smaller scales it may share a pixel with
  // the bound, so it is checked at 1920 x 1080 only.
  struct Case {
    int column, x, y, row;
    bool edge;
  };
  // Both bounds of a row belong to it: in the main column, row 0 runs from y 497 to 557 and the
  // next row starts 115 lower, at 612. The other column has three rows, so y 842, where main row 3
  // begins, gives -1 there.
  const Case cases[] = {
      {kTitleMainColumn, 1178, 497, 0, false},   {kTitleMainColumn, 1818, 557, 0, false},
      {kTitleMainColumn, 1498, 612, 1, false},   {kTitleMainColumn, 1498, 787, 2, false},
      {kTitleMainColumn, 1498, 842, 3, false},   {kTitleMainColumn, 1498, 1017, 4, false},
      {kTitleMainColumn, 1498, 585, -1, false},  {kTitleMainColumn, 1498, 700, -1, false},
      {kTitleMainColumn, 1498, 1040, -1, false}, {kTitleMainColumn, 858, 527, -1, false},
      {kTitleMainColumn, 1498, 558, -1, true},   {kTitleMainColumn, 1498, 611, -1, true},
      {kTitleMainColumn, 1498, 496, -1, true},   {kTitleMainColumn, 1498, 1018, -1, true},
      {kTitleMainColumn, 1177, 527, -1, true},   {kTitleMainColumn, 1819, 527, -1, true},
      {kTitleSubColumn, 438, 497, 0, false},     {kTitleSubColumn, 1078, 672, 1, false},
      {kTitleSubColumn, 858, 757, 2, false},     {kTitleSubColumn, 858, 872, -1, false},
      {kTitleSubColumn, 858, 700, -1, false},    {kTitleSubColumn, 1498, 527, -1, false},
      {kTitleSubColumn, 437, 527, -1, true},     {kTitleSubColumn, 858, 842, -1, false},
  };
  for (const Scale& s : kScales) {
    for (const Case& c : cases) {
      // At 960x540, y 496 and y 497 both become 248, so the miss expected at 496 would contradict
      // the hit at 497.
      if (c.edge && s.sx != 1.0) continue;
      EXPECT_EQ(titleRowAt(c.column, scaled(c.x, s.sx), scaled(c.y, s.sy), s.sx, s.sy), c.row)
          << s.name << " column " << c.column << " at " << c.x << "," << c.y;
    }
  }
}

TEST(TitleHitAreas, EveryGapPixelBetweenRowsHitsNothing) {
  for (const Scale& s : kScales) {
    // Five rows leave four gaps. This walks real window pixels, not scaled layout points: for i =
    // 0 at 960x540 the row ends at 278 and the next starts at 306, so 279 to 305 must all miss.
    for (int i = 0; i < 4; ++i) {
      const int lastOfRow = scaled(557 + 115 * i, s.sy);
      const int firstOfNext = scaled(612 + 115 * i, s.sy);
      for (int y = lastOfRow + 1; y < firstOfNext; ++y) {
        EXPECT_EQ(titleRowAt(kTitleMainColumn, scaled(1498, s.sx), y, s.sx, s.sy), -1)
            << s.name << " y " << y;
      }
    }
  }
}

TEST(TitleCursorSteps, WrapAndFirstStepFromNoRow) {
  struct Case {
    int cursor, rows;
    bool down;
    int next;
  };
  // Cursor 5 stands for no row, whatever the row count. The expected values fit plain modular
  // stepping from 5: down gives 6 % 5 = 1 or 6 % 3 = 0, up gives 4 % 5 = 4 or 4 % 3 = 1.
  const Case cases[] = {
      {5, 5, true, 1}, {5, 5, false, 4}, {5, 3, true, 0}, {5, 3, false, 1}, {0, 5, true, 1},
      {4, 5, true, 0}, {0, 5, false, 4}, {2, 3, true, 0}, {0, 3, false, 2}, {1, 3, false, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(titleStepCursor(c.cursor, c.rows, c.down), c.next)
        << "cursor " << c.cursor << " rows " << c.rows << (c.down ? " down" : " up");
  }
}

TEST(RouteHitAreas, ButtonsGapsAndTheReturnBand) {
  struct Case {
    int x, y, button;
    bool edge;  // one layout unit outside a bound: checked at 1920 x 1080 only
  };
  // Here 9 means no button. Button 5 is hit only on the right side, from y 590 to 690; the same
  // height at x 480 gives 9.
  const Case cases[] = {
      {155, 330, 0, false},  {805, 430, 0, false},  {960, 330, 1, false},  {1610, 430, 1, false},
      {480, 460, 2, false},  {480, 560, 2, false},  {1300, 500, 3, false}, {1300, 590, 5, false},
      {1300, 690, 5, false}, {1300, 640, 5, false}, {1300, 575, 9, false}, {480, 640, 9, false},
      {480, 445, 9, false},  {1300, 300, 9, false}, {880, 380, 9, false},  {480, 150, 9, false},
      {1300, 720, 9, false}, {1300, 561, 9, true},  {1300, 589, 9, true},  {1300, 691, 9, true},
      {154, 380, 9, true},   {1611, 380, 9, true},  {806, 380, 9, true},   {959, 380, 9, true},
  };
  for (const Scale& s : kScales) {
    for (const Case& c : cases) {
      if (c.edge && s.sx != 1.0) continue;
      EXPECT_EQ(routeButtonAt(scaled(c.x, s.sx), scaled(c.y, s.sy), s.sx, s.sy), c.button)
          << s.name << " at " << c.x << "," << c.y;
    }
  }
}

TEST(RouteTable, ScriptsOfTheFourAnswers) {
  EXPECT_STREQ(routeScriptPath(0), "./script/usa.rvk5");
  EXPECT_STREQ(routeScriptPath(1), "./script/wav.rvk5");
  EXPECT_STREQ(routeScriptPath(2), "./script/maf.rvk5");
  EXPECT_STREQ(routeScriptPath(3), "./script/bst.rvk5");
  // Button 5 can be hit but has no script, so a caller must handle nullptr for it as well as for 9
  // and -1.
  EXPECT_EQ(routeScriptPath(5), nullptr);
  EXPECT_EQ(routeScriptPath(9), nullptr);
  EXPECT_EQ(routeScriptPath(-1), nullptr);
}

TEST(ChoicePanelHitAreas, DrawnRowsAreTheClickedRows) {
  struct Case {
    int x, y, row;
    bool edge;  // one layout unit beside a bound: checked at 1920 x 1080 only
  };
  // Rows count from 1 and 0 means no row, unlike the title's -1. The rows touch without a gap: y
  // 300 is still row 1 and 301 is already row 2.
  const Case cases[] = {
      {310, 200, 1, false}, {1610, 250, 1, false}, {900, 300, 1, false},  {900, 350, 2, false},
      {900, 400, 2, false}, {900, 450, 3, false},  {900, 500, 3, false},  {900, 150, 0, false},
      {900, 550, 0, false}, {200, 250, 0, false},  {1700, 250, 0, false}, {900, 301, 2, true},
      {900, 401, 3, true},  {900, 501, 0, true},   {900, 199, 0, true},   {309, 250, 0, true},
      {1611, 250, 0, true},
  };
  for (const Scale& s : kScales) {
    for (const Case& c : cases) {
      if (c.edge && s.sx != 1.0) continue;
      EXPECT_EQ(choiceRowAt(scaled(c.x, s.sx), scaled(c.y, s.sy), s.sx, s.sy), c.row)
          << s.name << " at " << c.x << "," << c.y;
    }
  }
}

TEST(ChoiceVariants, ViewOneUsesTheSecondImages) {
  EXPECT_EQ(choiceVariantForView(0), 0);
  EXPECT_EQ(choiceVariantForView(1), 1);
  // Views above 1 go back to variant 0, so the view number can't serve directly as the variant.
  EXPECT_EQ(choiceVariantForView(2), 0);
  EXPECT_EQ(choiceVariantForView(3), 0);
}

}  // namespace
