// One frame of the script scene with the armoured-suit overlay, at 1280 x 720 and 1920 x 1080:
// fully booted with the zoom window (on a part of the stage) and the communication window open
// and the damage alert pulsing (phase=booted), and during the boot's white-circle cut-in, which
// draws a screen-sized surface again every frame (phase=cutin). The same stage without the
// overlay is the baseline (phase=none). CPU time is measured for the whole process.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_game.h"
#include "stage/message_state.h"
#include "usa/usa_state.h"
// The benchmark keeps the stage and the message moving by setting their records directly, so that
// every frame it measures moves the same.
#include "core/run_flags.h"
#include "core/scene.h"
#include "platform/test_hooks_gfx.h"
#include "stage/stage_internal.h"
#include "usa/usa_internal.h"

namespace {

enum Phase { kNone = 0, kBooted = 1, kCutIn = 2 };

struct OverlayFrame {
  BenchGame session;
  bool ok = false;

  OverlayFrame(int width, int height, Phase phase) : session("usa", width, height) {
    std::string script =
        "@@back,./back/battlefield.jpg\n"
        "@@chara,560,80,3,3,./07/kurou_angry.png\n";
    if (phase != kNone) script += "@@armerOn\n";
    if (phase == kBooted) {
      script +=
          "@@usaMode,supression,on,highFration,on\n"
          "@@ecm,on\n"
          "@@zoomWin,760,120,400,347\n"
          "@@comWindow,./07/face_shion.png\n"
          "@@usaAlart,on\n";
    }
    if (!session.startScript(script + BenchGame::fullMessage(), 3)) return;
    setFrameDelayMs(15);
    const UsaState& u = usaView();
    for (int i = 0; i < 600; ++i) {
      runOneFrame();
      if (phase == kNone && messageView().MessageLines[0][0] != '\0') break;
      if (phase == kBooted && u.UsaBootDone && u.UsaZoomW == 275 && u.UsaComW == 169 &&
          messageView().MessageLines[0][0] != '\0')
        break;
      if (phase == kCutIn && u.UsaCircleW > 0) break;
    }
    switch (phase) {
      case kNone:
        ok = !u.UsaActive && messageView().MessageLines[0][0] != '\0';
        break;
      case kBooted:
        ok = u.UsaBootDone && u.UsaZoomOn && u.UsaComOn && u.UsaAlertOn && u.UsaZoomImage > 0;
        break;
      case kCutIn:
        ok = u.UsaCircleW > 0 && !u.UsaMainMonitor;
        break;
    }
    ok = ok && currentScene() == Scene::Script;
  }
};

void BM_OverlayFrame(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  const Phase phase = static_cast<Phase>(state.range(2));
  OverlayFrame f(width, height, phase);
  if (!f.ok) {
    state.SkipWithError("the overlay scene did not reach its phase");
    return;
  }
  state.SetLabel(testRendererName());
  int rendered = testRenderedFrameCount();
  int step = 0;
  for (auto _ : state) {
    // The typewriter starts again every 78 frames; the cut-in stays in its growing circle.
    if (step % 78 == 0) {
      messageState().RevealChar = 0;
      messageState().RevealLine = 0;
      messageState().TextComplete = false;
    }
    if (phase == kCutIn && usaView().UsaCircleW >= 9 * width) {
      usaState().UsaCircleW = width / 10;
      usaState().UsaCircleH = height / 10;
    }
    ++step;
    benchmark::DoNotOptimize(runOneFrame());
  }
  state.counters["rendered"] = testRenderedFrameCount() - rendered;
}
BENCHMARK(BM_OverlayFrame)
    ->ArgNames({"w", "h", "phase"})
    ->Args({1280, 720, kBooted})
    ->Args({1920, 1080, kBooted})
    ->Args({1280, 720, kCutIn})
    ->Args({1920, 1080, kCutIn})
    ->Args({1280, 720, kNone})
    ->Args({1920, 1080, kNone})
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The whole boot at the given size, from @@armerOn to the first frame with every panel up: the
// frames it takes and the CPU time their work costs (the whole process, without the frame
// delay's sleeps, which the test clock stands in for). Its wall time is frames x the frame delay
// plus that work.
void BM_OverlayBoot(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    BenchGame session("usa-boot", width, height);
    if (!session.startScript("@@back,./back/battlefield.jpg\n"
                             "@@chara,560,80,3,3,./07/kurou_angry.png\n"
                             "@@armerOn\n" +
                                 BenchGame::fullMessage(),
                             3)) {
      state.SkipWithError("the overlay scene did not start");
      return;
    }
    setFrameDelayMs(15);
    state.ResumeTiming();
    frames = 0;
    while (!usaView().UsaBootDone && frames < 2000) {
      runOneFrame();
      ++frames;
    }
    state.PauseTiming();
    if (!usaView().UsaBootDone) state.SkipWithError("the boot did not end");
    state.ResumeTiming();
  }
  state.counters["frames"] = frames;
}
BENCHMARK(BM_OverlayBoot)
    ->ArgNames({"w", "h"})
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Iterations(2)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
