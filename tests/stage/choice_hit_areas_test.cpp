// Hit areas and image variants of the choice panel at the three screen sizes.
#include <gtest/gtest.h>

#include "stage/choice.h"
#include "tests/support/screen_scales.h"

namespace {

TEST(ChoicePanelHitAreas, DrawnRowsAreTheClickedRows) {
  struct Case {
    int x, y, row;
    bool edge;  // one layout unit beside a bound: checked at 1920 x 1080 only
  };
  const Case cases[] = {
      {310, 200, 1, false}, {1610, 250, 1, false}, {900, 300, 1, false},  {900, 350, 2, false},
      {900, 400, 2, false}, {900, 450, 3, false},  {900, 500, 3, false},  {900, 150, 0, false},
      {900, 550, 0, false}, {200, 250, 0, false},  {1700, 250, 0, false}, {900, 301, 2, true},
      {900, 401, 3, true},  {900, 501, 0, true},   {900, 199, 0, true},   {309, 250, 0, true},
      {1611, 250, 0, true},
  };
  for (const ScreenScale& s : kScreenScales) {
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
  EXPECT_EQ(choiceVariantForView(2), 0);
  EXPECT_EQ(choiceVariantForView(3), 0);
}

}  // namespace
