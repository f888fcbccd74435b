// The frames a route's first clicks spend most on, drawn through the platform alone at 1920 x 1080
// on each drawing backend (headless), CPU time of the whole process per frame: two 800 x 1000
// characters fading in over a background under the message window (the stage's fade after a
// click), and one character fading alone. Each frame changes the characters' blend parameter, so
// every frame is drawn again where they stand.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "platform/test_hooks_gfx.h"

namespace {

struct FadeScene {
  bool ok = false;
  ImageHandle back = -1, window = -1, left = -1, right = -1;

  explicit FadeScene(const char* backend) {
    testResetPlatform();
    testForceRenderDriver(backend);
    if (gfxSetScreenMode(1920, 1080, 32, 60) != 0 || sysInit() != 0) return;
    const std::string game = LANTERNFALL_GAME_DIR;
    back = gfxLoadImage((game + "/back/room.jpg").c_str(), 0);
    window = gfxLoadImage((game + "/01/Window_Message.png").c_str(), 0);
    left = gfxLoadImage((game + "/07/akane_normal.png").c_str(), 0);
    right = gfxLoadImage((game + "/07/shion_normal.png").c_str(), 0);
    ok = back > 0 && window > 0 && left > 0 && right > 0;
  }
  ~FadeScene() {
    testResetPlatform();
    testForceRenderDriver("");
  }

  // One frame: the characters at blend parameter param (the right one only when both).
  void frame(int param, bool both) {
    gfxClearScreen();
    gfxSetBlend(kBlendAlpha, 255);
    gfxDrawImage(0, 0, back, 1);
    gfxSetBlend(kBlendAlpha, param);
    gfxDrawImage(160, 80, left, 1);
    if (both) gfxDrawImage(1100, 80, right, 1);
    gfxSetBlend(kBlendAlpha, 204);
    gfxDrawImage(0, 770, window, 1);
    gfxSetBlend(kBlendNone, 0);
    gfxPresent();
  }
};

void runFade(benchmark::State& state, const char* backend, bool both) {
  FadeScene scene(backend);
  if (!scene.ok) {
    state.SkipWithError("the platform or the pictures did not load");
    return;
  }
  scene.frame(0, both);
  int param = 0;
  for (auto _ : state) {
    param = param % 250 + 5;
    scene.frame(param, both);
  }
}

void BM_TwoCharactersFade1080Software(benchmark::State& s) { runFade(s, "software", true); }
void BM_OneCharacterFade1080Software(benchmark::State& s) { runFade(s, "software", false); }
void BM_TwoCharactersFade1080OpenGL(benchmark::State& s) { runFade(s, "opengl", true); }

}  // namespace

BENCHMARK(BM_TwoCharactersFade1080Software)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_OneCharacterFade1080Software)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_TwoCharactersFade1080OpenGL)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
