// The frame as a whole: the draw list and its skip of unchanged frames, the screen PNG read
// back, the handle rules (invalid handles, values never reused, loads before sysInit) and the
// choice of the drawing backend.
#include <filesystem>
#include <functional>
#include <string>

#include "tests/platform/gfx_test_support.h"

namespace {

const uint32_t kRed = argb(255, 255, 0, 0);

// Makes the same calls with the same values on each run, so two frames drawn with it have equal
// draw lists. It ends with the blend mode off, which keeps one run from affecting the next.
void drawScene(ImageHandle img) {
  gfxClearScreen();
  gfxSetBlend(kBlendAlpha, 200);
  gfxDrawImageStretched(10, 10, 110, 60, img, 1);
  gfxSetBlend(kBlendNone, 0);
  gfxFillBox(200, 100, 220, 120, colorOf(0, 0, 255));
}

TEST_F(GfxTest, RepeatedFrameIsNotRenderedAgain) {
  ImageHandle img = solid(16, 16, kRed);
  drawScene(img);
  gfxPresent();
  // Taken after the first present, so the scene itself is already counted and the three repeats
  // must add nothing.
  int rendered = testRenderedFrameCount();
  for (int i = 0; i < 3; ++i) {
    drawScene(img);
    gfxPresent();
  }
  EXPECT_EQ(testRenderedFrameCount(), rendered);
  // Any difference renders: another blend parameter, another position.
  gfxClearScreen();
  // One step of the parameter, from 200 to 201, is the sole difference from drawScene, and it has
  // to cost exactly one more rendering.
  gfxSetBlend(kBlendAlpha, 201);
  gfxDrawImageStretched(10, 10, 110, 60, img, 1);
  gfxSetBlend(kBlendNone, 0);
  gfxFillBox(200, 100, 220, 120, colorOf(0, 0, 255));
  gfxPresent();
  EXPECT_EQ(testRenderedFrameCount(), rendered + 1);
}

TEST_F(GfxTest, ChangedImageContentRendersTheSameList) {
  ImageHandle surface = gfxMakeScreen(20, 20, 0);
  gfxClearScreen();
  gfxDrawImage(0, 0, surface, 0);
  presentAndRead();
  int rendered = testRenderedFrameCount();
  // Drawing into the surface changes its version: the same list is rendered again.
  gfxSetDrawTarget(surface);
  gfxFillBox(0, 0, 20, 20, colorOf(255, 255, 0));
  gfxSetDrawTarget(kBackBuffer);
  gfxClearScreen();
  gfxDrawImage(0, 0, surface, 0);
  presentAndRead();
  // The list holds the same command with the same handle as before, so comparing commands alone
  // would skip this frame and leave the old surface on the screen.
  EXPECT_EQ(testRenderedFrameCount(), rendered + 1);
  EXPECT_RGB_NEAR(at(10, 10), 255, 255, 0, 0);
  // A blur in place does the same for a loaded picture.
  std::vector<uint32_t> px(20 * 20, argb(255, 0, 0, 0));
  px[10 * 20 + 10] = argb(255, 255, 255, 255);
  ImageHandle img = picture(20, 20, px);
  gfxClearScreen();
  gfxDrawImage(100, 0, img, 0);
  gfxPresent();
  rendered = testRenderedFrameCount();
  gfxFilter(img, img, 1, 8, 300);
  gfxClearScreen();
  gfxDrawImage(100, 0, img, 0);
  presentAndRead();
  EXPECT_EQ(testRenderedFrameCount(), rendered + 1);
  // The white pixel stands at (110, 10) on the screen. Its right neighbour was black before the
  // blur, so red above 0 there shows the new content.
  EXPECT_GT(redOf(at(111, 10)), 0);
}

TEST_F(GfxTest, SurfaceDrawnThenChangedInOneFrameShowsBothContents) {
  ImageHandle surface = gfxMakeScreen(20, 20, 0);
  gfxSetDrawTarget(surface);
  gfxFillBox(0, 0, 20, 20, colorOf(255, 0, 0));
  gfxSetDrawTarget(kBackBuffer);
  gfxClearScreen();
  gfxDrawImage(0, 0, surface, 0);
  // The first draw has already been made when the surface turns green. It must still show red, so
  // a recorded draw cannot simply look up the surface's content at present time.
  gfxSetDrawTarget(surface);
  gfxFillBox(0, 0, 20, 20, colorOf(0, 255, 0));
  gfxSetDrawTarget(kBackBuffer);
  gfxDrawImage(50, 0, surface, 0);
  presentAndRead();
  EXPECT_RGB_NEAR(at(10, 10), 255, 0, 0, 0);
  EXPECT_RGB_NEAR(at(60, 10), 0, 255, 0, 0);
}

TEST_F(GfxTest, DrawListRecordsWhatWasDrawn) {
  ImageHandle img = solid(16, 16, kRed);
  gfxClearScreen();
  // Blend and brightness belong to the command as they were at the draw call. Changing them
  // afterwards must not alter the entry, and neither the settings nor the clear make entries of
  // their own.
  gfxSetBlend(kBlendAdd, 77);
  gfxSetBrightness(10, 20, 30);
  gfxDrawImageStretched(5, 6, 50, 60, img, 1);
  gfxSetBlend(kBlendNone, 0);
  gfxSetBrightness(255, 255, 255);
  gfxFillBox(1, 2, 3, 4, colorOf(1, 2, 3));
  gfxPresent();
  const std::vector<TestDrawCommand>& list = testLastDrawList();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].kind, "stretch");
  EXPECT_EQ(list[0].handle, img);
  EXPECT_EQ(list[0].x1, 5);
  EXPECT_EQ(list[0].y2, 60);
  EXPECT_EQ(list[0].blend, kBlendAdd);
  EXPECT_EQ(list[0].param, 77);
  EXPECT_EQ(list[0].g, 20);
  EXPECT_EQ(list[1].kind, "box");
}

TEST_F(GfxTest, SavedScreenPngLoadsBackWithTheSamePixels) {
  gfxClearScreen();
  for (int i = 0; i < 16; ++i)
    gfxFillBox(i * 20, 0, i * 20 + 20, 180, colorOf(i * 16, 255 - i * 16, (i * 40) % 256));
  gfxDrawCircle(160, 90, 50, colorOf(250, 250, 10), 1, 1);
  presentAndRead();
  // A copy, because the next presentAndRead replaces frame_.
  std::vector<uint32_t> before = frame_;
  std::string file = path("shot.png");
  ASSERT_EQ(gfxSaveScreenPng(0, 0, 320, 180, file.c_str(), -1), 0);
  ASSERT_TRUE(std::filesystem::exists(file));
  std::string part = path("part.png");
  ASSERT_EQ(gfxSaveScreenPng(100, 50, 150, 70, part.c_str(), 9), 0);

  ImageHandle shot = gfxLoadImage(file.c_str(), 0);
  ImageHandle piece = gfxLoadImage(part.c_str(), 0);
  ASSERT_GT(shot, 0);
  ASSERT_GT(piece, 0);
  int w = 0, h = 0;
  gfxImageSize(piece, &w, &h);
  EXPECT_EQ(w, 50);
  EXPECT_EQ(h, 20);
  gfxClearScreen();
  gfxDrawImage(0, 0, shot, 0);
  presentAndRead();
  // No margin here: PNG is lossless and the picture is drawn at its own size without blending, so
  // the whole frame has to match.
  EXPECT_EQ(frame_, before);
  gfxClearScreen();
  gfxDrawImage(0, 0, piece, 0);
  presentAndRead();
  // Pixel (10, 10) of the part was cut from (100 + 10, 50 + 10) of the screen, which is index 60 x
  // 320 + 110 = 19310 in the kept frame.
  EXPECT_EQ(at(10, 10), before[60 * 320 + 110]);
  EXPECT_EQ(gfxSaveScreenPng(400, 400, 500, 500, path("none.png").c_str(), -1), -1);
}

TEST(PlatformHandles, LoadsBeforeSysInitFail) {
  // A plain TEST with its own reset, since this needs the platform down, which a started fixture
  // would not give.
  testResetPlatform();
  TempDir dir("lanternfall-gfx");
  std::string file = dir.path() + "/a.png";
  ASSERT_TRUE(writePng(file, 2, 2, std::vector<uint32_t>(4, kRed)));
  EXPECT_EQ(gfxSetScreenMode(640, 360, 32, 60), 0) << "recorded only";
  EXPECT_EQ(gfxLoadImage(file.c_str(), 0), -1);
  EXPECT_EQ(gfxLoadBlendImage(file.c_str()), -1);
  EXPECT_EQ(gfxMakeScreen(10, 10, 1), -1);
  EXPECT_EQ(fontCreate(nullptr, 20, -1, kFontAntialias), -1);
  EXPECT_EQ(sndLoad(file.c_str(), 3, -1), -1);
  EXPECT_EQ(gfxDrawBox(0, 0, 1, 1, 0, 1), -1);
  EXPECT_EQ(gfxPresent(), -1);
  EXPECT_EQ(sysProcessMessages(), -1) << "platform not up";
  ASSERT_EQ(sysInit(), 0);
  int w = 0, h = 0;
  bool full = true;
  testScreenMode(&w, &h, &full);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 360);
  // The same file loads now, so the earlier picture failures came from the platform being down and
  // not from the file.
  EXPECT_GT(gfxLoadImage(file.c_str(), 0), 0);
  testResetPlatform();
}

TEST_F(GfxTest, InvalidHandlesDoNothingAndFail) {
  for (int32_t bad : {-1, 0, 123456789}) {
    EXPECT_EQ(gfxDrawImage(0, 0, bad, 1), -1);
    EXPECT_EQ(gfxDrawImageStretched(0, 0, 10, 10, bad, 1), -1);
    EXPECT_EQ(gfxDrawImageRotated(0, 0, 0, 0, 1.0, 0.0, bad, 1, 0, 0), -1);
    EXPECT_EQ(gfxDrawCircleGauge(0, 0, 50, bad, 0), -1);
    EXPECT_EQ(gfxDeleteImage(bad), -1);
    EXPECT_EQ(gfxImageSize(bad, nullptr, nullptr), -1);
    EXPECT_EQ(gfxSubImage(0, 0, 1, 1, bad), -1);
    EXPECT_EQ(gfxFilter(bad, bad, 1, 8, 100), -1);
    EXPECT_EQ(fontTextWidth(bad, "a"), -1);
    EXPECT_EQ(fontDrawTextScaled(0, 0, 1, 1, "a", 0, bad, 0, 0), -1);
  }
  gfxClearScreen();
  gfxPresent();
  // A refused draw must not leave a command behind, or the list would hold entries whose handles
  // name nothing.
  EXPECT_TRUE(testLastDrawList().empty());
}

TEST_F(GfxTest, HandlesAreNeverReusedAndDeleteReleasesEveryKind) {
  ImageHandle a = solid(2, 2, kRed);
  ImageHandle s = gfxMakeScreen(4, 4, 1);
  FontHandle f = fontCreate(nullptr, 20, -1, kFontAntialias);
  ASSERT_GT(a, 0);
  ASSERT_GT(s, 0);
  ASSERT_GT(f, 0);
  int live = testLiveHandleCount();
  EXPECT_EQ(gfxDeleteImage(a), 0);
  EXPECT_EQ(gfxDeleteImage(a), -1) << "already released";
  EXPECT_EQ(gfxDeleteImage(f), 0) << "a font through gfxDeleteImage";
  EXPECT_EQ(gfxDeleteImage(s), 0);
  // Four calls but three releases: the second delete of the same handle failed and must not lower
  // the count.
  EXPECT_EQ(testLiveHandleCount(), live - 3);
  ImageHandle b = solid(2, 2, kRed);
  // Pictures, surfaces and fonts take their numbers from one rising sequence, so an old handle
  // kept by a caller cannot come to mean a newer object.
  EXPECT_GT(b, f);
  EXPECT_GT(b, s);
  testResetPlatform();
  EXPECT_EQ(testLiveHandleCount(), 0);
  start(64, 64);
  ImageHandle c = gfxMakeScreen(4, 4, 1);
  EXPECT_GT(c, b) << "not reused across a platform reset";
}

TEST_F(GfxTest, DeletedDrawTargetFallsBackToTheBackBuffer) {
  ImageHandle s = gfxMakeScreen(10, 10, 1);
  gfxSetDrawTarget(s);
  // The surface is still the draw target when it goes. The draws that follow name no target and
  // have to reach the back buffer.
  gfxDeleteImage(s);
  gfxClearScreen();
  gfxFillBox(0, 0, 10, 10, colorOf(255, 255, 255));
  presentAndRead();
  EXPECT_RGB_NEAR(at(5, 5), 255, 255, 255, 0);
}

// The backend a machine or a test asks for: forced by the test hook, else by SDL's render-driver
// hint, else chosen at start (software when the machine has no GPU device).
struct BackendCase {
  const char* name;
  const char* forced;  // test hook
  const char* hint;    // SDL_RENDER_DRIVER, nullptr unset
  // Empty when the answer depends on the machine; the test then expects software or, where a GPU
  // device exists, skips.
  const char* expected;
};

class BackendChoice : public ::testing::TestWithParam<BackendCase> {};

TEST_P(BackendChoice, FollowsTheForcedNameTheHintOrTheMachine) {
  const BackendCase& c = GetParam();
  // The program may itself run with a forced backend, so the name is kept here and put back at the
  // end for the tests that follow.
  const std::string before = testRendererNameForced();
  testResetPlatform();
  testForceRenderDriver(c.forced);
  if (c.hint) setenv("SDL_RENDER_DRIVER", c.hint, 1);
  // The choice is made in here, so the forced name and the variable have to be set while the
  // platform is down.
  ASSERT_EQ(sysInit(), 0);
  std::string expected = c.expected;
  if (expected.empty()) {
    // With an error_code the exists calls do not throw; a path that cannot be examined counts as
    // absent.
    std::error_code ec;
    bool gpu =
        std::filesystem::exists("/dev/dri", ec) || std::filesystem::exists("/dev/nvidia0", ec);
    if (gpu) GTEST_SKIP() << "this machine has a GPU device: its choice depends on the driver";
    expected = "software";
  }
  EXPECT_EQ(std::string(testRendererName()), expected);
  // Whichever backend: a frame is drawn and read back.
  gfxClearScreen();
  gfxFillBox(0, 0, 10, 10, colorOf(255, 255, 0));
  ASSERT_EQ(gfxPresent(), 0);
  std::vector<uint32_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(testReadFrame(px, w, h));
  EXPECT_EQ(px[5 * w + 5] & 0xFFFFFF, 0xFFFF00u);
  unsetenv("SDL_RENDER_DRIVER");
  testResetPlatform();
  testForceRenderDriver(before.c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Platform, BackendChoice,
    ::testing::Values(BackendCase{"ForcedSoftware", "software", nullptr, "software"},
                      BackendCase{"ForcedOpenGL", "opengl", nullptr, "opengl"},
                      BackendCase{"ForcedNameWinsOverTheHint", "software", "opengl", "software"},
                      BackendCase{"HintSoftware", "", "software", "software"},
                      BackendCase{"HintOpenGL", "", "opengl", "opengl"},
                      BackendCase{"ChosenByTheMachine", "", nullptr, ""}),
    [](const ::testing::TestParamInfo<BackendCase>& i) { return std::string(i.param.name); });

#ifdef LANTERNFALL_TEST_BACKEND
// Built when the macro names a backend. Whatever selects that backend must survive
// testResetPlatform, as nothing is set again between the reset and sysInit.
TEST(PlatformBackend, ThisTestProgramDrawsOnItsOwnBackend) {
  testResetPlatform();
  ASSERT_EQ(sysInit(), 0);
  EXPECT_EQ(std::string(testRendererName()), LANTERNFALL_TEST_BACKEND);
  testResetPlatform();
}
#endif

}  // namespace

// A picture, movie or font that does not load names its path (or face) and the library's reason on
// standard error, and the diagnostic lines on standard output stay as they are.
TEST_F(GfxTest, WhatDoesNotLoadIsNamedWithItsReasonOnStandardError) {
  ASSERT_TRUE(writeFile(path("text.png"), "not a picture, only some words"));
  ASSERT_TRUE(writeFile(path("text.mp4"), "not a movie, only some words"));
  struct Case {
    const char* what;  // the kind the line names
    std::string path;
    std::function<bool()> load;  // true when it failed
    const char* reason;          // a part of the reason ("" when it is the library's own text)
  };
  const std::string none = path("none.png"), text = path("text.png");
  const std::string noMovie = path("none.mp4"), textMovie = path("text.mp4");
  const Case cases[] = {
      {"picture", none, [&] { return gfxLoadImage(none.c_str(), 0) == -1; }, "no such file"},
      {"picture", text, [&] { return gfxLoadImage(text.c_str(), 0) == -1; }, ""},
      {"picture", none, [&] { return gfxLoadBlendImage(none.c_str()) == -1; }, "no such file"},
      {"movie", noMovie, [&] { return gfxLoadImage(noMovie.c_str(), 0) == -1; }, "no such file"},
      {"movie", textMovie, [&] { return gfxLoadImage(textMovie.c_str(), 0) == -1; }, ""},
      {"font", "x", [] { return fontCreate("x", 0, -1, kFontAntialias) == -1; }, "not a size"},
  };
  for (const Case& c : cases) {
    // Opened before the load and new for each case, so the text holds the output of one load
    // alone.
    StderrCapture err;
    StdoutCapture out;
    EXPECT_TRUE(c.load()) << c.path;
    const std::string line = err.text();
    const std::string head =
        std::string("lanternfall: ") + c.what + " \"" + c.path + "\" not loaded: ";
    const size_t at = line.find(head);
    ASSERT_NE(at, std::string::npos) << line;
    // The + 1 allows for the line end, so a message that stops after the colon does not pass.
    EXPECT_GT(line.size(), at + head.size() + 1) << "a reason follows: " << line;
    // An empty reason is found in any line, which leaves those cases to the length check above.
    EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    EXPECT_EQ(out.text(), "");
  }
}
