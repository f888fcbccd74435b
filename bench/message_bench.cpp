// One frame of the script scene with a full message window (name, three lines of 26 full-width
// characters, window, toolbar, click-wait icon) at 1280 x 720 and 960 x 540: the frame as it
// stands (the platform may skip re-rendering an unchanged frame) and a frame whose text has just
// changed (the typewriter).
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

// A private copy of the game folder as the working directory, the game booted in a window of
// the given size, a script showing one full message in scene 1.
struct MessageFrame {
  fs::path old, dir;
  bool ok = false;

  MessageFrame(int width, int height) {
    old = fs::current_path();
    dir = fs::temp_directory_path() / ("lanternfall-message-bench-" + std::to_string(getpid()));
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
    std::string script = "@@back,./back/room.jpg\n@@name,茜\n@@message," + line + "$" + line +
                         "$" + line + "\n";
    if (!writeScript("./script/bench.rvk5", script)) return;
    if (loadScript("./script/bench.rvk5", g.script.cursor) != 0) return;
    g.settings.speed = 1;
    g.shared.SceneId = 1;
    testSetWindowActive(true);
    testSetMouse(width / 2, height / 2);
    for (int i = 0; i < 30; ++i) runOneFrame();
    ok = g.msg.TextComplete && g.shared.SceneId == 1;
  }
  ~MessageFrame() {
    shutdownGame();  // releases the single-instance guard for the next run
    testResetPlatform();
    gameReset();
    fs::current_path(old);
    std::error_code ec;
    fs::remove_all(dir, ec);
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
  MessageState& m = game().msg;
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
BENCHMARK(BM_MessageFrameTyping)->Args({1280, 720})->Args({960, 540})->Unit(benchmark::kMillisecond);

}  // namespace
