// One frame of the script scene with a full stage: a background, five characters fading in, the
// past filter, speed lines and the message window typing, at 1280 x 720 and 1920 x 1080. CPU
// time is measured for the whole process (the renderer's threads included). The same frame with
// only the background and the message window is the baseline (full=0).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/app.h"
#include "app/game_state.h"
#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "script/loader.h"
#include "tests/support/game_test.h"

namespace fs = std::filesystem;

namespace {

// A private copy of the game folder as the working directory, the game booted and resized to
// the given back buffer, a script that builds the full stage in scene 1.
struct StageFrame {
  fs::path old, dir;
  bool ok = false;

  // full: the five characters, the past filter and the speed lines; otherwise only the
  // background and the message window (the baseline).
  StageFrame(int width, int height, bool full) {
    old = fs::current_path();
    dir = fs::temp_directory_path() / ("lanternfall-stage-bench-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::error_code ec;
    fs::copy(LANTERNFALL_GAME_DIR, dir, fs::copy_options::recursive, ec);
    fs::remove(dir / "lanternfall", ec);
    fs::current_path(dir);
    testResetPlatform();
    gameReset();
    testQueueAnswer(kAnswerNo);
    if (startUp() != 1) return;
    GameState& g = game();
    gfxSetScreenMode(width, height, 32, 60);
    g.shared.ScreenWidth = width;
    g.shared.ScreenHeight = height;
    g.shared.ScaleX = width / 1920.0;
    g.shared.ScaleY = height / 1080.0;
    const std::string line = "あいうえおかきくけこさしすせそたちつてとなにぬねのは";
    std::string script = "@@back,./back/room.jpg\n";
    if (full) {
      script +=
          "@@chara,0,80,3,3,./07/akane_normal.png\n"
          "@@chara,280,80,4,4,./07/shion_normal.png\n"
          "@@chara,560,80,5,5,./07/rei_normal.png\n"
          "@@chara,840,80,6,6,./07/kurou_normal.png\n"
          "@@chara,1120,80,7,7,./07/akane_smile.png\n"
          "@@filter,past\n"
          "@@run\n";
    }
    script += "@@name,茜\n@@message," + line + "$" + line + "$" + line + "\n";
    if (!writeScript("./script/bench.rvk5", script)) return;
    if (loadScript("./script/bench.rvk5", g.script.cursor) != 0) return;
    g.settings.speed = 3;
    g.shared.FrameDelayMs = 15;
    g.shared.SceneId = 1;
    testSetWindowActive(true);
    testSetMouse(width / 2, height / 2);
    for (int i = 0; i < 12; ++i) runOneFrame();
    int shown = 0;
    for (int s = 3; s <= 7; ++s) shown += g.stage.GraphViews[s].slot != 0 ? 1 : 0;
    bool stage = full ? shown == 5 && g.stage.PastFilter && g.stage.DashLines : shown == 0;
    ok = stage && g.shared.SceneId == 1 && g.msg.MessageLines[0][0] != '\0';
  }
  ~StageFrame() {
    shutdownGame();  // releases the single-instance guard for the next run
    testResetPlatform();
    gameReset();
    fs::current_path(old);
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

void BM_StageFrame(benchmark::State& state) {
  StageFrame f(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
               state.range(2) != 0);
  if (!f.ok) {
    state.SkipWithError("the stage scene did not start");
    return;
  }
  GameState& g = game();
  int rendered = testRenderedFrameCount();
  int step = 0;
  for (auto _ : state) {
    // The characters fade in again every 26 frames, the typewriter starts again every 78.
    if (step % 26 == 0) {
      for (int s = 3; s <= 7; ++s) {
        g.stage.GraphViews[s].bright = 0;
        g.stage.GraphViews[s].mode = 1;
      }
    }
    if (step % 78 == 0) {
      g.msg.RevealChar = 0;
      g.msg.RevealLine = 0;
      g.msg.TextComplete = false;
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
