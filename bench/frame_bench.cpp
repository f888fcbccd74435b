// CPU time of one game frame through the platform: a full-screen background, five 800 x 1000
// characters with alpha, a translucent message window and three lines of Japanese text, at
// 1280 x 720 and 1920 x 1080, on the OpenGL renderer (llvmpipe without a GPU) and on the software
// fallback. Also the cost of presenting a frame equal to the last one (skipped by the draw list),
// the figure behind idle CPU at the title.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/scene.h"
#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "platform/test_hooks_gfx.h"
#include "tests/platform/gfx_test_support.h"

namespace {

// What one benchmark run owns: the temp folder with its generated pictures, and the handles loaded
// from them. Handles start at -1 and count as loaded only above 0.
struct Scene {
  std::string dir;
  ImageHandle background = -1, window = -1;
  ImageHandle characters[5] = {-1, -1, -1, -1, -1};
  FontHandle font = -1;
  int width = 0, height = 0;
  bool ok = false;
};

// Red grows from left to right and green from top to bottom, both from 0 to just under 255, with
// blue fixed at 128. Each pixel is opaque.
std::vector<uint32_t> gradient(int w, int h) {
  std::vector<uint32_t> px(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      px[static_cast<size_t>(y) * w + x] = argb(255, x * 255 / w, y * 255 / h, 128);
  return px;
}

// A character: an opaque figure (an ellipse with a head) on a transparent ground, soft edges.
std::vector<uint32_t> character(int w, int h, int hue) {
  std::vector<uint32_t> px(static_cast<size_t>(w) * h, 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Each pair is the offset from an ellipse's centre divided by its half axes, so a squared
      // sum below 1 lies inside. At 800 x 1000 the body is centred at (400, 650) with half axes
      // 280 and 350, the head at (400, 200) with 144 and 140.
      double bx = (x - w / 2.0) / (w * 0.35), by = (y - h * 0.65) / (h * 0.35);
      double hx = (x - w / 2.0) / (w * 0.18), hy = (y - h * 0.2) / (h * 0.14);
      // The smaller of the two values joins body and head into one figure.
      double d = std::min(bx * bx + by * by, hx * hx + hy * hy);
      if (d < 1.0) {
        // The alpha falls from 255 to 0 as d goes from 0.9 to 1: d = 0.95 gives 127.
        int a = d > 0.9 ? static_cast<int>((1.0 - d) * 2550) : 255;
        // The hue sets red and blue, so the five figures differ: hue 0 has red 0 and blue 200, hue
        // 4 has red 200 and blue 80. Green varies with the row.
        px[static_cast<size_t>(y) * w + x] =
            argb(a, (hue * 50) % 256, 120 + y % 100, 200 - hue * 30);
      }
    }
  }
  return px;
}

// Starts the platform on the given driver and builds the pictures, all before any timing. The
// driver is forced after the reset and before the screen mode is set. Callers run closeScene after
// a false result too.
bool openScene(Scene& s, int width, int height, const char* driver) {
  testResetPlatform();
  testForceRenderDriver(driver);
  // mkdtemp writes the folder's name over the X characters, so this must be a writable array and
  // not a pointer to a literal.
  char tmpl[] = "/tmp/lanternfall-frame-bench-XXXXXX";
  if (!mkdtemp(tmpl)) return false;
  // Stored at once, so closeScene can remove the folder when a later step fails.
  s.dir = tmpl;
  s.width = width;
  s.height = height;
  gfxSetScreenMode(width, height, 32, 60);
  if (sysInit() != 0) return false;
  std::string bg = s.dir + "/bg.png", win = s.dir + "/window.png";
  writePng(bg, width, height, gradient(width, height));
  std::vector<uint32_t> w(static_cast<size_t>(1200) * 300, argb(180, 20, 20, 60));
  writePng(win, 1200, 300, w);
  s.background = gfxLoadImage(bg.c_str(), 0);
  s.window = gfxLoadImage(win.c_str(), 0);
  for (int i = 0; i < 5; ++i) {
    std::string c = s.dir + "/chara" + std::to_string(i) + ".png";
    writePng(c, 800, 1000, character(800, 1000, i));
    s.characters[i] = gfxLoadImage(c.c_str(), 0);
  }
  s.font = fontCreate("Noto Sans CJK JP", 28, -1, kFontAntialiasEdge);
  s.ok = s.background > 0 && s.window > 0 && s.font > 0 && s.characters[4] > 0;
  return s.ok;
}

// Resets the platform before its picture files go, and clears the forced driver so it does not
// carry over to the next benchmark. The error code keeps a failed removal from throwing.
void closeScene(Scene& s) {
  testResetPlatform();
  testForceRenderDriver("");
  std::error_code ec;
  std::filesystem::remove_all(s.dir, ec);
}

// One frame as the stage draws it; shift moves the characters so the frame differs.
void drawFrame(const Scene& s, int shift) {
  // Places below are written for 1920 x 1080 and scaled to the real size, so both sizes show the
  // same composition.
  const double sx = s.width / 1920.0, sy = s.height / 1080.0;
  gfxClearScreen();
  gfxSetBlend(kBlendNone, 0);
  gfxDrawImageStretched(0, 0, s.width, s.height, s.background, 0);
  gfxSetBlend(kBlendAlpha, 255);
  for (int i = 0; i < 5; ++i) {
    // The characters stand 300 apart but are 800 wide, so neighbours overlap and their alpha is
    // blended over one another. At 1920 wide the first starts at -100, partly off screen, and the
    // last at 1100.
    int x = static_cast<int>((i * 300 - 100 + shift) * sx), y = static_cast<int>(80 * sy);
    // The size is cut to whole pixels apart from the position, so a shift moves a character
    // without resizing it: 533 x 666 at 1280 x 720.
    gfxDrawImageStretched(x, y, x + static_cast<int>(800 * sx), y + static_cast<int>(1000 * sy),
                          s.characters[i], 1);
  }
  // This blend parameter comes on top of the alpha of 180 in the window picture itself.
  gfxSetBlend(kBlendAlpha, 200);
  gfxDrawImageStretched(static_cast<int>(360 * sx), static_cast<int>(760 * sy),
                        static_cast<int>(1560 * sx), static_cast<int>(1060 * sy), s.window, 1);
  gfxSetBlend(kBlendNone, 0);
  const char* lines[3] = {"貴方にとって自殺は、逃げることですか。それとも、",
                          "誰かのために選ぶ最後の手段ですか。答えてください。",
                          "夜明けの灯が消える前に、僕はもう一度だけ問いかけた。"};
  for (int i = 0; i < 3; ++i) {
    // The font scale is relative to 1280 x 720, unlike the positions: it is 1 there and 1.5 at
    // 1920 x 1080. The lines start at y 800, 860 and 920 before scaling.
    fontDrawTextScaled(static_cast<int>(420 * sx), static_cast<int>((800 + i * 60) * sy),
                       s.width / 1280.0, s.height / 720.0, lines[i], colorOf(255, 255, 255), s.font,
                       0, 0);
  }
}

void runFrames(benchmark::State& state, int width, int height, const char* driver, bool changing) {
  Scene s;
  if (!openScene(s, width, height, driver)) {
    state.SkipWithError("the platform did not start with this renderer");
    closeScene(s);
    return;
  }
  state.SetLabel(testRendererName());
  int frame = 0;
  // One frame is presented outside the timing, which keeps first-use costs out of the figures and
  // gives the unchanged case a last frame to be equal to.
  drawFrame(s, 0);
  gfxPresent();
  // Read after that first present, so "rendered" covers the timed loop alone and shows whether
  // unchanged frames were really skipped.
  int before = testRenderedFrameCount();
  for (auto _ : state) {
    sysProcessMessages();
    // The shift runs 1, 0, 1, 0 after the first frame's 0, so each changing frame differs from the
    // one before it.
    drawFrame(s, changing ? (++frame % 2) : 0);
    gfxPresent();
  }
  state.counters["rendered"] = testRenderedFrameCount() - before;
  closeScene(s);
}

// gfxSaveScreenPng of the whole presented frame at the fast default compression.
void runSave(benchmark::State& state, int width, int height) {
  Scene s;
  if (!openScene(s, width, height, "opengl")) {
    state.SkipWithError("the platform did not start");
    closeScene(s);
    return;
  }
  // The frame is drawn and presented once before the loop, so the timing covers the saving alone.
  drawFrame(s, 0);
  gfxPresent();
  std::string file = s.dir + "/kari.png";
  // Each pass writes to the same path, so the folder does not grow with the number of iterations.
  for (auto _ : state) gfxSaveScreenPng(0, 0, width, height, file.c_str(), -1);
  std::error_code ec;
  // The size is read before closeScene deletes the folder.
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file, ec));
  closeScene(s);
}

void BM_SaveScreenPng720(benchmark::State& st) { runSave(st, 1280, 720); }
void BM_SaveScreenPng1080(benchmark::State& st) { runSave(st, 1920, 1080); }

void BM_Frame720OpenGL(benchmark::State& st) { runFrames(st, 1280, 720, "opengl", true); }
void BM_Frame1080OpenGL(benchmark::State& st) { runFrames(st, 1920, 1080, "opengl", true); }
void BM_Frame720Software(benchmark::State& st) { runFrames(st, 1280, 720, "software", true); }
void BM_Frame1080Software(benchmark::State& st) { runFrames(st, 1920, 1080, "software", true); }
void BM_UnchangedFrame1080OpenGL(benchmark::State& st) {
  runFrames(st, 1920, 1080, "opengl", false);
}
void BM_UnchangedFrame720OpenGL(benchmark::State& st) { runFrames(st, 1280, 720, "opengl", false); }

}  // namespace

// CPU time is taken over the whole process, so work that a renderer does on other threads counts
// too; real time decides how many iterations run.
BENCHMARK(BM_Frame720OpenGL)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_Frame1080OpenGL)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_Frame720Software)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_Frame1080Software)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
// The unchanged frames are reported in microseconds, since a skipped present leaves little work to
// measure.
BENCHMARK(BM_UnchangedFrame720OpenGL)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_UnchangedFrame1080OpenGL)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_SaveScreenPng720)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_SaveScreenPng1080)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
