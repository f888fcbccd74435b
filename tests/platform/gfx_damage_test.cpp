// Damage: a frame that differs from the previous one draws again only what changed, and the
// picture it presents equals a full redraw of the same frame.
#include <algorithm>
#include <functional>
#include <string>

#include "tests/platform/gfx_test_support.h"

namespace {

// What a frame of the scene draws: a background, a picture with alpha, a box, a surface.
struct SceneState {
  int spriteX = 60, spriteY = 40;
  bool sprite = true, box = true;
  int blend = kBlendAlpha, param = 200;
  int bright = 255;
  bool clip = false;
  bool boxFirst = false;  // the box under the sprite instead of over it
  bool backgroundMoved = false;
  const char* text = "";                          // a line of text in the middle, "" for none
  uint32_t surfaceColour = argb(255, 0, 200, 0);  // what the surface was last filled with
};

struct DamageCase {
  const char* name;
  std::function<void(SceneState&)> first;   // the first frame's state
  std::function<void(SceneState&)> change;  // what the second frame changes
  TestRect mustCover;                       // pixels the damage has to include (w 0: none): some
                                            // that change (the sprite is a disc; its corners and
  // the text's margins are clear and may stay as they are)
  bool drawsAgain;   // the second frame is drawn at all
  bool wholeScreen;  // the second frame is drawn whole
};

class DamageScene : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    std::vector<uint32_t> bg(320 * 180);
    for (int y = 0; y < 180; ++y)
      for (int x = 0; x < 320; ++x) bg[y * 320 + x] = argb(255, x * 255 / 320, y * 255 / 180, 90);
    background_ = picture(320, 180, bg);
    std::vector<uint32_t> sp(30 * 30);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 30; ++x) {
        int d = (x - 15) * (x - 15) + (y - 15) * (y - 15);
        sp[y * 30 + x] = d < 196 ? argb(255 - d, 250, 40 + 6 * x, 30) : argb(0, 0, 0, 0);
      }
    sprite_ = picture(30, 30, sp);
    surface_ = gfxMakeScreen(40, 20, 1);
    ASSERT_GT(background_, 0);
    ASSERT_GT(sprite_, 0);
    ASSERT_GT(surface_, 0);
    font_ = fontCreate(nullptr, 16, -1, kFontAntialiasEdge);
    ASSERT_GT(font_, 0);
    fillSurface(argb(255, 0, 200, 0));
  }

  void fillSurface(uint32_t colour) {
    gfxSetDrawTarget(surface_);
    gfxClearScreen();
    gfxFillBox(0, 0, 40, 20, colour & 0xFFFFFF);
    gfxSetDrawTarget(kBackBuffer);
  }

  void draw(const SceneState& st) {
    gfxClearScreen();
    gfxSetBlend(kBlendNone, 0);
    int shift = st.backgroundMoved ? 3 : 0;
    gfxDrawImageStretched(shift, 0, 320 + shift, 180, background_, 0);
    auto box = [&] {
      gfxSetBlend(kBlendAlpha, 160);
      gfxFillBox(140, 60, 200, 120, colorOf(20, 20, 200));
    };
    if (st.box && st.boxFirst) box();
    if (st.sprite) {
      gfxSetBlend(st.blend, st.param);
      gfxSetBrightness(st.bright, st.bright, st.bright);
      if (st.clip) gfxSetClipRect(0, 0, 320, st.spriteY + 15);
      gfxDrawImageStretched(st.spriteX, st.spriteY, st.spriteX + 60, st.spriteY + 60, sprite_, 1);
      gfxResetClipRect();
      gfxSetBrightness(255, 255, 255);
    }
    if (st.box && !st.boxFirst) box();
    gfxSetBlend(kBlendNone, 0);
    gfxDrawImage(250, 150, surface_, 1);
    if (*st.text) {
      fontDrawTextScaled(40, 120, 1.5, 1.5, st.text, colorOf(255, 255, 255), font_, 0, 0);
    }
  }

  ImageHandle background_ = -1, sprite_ = -1, surface_ = -1;
  FontHandle font_ = -1;
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class Damage : public DamageScene, public ::testing::WithParamInterface<DamageCase> {};

// Where the window can be read (software backend), it shows the whole presented frame: every
// damaged rectangle reached it and nothing else went stale.
void expectWindowShows(const std::vector<uint32_t>& presented) {
  std::vector<uint32_t> window;
  int w = 0, h = 0;
  if (!testReadWindow(window, w, h)) return;
  ASSERT_EQ(w * h, static_cast<int>(presented.size()));
  EXPECT_EQ(window, presented) << "the window shows a stale part of an earlier frame";
}

bool covered(const std::vector<TestRect>& rects, int x, int y) {
  return std::any_of(rects.begin(), rects.end(), [&](const TestRect& r) {
    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
  });
}

int64_t areaOf(const std::vector<TestRect>& rects) {
  int64_t a = 0;
  for (const TestRect& r : rects) a += static_cast<int64_t>(r.w) * r.h;
  return a;
}

TEST_P(Damage, DrawsWhatChangedAndPresentsWhatAFullRedrawPresents) {
  const DamageCase& c = GetParam();
  SceneState st;
  c.first(st);
  draw(st);
  presentAndRead();
  int rendered = testRenderedFrameCount();

  SceneState next = st;
  c.change(next);
  if (next.surfaceColour != st.surfaceColour) fillSurface(next.surfaceColour);
  draw(next);
  presentAndRead();
  std::vector<uint32_t> damaged = frame_;
  std::vector<TestRect> damage = testLastDamage();
  expectWindowShows(damaged);
  EXPECT_EQ(testRenderedFrameCount(), rendered + (c.drawsAgain ? 1 : 0));
  if (!c.drawsAgain) {
    EXPECT_TRUE(damage.empty());
  } else if (c.wholeScreen) {
    ASSERT_EQ(damage.size(), 1u);
    EXPECT_EQ(areaOf(damage), 320 * 180);
  } else {
    EXPECT_LT(areaOf(damage), 320 * 180 / 2) << "drawn again: more than what changed";
  }
  for (int y = c.mustCover.y; y < c.mustCover.y + c.mustCover.h; ++y)
    for (int x = c.mustCover.x; x < c.mustCover.x + c.mustCover.w; ++x)
      ASSERT_TRUE(covered(damage, x, y)) << "pixel " << x << "," << y << " not drawn again";
  // Rectangles of the damage never overlap (a pixel is drawn once per frame).
  for (size_t i = 0; i < damage.size(); ++i)
    for (size_t j = i + 1; j < damage.size(); ++j) {
      const TestRect &a = damage[i], &b = damage[j];
      EXPECT_TRUE(a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y);
    }

  testForceFullRedraw();
  draw(next);
  presentAndRead();
  ASSERT_EQ(testLastDamage().size(), 1u);
  EXPECT_EQ(frame_, damaged) << "the damaged frame differs from a full redraw";
}

void same(SceneState&) {}

INSTANTIATE_TEST_SUITE_P(
    Platform, Damage,
    ::testing::Values(DamageCase{"NothingChanged", same, same, {0, 0, 0, 0}, false, false},
                      DamageCase{"CommandMoved",
                                 same,
                                 [](SceneState& s) {
                                   s.spriteX += 7;
                                   s.spriteY += 3;
                                 },
                                 {72, 52, 43, 39},
                                 true,
                                 false},
                      DamageCase{"ImageContentChanged",
                                 same,
                                 [](SceneState& s) { s.surfaceColour = argb(255, 200, 0, 200); },
                                 {250, 150, 40, 20},
                                 true,
                                 false},
                      DamageCase{"CommandRemoved",
                                 same,
                                 [](SceneState& s) { s.sprite = false; },
                                 {72, 52, 36, 36},
                                 true,
                                 false},
                      DamageCase{"CommandAdded",
                                 [](SceneState& s) { s.sprite = false; },
                                 [](SceneState& s) { s.sprite = true; },
                                 {72, 52, 36, 36},
                                 true,
                                 false},
                      DamageCase{"BlendParameterChanged",
                                 same,
                                 [](SceneState& s) { s.param = 90; },
                                 {72, 52, 36, 36},
                                 true,
                                 false},
                      DamageCase{"BlendModeChanged",
                                 same,
                                 [](SceneState& s) { s.blend = kBlendAdd; },
                                 {72, 52, 36, 36},
                                 true,
                                 false},
                      DamageCase{"BrightnessChanged",
                                 same,
                                 [](SceneState& s) { s.bright = 120; },
                                 {72, 52, 36, 36},
                                 true,
                                 false},
                      DamageCase{"ClipChanged",
                                 same,
                                 [](SceneState& s) { s.clip = true; },
                                 {72, 52, 36, 36},
                                 true,
                                 false},
                      DamageCase{"OrderOfOverlappingCommandsChanged",
                                 [](SceneState& s) {
                                   s.spriteX = 150;
                                   s.spriteY = 70;
                                 },
                                 [](SceneState& s) { s.boxFirst = true; },
                                 {152, 72, 48, 48},
                                 true,
                                 false},
                      DamageCase{"TextGrewByACharacter",
                                 [](SceneState& s) { s.text = "あいう"; },
                                 [](SceneState& s) { s.text = "あいうえ"; },
                                 {118, 128, 10, 8},
                                 true,
                                 false},
                      DamageCase{"TextShrankToNothing",
                                 [](SceneState& s) { s.text = "あいうえ"; },
                                 [](SceneState& s) { s.text = ""; },
                                 {50, 128, 60, 8},
                                 true,
                                 false},
                      DamageCase{"WholeScreenChanged",
                                 same,
                                 [](SceneState& s) { s.backgroundMoved = true; },
                                 {0, 0, 320, 180},
                                 true,
                                 true}),
    [](const ::testing::TestParamInfo<DamageCase>& i) { return std::string(i.param.name); });

// Frames go on from a damaged frame: each one equals its own full redraw, the unchanged parts kept
// from frames drawn long before.
TEST_F(DamageScene, AMovingPictureLeavesNothingBehindOverManyFrames) {
  SceneState st;
  for (int i = 0; i < 12; ++i) {
    st.spriteX = 20 + i * 17;
    st.spriteY = 20 + (i % 5) * 19;
    st.param = 120 + i * 10;
    draw(st);
    presentAndRead();
    expectWindowShows(frame_);
  }
  std::vector<uint32_t> damaged = frame_;
  testForceFullRedraw();
  draw(st);
  presentAndRead();
  EXPECT_EQ(frame_, damaged);
}

// A picture that is clear but for a small part, drawn stretched and mirrored while it fades: the
// frame is drawn again only where that part lands (not over the picture's whole rectangle), and
// equals a full redraw.
TEST_F(DamageScene, AFadingPictureIsDrawnAgainOnlyWhereItIsNotClear) {
  std::vector<uint32_t> px(100 * 80, 0);
  for (int y = 10; y < 30; ++y)
    for (int x = 60; x < 80; ++x) px[y * 100 + x] = argb(120 + x, 200, 3 * y, 250 - x);
  const ImageHandle mark = picture(100, 80, px);
  ASSERT_GT(mark, 0);
  auto frame = [&](int param) {
    gfxClearScreen();
    gfxSetBlend(kBlendNone, 0);
    gfxDrawImageStretched(0, 0, 320, 180, background_, 0);
    gfxSetBlend(kBlendAlpha, param);
    gfxDrawImageStretched(220, 10, 20, 170, mark, 1);  // mirrored left to right
    presentAndRead();
  };
  frame(100);
  frame(180);
  const std::vector<TestRect> damage = testLastDamage();
  // The visible texels 60..79 x 10..29 mirrored and doubled: x 60..100, y 30..70.
  EXPECT_LT(areaOf(damage), 50 * 50) << "drawn again over the picture's clear part";
  for (int y = 30; y < 70; ++y)
    for (int x = 60; x < 100; ++x)
      ASSERT_TRUE(covered(damage, x, y)) << "pixel " << x << "," << y << " not drawn again";
  const std::vector<uint32_t> damaged = frame_;
  testForceFullRedraw();
  frame(180);
  EXPECT_EQ(frame_, damaged) << "the damaged frame differs from a full redraw";
}

// A window stretched to another size than the back buffer gets every changed pixel too: the
// damaged rectangles, scaled, equal a full show of the same frame.
TEST_F(DamageScene, AStretchedWindowShowsWhatAFullShowShows) {
  std::vector<uint32_t> window;
  int w = 0, h = 0;
  if (!testReadWindow(window, w, h)) GTEST_SKIP() << "the window cannot be read on this backend";
  testSetWindowSize(560, 300);
  sysProcessMessages();
  SceneState st;
  for (int i = 0; i < 6; ++i) {
    st.spriteX = 30 + i * 23;
    st.spriteY = 25 + i * 11;
    draw(st);
    presentAndRead();
  }
  EXPECT_LT(areaOf(testLastDamage()), 320 * 180 / 2);
  ASSERT_TRUE(testReadWindow(window, w, h));
  EXPECT_EQ(w, 560);
  EXPECT_EQ(h, 300);
  testForceFullRedraw();
  draw(st);
  presentAndRead();
  std::vector<uint32_t> full;
  ASSERT_TRUE(testReadWindow(full, w, h));
  EXPECT_EQ(window, full);
}

// A character with soft alpha edges drawn scaled (at a scale no fixed-point step holds exactly)
// over a background: a frame drawn again only where a small box changed equals the same frame
// drawn whole, wherever the damage cuts the character. The back buffer is large enough for the
// full redraw to be split into bands.
class ScaledCharacterDamage : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    start(640, 400);
    std::vector<uint32_t> bg(640 * 400);
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < 640; ++x)
        bg[y * 640 + x] = argb(255, (x * 7 + y * 3) % 256, (x * 13) % 256, (y * 11) % 256);
    background_ = picture(640, 400, bg);
    // 300 x 375: an ellipse whose alpha falls off over its outer rim, with a colour that varies
    // in every texel so each bilinear weight shows in the result.
    std::vector<uint32_t> ch(300 * 375);
    for (int y = 0; y < 375; ++y)
      for (int x = 0; x < 300; ++x) {
        double dx = (x - 150) / 150.0, dy = (y - 187) / 187.0, d = dx * dx + dy * dy;
        int a = d >= 1 ? 0 : d < 0.6 ? 255 : static_cast<int>((1 - d) / 0.4 * 255);
        ch[y * 300 + x] = argb(a, (x * 5 + y) % 256, (y * 3) % 256, (x ^ y) % 256);
      }
    character_ = picture(300, 375, ch);
    ASSERT_GT(background_, 0);
    ASSERT_GT(character_, 0);
  }

  // The frame: the background, the character at 2/3 of its size (200 x 250 would be exact; 199 x
  // 251 is not), alpha-blended, and a small opaque box at (boxX, boxY) when boxX >= 0.
  void draw(int boxX, int boxY) {
    gfxSetFilterMode(1);
    gfxClearScreen();
    gfxSetBlend(kBlendNone, 0);
    gfxDrawImageStretched(0, 0, 640, 400, background_, 0);
    gfxSetBlend(kBlendAlpha, 230);
    gfxDrawImageStretched(131, 67, 131 + 199, 67 + 251, character_, 1);
    gfxSetBlend(kBlendNone, 0);
    if (boxX >= 0) gfxFillBox(boxX, boxY, boxX + 9, boxY + 7, colorOf(250, 250, 250));
  }

  ImageHandle background_ = -1, character_ = -1;
};

TEST_F(ScaledCharacterDamage, APartialRedrawEqualsTheFullOne) {
  draw(-1, 0);
  presentAndRead();
  // Boxes over the character's left, top, right and bottom edges and its middle, at odd places.
  const int boxes[][2] = {{128, 150}, {190, 63}, {321, 201}, {233, 313}, {217, 171}, {137, 93}};
  for (const auto& box : boxes) {
    SCOPED_TRACE(::testing::Message() << "box at " << box[0] << "," << box[1]);
    draw(box[0], box[1]);
    presentAndRead();
    ASSERT_LT(areaOf(testLastDamage()), 640 * 400 / 4) << "the box's frame was drawn whole";
    draw(-1, 0);
    presentAndRead();
    ASSERT_LT(areaOf(testLastDamage()), 640 * 400 / 4);
    const std::vector<uint32_t> damaged = frame_;
    testForceFullRedraw();
    draw(-1, 0);
    presentAndRead();
    size_t differing = 0;
    for (size_t i = 0; i < frame_.size(); ++i) differing += frame_[i] != damaged[i];
    EXPECT_EQ(differing, 0u) << "pixels of the damaged frame that differ from a full redraw";
  }
}

// A picture drawn scaled at the same place frame after frame blends a sample kept from an
// earlier frame (the software backend keeps them): each frame, whole or drawn from its damage,
// equals the same frame drawn with every sample made afresh.
TEST_F(ScaledCharacterDamage, AKeptSampleEqualsAFreshOne) {
  const int boxes[][2] = {{-1, 0}, {-1, 0}, {-1, 0}, {128, 150}, {321, 201}, {-1, 0}, {217, 171}};
  std::vector<std::vector<uint32_t>> kept;
  for (const auto& box : boxes) {
    draw(box[0], box[1]);
    presentAndRead();
    kept.push_back(frame_);
  }
  if (std::string(testRendererName()) == "software") {
    EXPECT_EQ(testKeepSamples(false), 1) << "the character drawn scaled was kept";
  }
  testKeepSamples(false);
  for (size_t i = 0; i < kept.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "frame " << i);
    testForceFullRedraw();
    draw(boxes[i][0], boxes[i][1]);
    presentAndRead();
    size_t differing = 0;
    for (size_t p = 0; p < frame_.size(); ++p) differing += frame_[p] != kept[i][p];
    EXPECT_EQ(differing, 0u) << "pixels of the frame with kept samples that differ";
  }
  testKeepSamples(true);
}

}  // namespace
