// Fonts: widths, spacing, drawn Japanese text, edged text, the fallback face and the face list.
#include <cstring>
#include <set>
#include <string>

#include "tests/platform/gfx_test_support.h"

namespace {

// Pixels of the frame inside a rectangle that are not black.
int litPixels(const GfxTest& t, int x1, int y1, int x2, int y2,
              const std::function<uint32_t(int, int)>& at) {
  (void)t;
  int n = 0;
  // Both ranges are half open: x2 and y2 are not read, so the width of 640 can be passed as x2.
  // The mask drops the alpha byte, which makes opaque black count as unlit.
  for (int y = y1; y < y2; ++y)
    for (int x = x1; x < x2; ++x)
      if ((at(x, y) & 0xFFFFFF) != 0) ++n;
  return n;
}

class FontTest : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    start(640, 200);
  }
  // Counts in the frame that was read back last, so presentAndRead has to come between the draws
  // and this call.
  int lit(int x1, int y1, int x2, int y2) {
    return litPixels(*this, x1, y1, x2, y2, [this](int x, int y) { return at(x, y); });
  }
};

TEST_F(FontTest, WidthGrowsWithTextAndSpacing) {
  FontHandle f = fontCreate(nullptr, 28, -1, kFontAntialias);
  ASSERT_GT(f, 0);
  int one = fontTextWidth(f, "漣");
  int three = fontTextWidth(f, "漣漣漣");
  EXPECT_GT(one, 20);
  EXPECT_LE(one, 32);
  EXPECT_NEAR(three, 3 * one, 2);
  EXPECT_EQ(fontTextWidth(f, ""), 0);
  EXPECT_EQ(fontSetSpacing(4, f), 0);
  // Spacing is added once for a character, the last one included: 3 x 4 = 12 more pixels. Gaps
  // between the characters alone would give 8, which the margin of 2 rules out.
  EXPECT_NEAR(fontTextWidth(f, "漣漣漣"), three + 12, 2);
  EXPECT_EQ(fontSetSpacing(1, -5), -1);
}

TEST_F(FontTest, JapaneseTextIsDrawnInItsColour) {
  FontHandle f = fontCreate(nullptr, 28, -1, kFontAntialias);
  gfxClearScreen();
  EXPECT_EQ(
      fontDrawTextScaled(10, 10, 1.0, 1.0, "貴方にとって自殺は、", colorOf(255, 0, 0), f, 0, 0), 0);
  EXPECT_EQ(fontDrawText(10, 100, "選択肢", colorOf(0, 255, 0), 0), 0);
  presentAndRead();
  EXPECT_GT(lit(10, 10, 330, 50), 400);
  // Ten characters of about 28 pixels starting at x = 10 end near x = 290, so the strip from 400
  // on has to stay black.
  EXPECT_EQ(lit(400, 10, 640, 50), 0);
  EXPECT_GT(lit(10, 100, 200, 150), 200) << "the default font";
  // Antialiasing mixes the rims of the strokes with the background, so the test looks for at least
  // one pixel that has the pure colour, alpha included.
  bool red = false, green = false;
  for (uint32_t p : frame_) {
    if (p == argb(255, 255, 0, 0)) red = true;
    if (p == argb(255, 0, 255, 0)) green = true;
  }
  EXPECT_TRUE(red);
  EXPECT_TRUE(green);
  const std::vector<TestDrawCommand>& list = testLastDrawList();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].kind, "text");
  EXPECT_EQ(list[0].handle, f);
  EXPECT_EQ(list[0].text, "貴方にとって自殺は、");
  EXPECT_EQ(list[1].handle, -1);
}

TEST_F(FontTest, ScaledTextCoversAProportionalRectangle) {
  FontHandle f = fontCreate(nullptr, 28, -1, kFontAntialias);
  gfxClearScreen();
  fontDrawTextScaled(0, 0, 1.0, 1.0, "あいう", colorOf(255, 255, 255), f, 0, 0);
  fontDrawTextScaled(0, 80, 2.0, 2.0, "あいう", colorOf(255, 255, 255), f, 0, 0);
  gfxPresent();
  const std::vector<TestDrawCommand>& list = testLastDrawList();
  ASSERT_EQ(list.size(), 2u);
  // The widths come from the recorded rectangles and not from lit pixels, so blank margins of the
  // glyphs do not disturb them. One pixel of margin allows for rounding.
  int w1 = list[0].x2 - list[0].x1, w2 = list[1].x2 - list[1].x1;
  EXPECT_NEAR(w2, 2 * w1, 1);
}

TEST_F(FontTest, EdgedTextHasAnEdgeAroundTheFill) {
  FontHandle plain = fontCreate(nullptr, 28, -1, kFontAntialias);
  FontHandle edged = fontCreate(nullptr, 28, -1, kFontAntialiasEdge);
  ASSERT_GT(edged, 0);
  gfxClearScreen();
  // White text over blue keeps its blue at 255 in every mixture, so antialiasing cannot produce
  // the pure red that is counted below for the edge.
  gfxFillBox(0, 0, 640, 200, colorOf(0, 0, 255));
  fontDrawTextScaled(10, 10, 1.0, 1.0, "漣", colorOf(255, 255, 255), plain, 0, 0);
  fontDrawTextScaled(10, 100, 1.0, 1.0, "漣", colorOf(255, 255, 255), edged, colorOf(255, 0, 0), 0);
  presentAndRead();
  auto count = [&](int y1, int y2, uint32_t want) {
    int n = 0;
    for (int y = y1; y < y2; ++y)
      for (int x = 0; x < 100; ++x)
        if (at(x, y) == want) ++n;
    return n;
  };
  EXPECT_EQ(count(0, 60, argb(255, 255, 0, 0)), 0);
  EXPECT_GT(count(90, 160, argb(255, 255, 0, 0)), 30) << "red edge pixels";
  EXPECT_GT(count(90, 160, argb(255, 255, 255, 255)), 10) << "white fill pixels";
  const std::vector<TestDrawCommand>& list = testLastDrawList();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_GT(list[2].x2 - list[2].x1, list[1].x2 - list[1].x1) << "the edge widens the picture";
}

TEST_F(FontTest, UnknownOrNonJapaneseFaceFallsBackToAJapaneseFace) {
  FontHandle reference = fontCreate("Noto Sans CJK JP", 28, -1, kFontAntialias);
  ASSERT_GT(reference, 0);
  // The fallback is recognised by its width: a substitute has to measure this text exactly as the
  // named face does.
  int want = fontTextWidth(reference, "漢字かな");
  for (const char* face :
       {"No Such Face At All", "DejaVu Sans", "", static_cast<const char*>(nullptr)}) {
    FontHandle f = fontCreate(face, 28, -1, kFontAntialias);
    ASSERT_GT(f, 0) << (face ? face : "(null)");
    EXPECT_EQ(fontTextWidth(f, "漢字かな"), want) << (face ? face : "(null)");
    gfxClearScreen();
    fontDrawTextScaled(0, 0, 1.0, 1.0, "漢字", colorOf(255, 255, 255), f, 0, 0);
    presentAndRead();
    // An equal width does not prove that there are glyphs, so the ink is counted too.
    EXPECT_GT(lit(0, 0, 80, 40), 100) << "glyphs, not empty boxes";
  }
}

TEST(PlatformFonts, EnumerateJapaneseFacesOnly) {
  char names[40 * 64];
  // With a filler that is not NUL, a terminator or a changed byte found later must have been
  // written by fontEnumerate.
  std::memset(names, 'x', sizeof(names));
  int n = fontEnumerate(names, 40, 1);
  ASSERT_GT(n, 0);
  std::set<std::string> seen;
  for (int i = 0; i < n; ++i) {
    const char* e = names + i * 64;
    // Checked before the entry becomes a std::string, whose constructor reads on until it meets a
    // NUL.
    ASSERT_NE(std::memchr(e, 0, 64), nullptr) << "entry " << i << " is NUL-terminated";
    std::string name(e);
    EXPECT_FALSE(name.empty());
    EXPECT_TRUE(seen.insert(name).second) << "one entry per family: " << name;
  }
  EXPECT_TRUE(seen.count("Noto Sans CJK JP") || seen.count("Noto Sans CJK JP Regular"))
      << "the default Japanese face is listed";
  EXPECT_EQ(seen.count("DejaVu Sans"), 0u);
  EXPECT_EQ(names[n * 64], 'x') << "nothing written past the count";
  char few[2 * 64];
  EXPECT_LE(fontEnumerate(few, 2, 1), 2);
  EXPECT_GE(fontEnumerate(names, 40, 0), n) << "all faces include the Japanese ones";
}

// A family name longer than its 64-byte entry is listed cut on a character boundary, never with
// half a character, and the list stops at the count asked for.
TEST(PlatformFonts, ALongFamilyNameIsCutOnACharacterBoundary) {
  testResetPlatform();
  // An entry holds 63 bytes and a NUL. After 62 letters one byte is left, too few for the two-byte
  // character, so the cut falls at 62 and the spare byte does not get half of it.
  std::string longName = std::string(62, 'A') + u8"漢字";  // 62 + 2 + 2 Shift-JIS bytes
  testSetFontFamilies({longName, "Short", "Third"});
  char names[2 * 64];
  std::memset(names, 'x', sizeof(names));
  ASSERT_EQ(fontEnumerate(names, 2, 1), 2);
  EXPECT_EQ(std::string(names), std::string(62, 'A')) << "the cut split a double-byte character";
  EXPECT_STREQ(names + 64, "Short");
  testResetPlatform();
}

}  // namespace
