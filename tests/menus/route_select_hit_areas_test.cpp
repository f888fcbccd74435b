// Hit areas and the route table of the route selection at the three screen sizes.
#include <gtest/gtest.h>

#include "menus/route_select.h"
#include "tests/support/screen_scales.h"

namespace {

// Each layout point is scaled to pixels before routeButtonAt sees it, so one table serves all the
// screen sizes. Rows expecting 5 lie in the return band; rows expecting 9 lie in gaps or outside
// the buttons.
TEST(RouteHitAreas, ButtonsGapsAndTheReturnBand) {
  struct Case {
    int x, y, button;
    bool edge;  // one layout unit outside a bound: checked at 1920 x 1080 only
  };
  const Case cases[] = {
      {155, 330, 0, false},  {805, 430, 0, false},  {960, 330, 1, false},  {1610, 430, 1, false},
      {480, 460, 2, false},  {480, 560, 2, false},  {1300, 500, 3, false}, {1300, 590, 5, false},
      {1300, 690, 5, false}, {1300, 640, 5, false}, {1300, 575, 9, false}, {480, 640, 9, false},
      {480, 445, 9, false},  {1300, 300, 9, false}, {880, 380, 9, false},  {480, 150, 9, false},
      {1300, 720, 9, false}, {1300, 561, 9, true},  {1300, 589, 9, true},  {1300, 691, 9, true},
      {154, 380, 9, true},   {1611, 380, 9, true},  {806, 380, 9, true},   {959, 380, 9, true},
  };
  for (const ScreenScale& s : kScreenScales) {
    for (const Case& c : cases) {
      // At a smaller scale a point one unit outside a bound can land on the bound's own pixel,
      // where 9 would be the wrong answer.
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
  // The return button, 5, loads no script, so it has a null path just like the no-hit value 9 and
  // a negative index.
  EXPECT_EQ(routeScriptPath(5), nullptr);
  EXPECT_EQ(routeScriptPath(9), nullptr);
  EXPECT_EQ(routeScriptPath(-1), nullptr);
}

}  // namespace
