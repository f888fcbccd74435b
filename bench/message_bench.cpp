// One frame of the script scene with a full message window (name, three lines of 26 full-width
// characters, window, toolbar, click-wait icon) at 1280 x 720 and 960 x 540: the frame as it
// stands (the platform may skip re-rendering an unchanged frame) and a frame whose text has just
// changed (the typewriter).
#include <benchmark/benchmark.h>

#include "bench/bench_game.h"
#include "stage/message_state.h"
// The benchmark keeps the stage and the message moving by setting their records directly, so that
// every frame it measures moves the same.
#include "core/scene.h"
#include "stage/stage_internal.h"

namespace {

// The game booted in a back buffer of the given size, a script showing one full message in
// the script scene.
struct MessageFrame {
  BenchGame session;
  bool ok = false;

  MessageFrame(int width, int height) : session("message", width, height) {
    if (!session.startScript("@@back,./back/room.jpg\n" + BenchGame::fullMessage(), 1)) return;
    for (int i = 0; i < 30; ++i) runOneFrame();
    ok = messageView().TextComplete && currentScene() == Scene::Script;
  }
};

void BM_MessageFrameStill(benchmark::State& state) {
  MessageFrame f(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!f.ok) {
    state.SkipWithError("the message scene did not start");
    return;
  }
  int rendered = testRenderedFrameCount();
  int ran = 0;
  for (auto _ : state) ran += runOneFrame() ? 1 : 0;
  if (ran != state.iterations()) state.SkipWithError("the frame loop ended");
  state.counters["rendered"] = testRenderedFrameCount() - rendered;
}
BENCHMARK(BM_MessageFrameStill)->Args({1280, 720})->Args({960, 540})->Unit(benchmark::kMillisecond);

void BM_MessageFrameTyping(benchmark::State& state) {
  MessageFrame f(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!f.ok) {
    state.SkipWithError("the message scene did not start");
    return;
  }
  MessageState& m = messageState();
  int rendered = testRenderedFrameCount();
  int step = 0;
  int ran = 0;
  for (auto _ : state) {
    // The typewriter from the start again every 78 frames: each frame shows one more character.
    if (step++ % 78 == 0) {
      m.RevealChar = 0;
      m.RevealLine = 0;
      m.TextComplete = false;
    }
    ran += runOneFrame() ? 1 : 0;
  }
  if (ran != state.iterations()) state.SkipWithError("the frame loop ended");
  state.counters["rendered"] = testRenderedFrameCount() - rendered;
}
BENCHMARK(BM_MessageFrameTyping)
    ->Args({1280, 720})
    ->Args({960, 540})
    ->Unit(benchmark::kMillisecond);

}  // namespace
