// One frame of the script scene with a full stage: a background, five characters fading in, the
// past filter, speed lines and the message window typing, at 1280 x 720 and 1920 x 1080. CPU
// time is measured for the whole process (the renderer's threads included). The same frame with
// only the background and the message window is the baseline (full=0).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_game.h"
#include "stage/message_state.h"
#include "stage/stage_state.h"
// The benchmark keeps the stage and the message moving by setting their records directly, so that
// every frame it measures moves the same.
#include "core/run_flags.h"
#include "core/scene.h"
#include "stage/stage_internal.h"

namespace {

// The game booted in a back buffer of the given size, a script that builds the full stage in
// the script scene.
struct StageFrame {
  BenchGame session;
  bool ok = false;

  // full: the five characters, the past filter and the speed lines; otherwise only the
  // background and the message window (the baseline).
  StageFrame(int width, int height, bool full) : session("stage", width, height) {
    std::string script = "@@back,./back/room.jpg\n";
    if (full) {
      script += BenchGame::fiveCharacters() +
                "@@filter,past\n"
                "@@run\n";
    }
    if (!session.startScript(script + BenchGame::fullMessage(), 3)) return;
    setFrameDelayMs(15);
    for (int i = 0; i < 12; ++i) runOneFrame();
    int shown = 0;
    for (int s = 3; s <= 7; ++s) shown += stageView().GraphViews[s].slot != 0 ? 1 : 0;
    bool stage = full ? shown == 5 && stageView().PastFilter && stageView().DashLines : shown == 0;
    ok = stage && currentScene() == Scene::Script && messageView().MessageLines[0][0] != '\0';
  }
};

void BM_StageFrame(benchmark::State& state) {
  StageFrame f(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
               state.range(2) != 0);
  if (!f.ok) {
    state.SkipWithError("the stage scene did not start");
    return;
  }
  int rendered = testRenderedFrameCount();
  int step = 0;
  for (auto _ : state) {
    // The characters fade in again every 26 frames, the typewriter starts again every 78.
    if (step % 26 == 0) {
      for (int s = 3; s <= 7; ++s) {
        stageState().GraphViews[s].bright = 0;
        stageState().GraphViews[s].mode = 1;
      }
    }
    if (step % 78 == 0) {
      messageState().RevealChar = 0;
      messageState().RevealLine = 0;
      messageState().TextComplete = false;
    }
    ++step;
    benchmark::DoNotOptimize(runOneFrame());
  }
  state.counters["rendered"] = testRenderedFrameCount() - rendered;
}
BENCHMARK(BM_StageFrame)
    ->ArgNames({"w", "h", "full"})
    ->Args({1280, 720, 1})
    ->Args({1920, 1080, 1})
    ->Args({1280, 720, 0})
    ->Args({1920, 1080, 0})
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
