// Hit areas and cursor steps of the title menu at the three screen sizes the game runs in.
#include <gtest/gtest.h>

#include "menus/title.h"
#include "tests/support/screen_scales.h"

namespace {

// The column is part of the question, so one point can answer differently: (1498, 527) is in row 0
// of the main column but hits nothing in the sub-menu's. Rows start 115 units apart, and row 2
// spans 727 to 787. The point (858, 842) is where a fourth sub-menu row would begin, and it must
// give -1 because that column has three.
TEST(TitleHitAreas, RowsAndGapsOfBothColumns) {
  // edge: a point one layout unit outside a bound; at smaller scales it may share a pixel with
  // the bound, so it is checked at 1920 x 1080 only.
  struct Case {
    int column, x, y, row;
    bool edge;
  };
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
  for (const ScreenScale& s : kScreenScales) {
    for (const Case& c : cases) {
      if (c.edge && s.sx != 1.0) continue;
      EXPECT_EQ(titleRowAt(c.column, scaled(c.x, s.sx), scaled(c.y, s.sy), s.sx, s.sy), c.row)
          << s.name << " column " << c.column << " at " << c.x << "," << c.y;
    }
  }
}

// Both bounds are scaled first and the pixels strictly between them are walked, so no rounding of
// single points can hide a gap pixel. At full size the first gap is 558 to 611.
TEST(TitleHitAreas, EveryGapPixelBetweenRowsHitsNothing) {
  for (const ScreenScale& s : kScreenScales) {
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
  // Cursor 5 stands for no row. The results follow wrapping arithmetic: down from 5 gives 6 mod 5
  // = 1 or 6 mod 3 = 0, up gives 4 mod 5 = 4 or 4 mod 3 = 1. Up from row 0 goes to the last row, 4
  // or 2.
  const Case cases[] = {
      {5, 5, true, 1}, {5, 5, false, 4}, {5, 3, true, 0}, {5, 3, false, 1}, {0, 5, true, 1},
      {4, 5, true, 0}, {0, 5, false, 4}, {2, 3, true, 0}, {0, 3, false, 2}, {1, 3, false, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(titleStepCursor(c.cursor, c.rows, c.down), c.next)
        << "cursor " << c.cursor << " rows " << c.rows << (c.down ? " down" : " up");
  }
}

}  // namespace
