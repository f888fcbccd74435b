// Drawing on the offscreen driver, checked against the presented pixels: blend modes,
// brightness, transparency, stretched and rotated draws with flips, clipping, circles, the
// circle gauge, blur, sub-images and surfaces, and pictures read at load and decoded at their first
// draw.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "tests/platform/gfx_test_support.h"

namespace {

// A grey background, then a 40 x 40 picture of (200, 50, 20) with a blend mode.
struct BlendCase {
  const char* name;
  int mode, param;
  int r, g, b;  // expected over the grey (100, 100, 100)
};

class BlendModes : public GfxTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(BlendModes, MixPictureWithBackground) {
  const BlendCase& c = GetParam();
  ImageHandle img = solid(40, 40, argb(255, 200, 50, 20));
  ASSERT_GT(img, 0);
  gfxClearScreen();
  // Set here because the background must be plain grey; the mode under test follows just before
  // the picture. A blend setting holds for later draws until it is changed.
  gfxSetBlend(kBlendNone, 0);
  gfxFillBox(0, 0, 320, 180, colorOf(100, 100, 100));
  gfxSetBlend(c.mode, c.param);
  EXPECT_EQ(gfxDrawImage(100, 50, img, 1), 0);
  presentAndRead();
  EXPECT_RGB_NEAR(at(120, 70), c.r, c.g, c.b, 3);
  EXPECT_RGB_NEAR(at(10, 10), 100, 100, 100, 1);
}

// Alpha weighs both sides: at 128, red is 200 x 128/255 + 100 x 127/255, about 150. Add puts the
// weighted picture on top of the grey: 100 + 200 x 128/255 is about 200, and AddFull stops at 255.
// Sub takes it away from the grey: 100 - 50 x 128/255 is about 75 in green, and red stops at 0
// instead of wrapping.
INSTANTIATE_TEST_SUITE_P(Platform, BlendModes,
                         ::testing::Values(BlendCase{"None", kBlendNone, 0, 200, 50, 20},
                                           BlendCase{"AlphaOpaque", kBlendAlpha, 255, 200, 50, 20},
                                           BlendCase{"AlphaHalf", kBlendAlpha, 128, 150, 75, 60},
                                           BlendCase{"AlphaZero", kBlendAlpha, 0, 100, 100, 100},
                                           BlendCase{"AddFull", kBlendAdd, 255, 255, 150, 120},
                                           BlendCase{"AddHalf", kBlendAdd, 128, 200, 125, 110},
                                           BlendCase{"SubFull", kBlendSub, 255, 0, 50, 80},
                                           BlendCase{"SubHalf", kBlendSub, 128, 0, 75, 90}),
                         [](const ::testing::TestParamInfo<BlendCase>& i) {
                           return std::string(i.param.name);
                         });

TEST_F(GfxTest, BoxesFollowTheBlendMode) {
  gfxClearScreen();
  gfxFillBox(0, 0, 320, 180, colorOf(100, 100, 100));
  gfxSetBlend(kBlendAlpha, 128);
  gfxFillBox(0, 0, 100, 100, colorOf(200, 0, 0));
  gfxSetBlend(kBlendAdd, 255);
  gfxFillBox(200, 0, 300, 100, colorOf(50, 50, 50));
  // Without this the outline would still be added to the grey and show (100, 255, 100) in place of
  // pure green.
  gfxSetBlend(kBlendNone, 0);
  gfxDrawBox(10, 120, 60, 170, colorOf(0, 255, 0), 0);
  presentAndRead();
  EXPECT_RGB_NEAR(at(50, 50), 150, 50, 50, 3);
  EXPECT_RGB_NEAR(at(250, 50), 150, 150, 150, 2);
  EXPECT_RGB_NEAR(at(10, 140), 0, 255, 0, 1);      // outline
  EXPECT_RGB_NEAR(at(35, 145), 100, 100, 100, 1);  // inside the outline
}

TEST_F(GfxTest, BrightnessMultipliesPicturesAndBoxes) {
  ImageHandle img = solid(20, 20, argb(255, 255, 255, 255));
  gfxClearScreen();
  // One factor for a channel, where 255 leaves the colour as it is: the box gives 200 x 128/255,
  // about 100, then 200 and 0.
  gfxSetBrightness(128, 255, 0);
  gfxDrawImage(0, 0, img, 1);
  gfxFillBox(100, 0, 120, 20, colorOf(200, 200, 200));
  // Brightness is taken at the time of the draw call, so resetting it here changes the third draw
  // and leaves the first two dimmed.
  gfxSetBrightness(255, 255, 255);
  gfxDrawImage(200, 0, img, 1);
  presentAndRead();
  EXPECT_RGB_NEAR(at(10, 10), 128, 255, 0, 1);
  EXPECT_RGB_NEAR(at(110, 10), 100, 200, 0, 2);
  EXPECT_RGB_NEAR(at(210, 10), 255, 255, 255, 0);
}

TEST_F(GfxTest, TransparencyFlagUsesOrIgnoresThePicturesAlpha) {
  // Alpha 0 with a visible colour: the picture vanishes when its alpha is used and shows (10, 200,
  // 30) when the last argument of the draw is 0.
  ImageHandle img = solid(20, 20, argb(0, 10, 200, 30));
  gfxClearScreen();
  gfxFillBox(0, 0, 320, 180, colorOf(90, 90, 90));
  gfxDrawImage(0, 0, img, 1);
  gfxDrawImage(100, 0, img, 0);
  gfxSetBlend(kBlendAlpha, 255);
  gfxDrawImage(200, 0, img, 0);
  presentAndRead();
  EXPECT_RGB_NEAR(at(10, 10), 90, 90, 90, 1);
  EXPECT_RGB_NEAR(at(110, 10), 10, 200, 30, 1);
  EXPECT_RGB_NEAR(at(210, 10), 10, 200, 30, 1);
}

// 2 x 2 picture: red, green / blue, white.
class QuadrantTest : public GfxTest {
 protected:
  ImageHandle quad() {
    return picture(2, 2,
                   {argb(255, 255, 0, 0), argb(255, 0, 255, 0), argb(255, 0, 0, 255),
                    argb(255, 255, 255, 255)});
  }
};

struct StretchCase {
  const char* name;
  int x1, y1, x2, y2;
  uint32_t topLeft, bottomRight;  // colours seen at (25, 25) and (75, 75) of the 0..100 square
};

class Stretch : public QuadrantTest, public ::testing::WithParamInterface<StretchCase> {};

TEST_P(Stretch, FillsTheRectangleMirroredWhenReversed) {
  const StretchCase& c = GetParam();
  ImageHandle img = quad();
  gfxClearScreen();
  // Corners may come in either order. With x1 = 100 and x2 = 0 the left source column lands on the
  // right, so (25, 25) shows green from the upper right pixel of the picture.
  EXPECT_EQ(gfxDrawImageStretched(c.x1, c.y1, c.x2, c.y2, img, 1), 0);
  presentAndRead();
  EXPECT_EQ(at(25, 25) & 0xFFFFFF, c.topLeft & 0xFFFFFF);
  EXPECT_EQ(at(75, 75) & 0xFFFFFF, c.bottomRight & 0xFFFFFF);
  EXPECT_EQ(at(150, 50) & 0xFFFFFF, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Platform, Stretch,
    ::testing::Values(
        StretchCase{"Plain", 0, 0, 100, 100, argb(255, 255, 0, 0), argb(255, 255, 255, 255)},
        StretchCase{"MirroredX", 100, 0, 0, 100, argb(255, 0, 255, 0), argb(255, 0, 0, 255)},
        StretchCase{"MirroredY", 0, 100, 100, 0, argb(255, 0, 0, 255), argb(255, 0, 255, 0)}),
    [](const ::testing::TestParamInfo<StretchCase>& i) { return std::string(i.param.name); });

// A tall picture squeezed into two rows far below the origin: each row shows the source rows
// its centre maps to (the map's offset, -68000 source rows, lies far beyond 16.16 fixed point).
TEST_F(GfxTest, APictureSqueezedFarFromTheOriginShowsItsOwnRows) {
  std::vector<uint32_t> pixels(800, argb(255, 255, 0, 0));              // 1 x 800: red rows 0-399
  std::fill(pixels.begin() + 400, pixels.end(), argb(255, 0, 0, 255));  // blue rows 400-799
  ImageHandle img = picture(1, 800, pixels);
  gfxClearScreen();
  // 800 source rows on 2 screen rows make 400 for each. The centre of row 170 is 170.5, which maps
  // to 0.5 x 400 = 200, and 171.5 maps to 600. As one linear map this is 400 x y - 68000, while
  // signed 16.16 ends near 32768.
  EXPECT_EQ(gfxDrawImageStretched(0, 170, 100, 172, img, 1), 0);
  presentAndRead();
  EXPECT_EQ(at(50, 170) & 0xFFFFFF, 0xFF0000u) << "row 170 maps to source row 200";
  EXPECT_EQ(at(50, 171) & 0xFFFFFF, 0x0000FFu) << "row 171 maps to source row 600";
  EXPECT_EQ(at(50, 169) & 0xFFFFFF, 0u);
}

struct RotateCase {
  const char* name;
  // Radians, with positive angles turning clockwise on the screen.
  double angle;
  int flipX, flipY;
  // colour found 20 px right of the centre, and 20 px below it
  uint32_t right, below;
};

class Rotate : public QuadrantTest, public ::testing::WithParamInterface<RotateCase> {};

// The 2 x 2 picture scaled 40 times (80 x 80), its centre (1, 1) placed on (160, 90).
TEST_P(Rotate, TurnsAndMirrorsAboutTheCentrePoint) {
  const RotateCase& c = GetParam();
  ImageHandle img = quad();
  gfxClearScreen();
  // Scaled by 40 about its middle, the picture covers x from 120 to 199 and y from 50 to 129. The
  // two coloured points read lie 20 pixels from the centre on both axes, well inside a quadrant,
  // and (250, 90) is outside.
  EXPECT_EQ(gfxDrawImageRotated(160, 90, 1, 1, 40.0, c.angle, img, 1, c.flipX, c.flipY), 0);
  presentAndRead();
  // Without rotation: right of the centre, upper row: green; below the centre, left column: blue.
  EXPECT_EQ(at(180, 70) & 0xFFFFFF, c.right & 0xFFFFFF) << "upper right quadrant";
  EXPECT_EQ(at(140, 110) & 0xFFFFFF, c.below & 0xFFFFFF) << "lower left quadrant";
  EXPECT_EQ(at(250, 90) & 0xFFFFFF, 0u);
}

const uint32_t kRed = argb(255, 255, 0, 0), kGreen = argb(255, 0, 255, 0),
               kBlue = argb(255, 0, 0, 255), kWhite = argb(255, 255, 255, 255);

// Expected colours follow from moving the quadrants. A clockwise quarter turn brings red from
// upper left to upper right and white from lower right to lower left; a half turn swaps the
// diagonals, which is the same picture as both flips together.
INSTANTIATE_TEST_SUITE_P(
    Platform, Rotate,
    ::testing::Values(RotateCase{"Upright", 0.0, 0, 0, kGreen, kBlue},
                      // A quarter turn clockwise: the upper-left red goes to the upper right.
                      RotateCase{"QuarterTurn", M_PI / 2, 0, 0, kRed, kWhite},
                      RotateCase{"HalfTurn", M_PI, 0, 0, kBlue, kGreen},
                      RotateCase{"FlipX", 0.0, 1, 0, kRed, kWhite},
                      RotateCase{"FlipY", 0.0, 0, 1, kWhite, kRed},
                      RotateCase{"FlipBoth", 0.0, 1, 1, kBlue, kGreen}),
    [](const ::testing::TestParamInfo<RotateCase>& i) { return std::string(i.param.name); });

TEST_F(GfxTest, ClipRectangleLimitsDrawsUntilReset) {
  gfxClearScreen();
  // The arguments are corners, with the right and bottom ones left out: columns 50 to 99 and rows
  // 40 to 79 are painted, hence the pixels read on both sides of an edge.
  gfxSetClipRect(50, 40, 100, 80);
  gfxFillBox(0, 0, 320, 180, colorOf(255, 0, 0));
  gfxResetClipRect();
  gfxFillBox(200, 0, 220, 20, colorOf(0, 0, 255));
  presentAndRead();
  EXPECT_RGB_NEAR(at(50, 40), 255, 0, 0, 0);
  EXPECT_RGB_NEAR(at(99, 79), 255, 0, 0, 0);
  EXPECT_RGB_NEAR(at(49, 40), 0, 0, 0, 0);
  EXPECT_RGB_NEAR(at(100, 60), 0, 0, 0, 0);
  EXPECT_RGB_NEAR(at(75, 80), 0, 0, 0, 0);
  EXPECT_RGB_NEAR(at(210, 10), 0, 0, 255, 0);
}

TEST_F(GfxTest, CirclesFilledAndOutlined) {
  gfxClearScreen();
  gfxDrawCircle(60, 90, 40, colorOf(255, 255, 0), 1, 1);
  gfxDrawCircle(200, 90, 40, colorOf(0, 255, 255), 0, 4);
  presentAndRead();
  EXPECT_RGB_NEAR(at(60, 90), 255, 255, 0, 0);
  EXPECT_RGB_NEAR(at(60, 55), 255, 255, 0, 0);
  EXPECT_RGB_NEAR(at(60, 20), 0, 0, 0, 0);
  EXPECT_RGB_NEAR(at(200, 90), 0, 0, 0, 0);      // hollow
  EXPECT_RGB_NEAR(at(238, 90), 0, 255, 255, 0);  // on the ring
}

struct GaugeCase {
  const char* name;
  // Both are percentages of a full turn counted from twelve o'clock, and percent is the end of the
  // pie, not its length: start 25 and percent 75 paint the bottom half. A start beyond the end
  // paints nothing.
  double start, percent;
  bool upperRight, lowerRight, lowerLeft, upperLeft;  // quadrants expected painted
};

class Gauge : public GfxTest, public ::testing::WithParamInterface<GaugeCase> {};

// A 100 x 100 white picture centred on (160, 90), drawn as a pie.
TEST_P(Gauge, PaintsThePieClockwiseFromTwelve) {
  const GaugeCase& c = GetParam();
  ImageHandle img = solid(100, 100, kWhite);
  gfxClearScreen();
  EXPECT_EQ(gfxDrawCircleGauge(160, 90, c.percent, img, c.start), 0);
  presentAndRead();
  auto lit = [&](int x, int y) { return (at(x, y) & 0xFFFFFF) == 0xFFFFFF; };
  EXPECT_EQ(lit(190, 55), c.upperRight);
  EXPECT_EQ(lit(190, 125), c.lowerRight);
  EXPECT_EQ(lit(130, 125), c.lowerLeft);
  EXPECT_EQ(lit(130, 55), c.upperLeft);
  EXPECT_FALSE(lit(160, 20));  // outside the picture
  // Written as an implication, so it is tested where the upper right quadrant is painted. (208,
  // 42) lies 48 pixels right and 48 above the centre, about 68 away: the pie is cut from the whole
  // square and not from a circle of radius 50.
  EXPECT_TRUE(!c.upperRight || lit(208, 42)) << "the corner of the picture is part of the pie";
}

INSTANTIATE_TEST_SUITE_P(
    Platform, Gauge,
    ::testing::Values(GaugeCase{"Empty", 0, 0, false, false, false, false},
                      GaugeCase{"Quarter", 0, 25, true, false, false, false},
                      GaugeCase{"Half", 0, 50, true, true, false, false},
                      GaugeCase{"Full", 0, 100, true, true, true, true},
                      GaugeCase{"BottomHalf", 25, 75, false, true, true, false},
                      GaugeCase{"LastQuarter", 75, 100, false, false, false, true},
                      GaugeCase{"StartAfterEnd", 60, 40, false, false, false, false}),
    [](const ::testing::TestParamInfo<GaugeCase>& i) { return std::string(i.param.name); });

TEST_F(GfxTest, BlurSpreadsALineAndKeepsItsLight) {
  const int w = 40, h = 10;
  std::vector<uint32_t> px(w * h, argb(255, 0, 0, 0));
  // A white column one pixel wide on black: the row read below then holds a total red of 255
  // before the blur.
  for (int y = 0; y < h; ++y) px[y * w + 20] = kWhite;
  ImageHandle img = picture(w, h, px);
  ImageHandle out = gfxMakeScreen(w, h, 1);
  ASSERT_GT(out, 0);
  EXPECT_EQ(gfxFilter(img, out, 1, 8, 200), 0);
  gfxClearScreen();
  gfxDrawImage(0, 0, out, 0);
  presentAndRead();
  int centre = redOf(at(20, 5)), near = redOf(at(22, 5)), far = redOf(at(35, 5));
  EXPECT_LT(centre, 200);
  EXPECT_GT(near, 20);
  EXPECT_EQ(far, 0);
  int sum = 0;
  for (int x = 0; x < w; ++x) sum += redOf(at(x, 5));
  // Spreading must not gain or lose much light, so the row still adds up to about 255; the margin
  // leaves room for rounding in its pixels.
  EXPECT_NEAR(sum, 255, 12);
  // In place on the picture itself: its content changes too.
  EXPECT_EQ(gfxFilter(img, img, 1, 8, 200), 0);
  gfxClearScreen();
  gfxDrawImage(0, 0, img, 0);
  presentAndRead();
  // The first filter wrote to out and left img as it was, so the in-place run starts from the same
  // line and has to give the same value.
  EXPECT_NEAR(redOf(at(22, 5)), near, 2);
  EXPECT_EQ(gfxFilter(img, out, 2, 8, 200), -1) << "only type 1 exists";
}

TEST_F(GfxTest, SubImageShowsItsRectangle) {
  std::vector<uint32_t> px(20 * 20, kRed);
  for (int y = 10; y < 20; ++y)
    for (int x = 10; x < 20; ++x) px[y * 20 + x] = kBlue;
  ImageHandle img = picture(20, 20, px);
  ImageHandle sub = gfxSubImage(10, 10, 10, 10, img);
  ASSERT_GT(sub, 0);
  int w = 0, h = 0;
  EXPECT_EQ(gfxImageSize(sub, &w, &h), 0);
  EXPECT_EQ(w, 10);
  EXPECT_EQ(h, 10);
  // 15 + 10 passes the width of 20. A rectangle that sticks out is refused as a whole, not trimmed
  // to fit.
  EXPECT_EQ(gfxSubImage(15, 15, 10, 10, img), -1) << "outside the source";
  gfxClearScreen();
  // At ten times the size, (5, 5) and (95, 95) read the first and the last pixel of the part. Red
  // at either one would mean a wrong offset or neighbours of the part leaking in.
  gfxDrawImageStretched(0, 0, 100, 100, sub, 1);
  presentAndRead();
  EXPECT_RGB_NEAR(at(5, 5), 0, 0, 255, 0);
  EXPECT_RGB_NEAR(at(95, 95), 0, 0, 255, 0);
}

TEST_F(GfxTest, SurfacesAreDrawTargets) {
  ImageHandle surface = gfxMakeScreen(50, 50, 1);
  ASSERT_GT(surface, 0);
  // The target stays in force until it is set again, so the clear and the box go to the surface,
  // and the back buffer has to be chosen again before the screen is drawn.
  EXPECT_EQ(gfxSetDrawTarget(surface), 0);
  gfxClearScreen();
  gfxFillBox(0, 0, 25, 50, colorOf(0, 255, 0));
  EXPECT_EQ(gfxSetDrawTarget(kBackBuffer), 0);
  gfxClearScreen();
  gfxFillBox(0, 0, 320, 180, colorOf(50, 50, 50));
  gfxDrawImage(100, 100, surface, 1);
  presentAndRead();
  // The surface lies at (100, 100), so this is its pixel (10, 20), in the green half, and the next
  // is (40, 20), which was cleared and not painted.
  EXPECT_RGB_NEAR(at(110, 120), 0, 255, 0, 0);
  EXPECT_RGB_NEAR(at(140, 120), 50, 50, 50, 0);  // the surface's transparent half
  EXPECT_RGB_NEAR(at(10, 10), 50, 50, 50, 0);    // the surface draw did not reach the screen
  ImageHandle img = solid(4, 4, kRed);
  EXPECT_EQ(gfxSetDrawTarget(img), -1) << "a loaded picture is not a draw target";
}

TEST_F(GfxTest, FrameWithoutClearDrawsOverTheLastOne) {
  gfxClearScreen();
  gfxFillBox(0, 0, 10, 10, colorOf(255, 0, 0));
  presentAndRead();
  gfxFillBox(20, 0, 30, 10, colorOf(0, 0, 255));
  presentAndRead();
  EXPECT_RGB_NEAR(at(5, 5), 255, 0, 0, 0);
  EXPECT_RGB_NEAR(at(25, 5), 0, 0, 255, 0);
}

TEST_F(GfxTest, ScreenModeChangeKeepsImages) {
  ImageHandle img = solid(10, 10, kGreen);
  ImageHandle surface = gfxMakeScreen(10, 10, 1);
  ASSERT_EQ(gfxSetScreenMode(640, 360, 32, 60), 0);
  int w = 0, h = 0;
  bool full = true;
  testScreenMode(&w, &h, &full);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 360);
  EXPECT_FALSE(full);
  gfxClearScreen();
  EXPECT_EQ(gfxDrawImage(600, 300, img, 1), 0);
  EXPECT_EQ(gfxDrawImage(0, 0, surface, 1), 0);
  presentAndRead();
  EXPECT_EQ(width_, 640);
  EXPECT_RGB_NEAR(at(605, 305), 0, 255, 0, 0);
}

// Pictures are read at load and decoded at their first draw: what each kind of file gives.
struct PictureFileCase {
  const char* name;
  std::function<std::string(const std::string& good)> bytes;  // from a good 8 x 4 PNG
  // Whether the load gives a handle. Intact picture data is not needed for that: DamagedData loads
  // with its size of 8 x 4 and then draws nothing.
  bool loads;
  int width, height;
  bool drawsRed;  // the picture's red shows where it is drawn
};

class PictureFiles : public GfxTest, public ::testing::WithParamInterface<PictureFileCase> {};

TEST_P(PictureFiles, LoadWhatTheHeaderPromisesAndDrawWhatDecodes) {
  const PictureFileCase& c = GetParam();
  std::string good = path("good.png");
  ASSERT_TRUE(writePng(good, 8, 4, std::vector<uint32_t>(32, kRed)));
  std::string file = path("case.png");
  ASSERT_TRUE(writeFile(file, c.bytes(readFile(good))));
  ImageHandle img = gfxLoadImage(file.c_str(), 0);
  if (!c.loads) {
    EXPECT_EQ(img, -1);
    return;
  }
  ASSERT_GT(img, 0);
  int w = 0, h = 0;
  EXPECT_EQ(gfxImageSize(img, &w, &h), 0);
  EXPECT_EQ(w, c.width);
  EXPECT_EQ(h, c.height);
  gfxClearScreen();
  // Dark blue under the picture tells the two outcomes apart: red when it decodes, the box when it
  // does not. The draw call returns 0 in both, so the return value does not reveal a failed
  // decode.
  gfxFillBox(0, 0, 320, 180, colorOf(0, 0, 90));
  EXPECT_EQ(gfxDrawImageStretched(0, 0, 80, 40, img, 1), 0);
  presentAndRead();
  // A picture that does not decode is transparent.
  if (c.drawsRed) {
    EXPECT_RGB_NEAR(at(40, 20), 255, 0, 0, 0);
  } else {
    EXPECT_RGB_NEAR(at(40, 20), 0, 0, 90, 0);
  }
}

// CutHeader keeps 20 bytes: signature, chunk length, chunk type and the width. The height is
// missing, so no full size can be read and the load fails.
INSTANTIATE_TEST_SUITE_P(
    Platform, PictureFiles,
    ::testing::Values(
        PictureFileCase{"WholePng", [](const std::string& g) { return g; }, true, 8, 4, true},
        PictureFileCase{"DamagedData",
                        [](const std::string& g) {
                          std::string b = g;
                          // A PNG starts with 8 bytes of signature and a 25-byte IHDR chunk; 8
                          // more for the length and type of the next chunk make 41. The closing
                          // IEND chunk takes the last 12. Overwriting what lies between leaves the
                          // size readable and the data broken.
                          for (size_t i = 41; i < b.size() - 12; ++i)
                            b[i] = static_cast<char>(0x5A);
                          return b;
                        },
                        true, 8, 4, false},
        PictureFileCase{"CutHeader", [](const std::string& g) { return g.substr(0, 20); }, false, 0,
                        0, false},
        PictureFileCase{"NotAPicture", [](const std::string&) { return std::string("hello"); },
                        false, 0, 0, false},
        PictureFileCase{"Empty", [](const std::string&) { return std::string(); }, false, 0, 0,
                        false}),
    [](const ::testing::TestParamInfo<PictureFileCase>& i) { return std::string(i.param.name); });

// A JPEG of the demo (its size from the frame header) and a rule image, which becomes grey.
TEST_F(GfxTest, JpegAndRulePicturesDecodeAtTheirFirstDraw) {
  std::string jpeg = std::string(LANTERNFALL_GAME_DIR) + "/back/room.jpg";
  ImageHandle room = gfxLoadImage(jpeg.c_str(), 0);
  ASSERT_GT(room, 0);
  int w = 0, h = 0;
  gfxImageSize(room, &w, &h);
  EXPECT_EQ(w, 1920);
  EXPECT_EQ(h, 1080);
  std::string png = path("rule.png");
  ASSERT_TRUE(writePng(png, 4, 4, std::vector<uint32_t>(16, argb(255, 255, 0, 0))));
  ImageHandle rule = gfxLoadBlendImage(png.c_str());
  ASSERT_GT(rule, 0);
  gfxClearScreen();
  gfxDrawImageStretched(0, 0, 320, 180, room, 0);
  gfxDrawImageStretched(0, 0, 10, 10, rule, 0);
  presentAndRead();
  EXPECT_GT(redOf(at(160, 90)) + greenOf(at(160, 90)) + blueOf(at(160, 90)), 30);
  // The weight of red in luminance is 0.299, and 0.299 x 255 is about 76.
  EXPECT_RGB_NEAR(at(5, 5), 76, 76, 76, 1);  // red's luminance
}

// What lies under a draw shows wherever that draw does not replace it: the whole screen of red
// first, then a cover, then the pixel at the right edge and one in the middle are read.
struct CoverCase {
  const char* name;
  // Gets both pictures and uses what it needs. It may leave a blend mode or clip rectangle set,
  // which the test puts back afterwards.
  std::function<void(ImageHandle opaque, ImageHandle holed)> cover;
  bool redAtEdge, redInMiddle;  // red still shows there
};

class Covers : public GfxTest, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(Covers, ShowWhatIsUnderWhereTheyDoNotReplaceIt) {
  const CoverCase& c = GetParam();
  ImageHandle opaque = solid(32, 18, argb(255, 0, 0, 200));
  std::vector<uint32_t> px(32 * 18, argb(255, 0, 0, 200));
  // Column 16 of row 9, enlarged ten times, covers x from 160 to 169 and y from 90 to 99. The
  // pixel read at (161, 91) lies in it.
  px[9 * 32 + 16] = argb(0, 0, 0, 0);  // a hole in the middle
  ImageHandle holed = picture(32, 18, px);
  gfxClearScreen();
  gfxFillBox(0, 0, 320, 180, colorOf(255, 0, 0));
  c.cover(opaque, holed);
  gfxSetBlend(kBlendNone, 0);
  gfxResetClipRect();
  presentAndRead();
  // The covers have no red of their own. Translucent lets about half of 255 through, the full
  // replacements leave 0, so a limit of 60 separates them with room for rounding.
  EXPECT_EQ(redOf(at(319, 90)) > 60, c.redAtEdge) << std::hex << at(319, 90);
  EXPECT_EQ(redOf(at(161, 91)) > 60, c.redInMiddle) << std::hex << at(161, 91);
}

// OnePixelShort ends at x = 319, exclusive, so column 319 stays red. AdditiveBox spans the full
// screen but adds blue to red, and ClippedBox stops at column 299: a full-size rectangle alone
// does not mean that it replaces what is under it.
INSTANTIATE_TEST_SUITE_P(
    Platform, Covers,
    ::testing::Values(
        CoverCase{"OpaquePicture",
                  [](ImageHandle o, ImageHandle) { gfxDrawImageStretched(0, 0, 320, 180, o, 1); },
                  false, false},
        CoverCase{"OnePixelShort",
                  [](ImageHandle o, ImageHandle) { gfxDrawImageStretched(0, 0, 319, 180, o, 1); },
                  true, false},
        CoverCase{"Translucent",
                  [](ImageHandle o, ImageHandle) {
                    gfxSetBlend(kBlendAlpha, 128);
                    gfxDrawImageStretched(0, 0, 320, 180, o, 1);
                  },
                  true, true},
        CoverCase{"PictureWithAHole",
                  [](ImageHandle, ImageHandle h) { gfxDrawImageStretched(0, 0, 320, 180, h, 1); },
                  false, true},
        CoverCase{"HoleDrawnWithoutTransparency",
                  [](ImageHandle, ImageHandle h) { gfxDrawImageStretched(0, 0, 320, 180, h, 0); },
                  false, false},
        CoverCase{"OpaqueBox",
                  [](ImageHandle, ImageHandle) { gfxFillBox(0, 0, 320, 180, colorOf(0, 0, 200)); },
                  false, false},
        CoverCase{"ClippedBox",
                  [](ImageHandle, ImageHandle) {
                    gfxSetClipRect(0, 0, 300, 180);
                    gfxFillBox(0, 0, 320, 180, colorOf(0, 0, 200));
                  },
                  true, false},
        CoverCase{"AdditiveBox",
                  [](ImageHandle, ImageHandle) {
                    gfxSetBlend(kBlendAdd, 255);
                    gfxFillBox(0, 0, 320, 180, colorOf(0, 0, 200));
                  },
                  true, true}),
    [](const ::testing::TestParamInfo<CoverCase>& i) { return std::string(i.param.name); });

}  // namespace
