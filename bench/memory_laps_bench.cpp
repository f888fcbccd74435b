// Memory over an evening: the game at 1920 x 1080 plays every route of the demo from the title to
// its end and back (the usa route twice, through each showcase), three laps, with scripted input
// as the route replays play it. At the title, cold and after each lap, the resident memory and
// what holds it: the stage's image registry, every decoded picture, the effect surfaces, the font
// cache, the allocator (bytes in use, and free bytes it keeps); and the peak resident memory of
// each lap.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bench/bench_game.h"
#include "db/settings.h"
#include "platform/test_hooks.h"
#include "script/script_state.h"
#include "stage/stage_state.h"
#include "tests/support/scripted_player.h"

namespace {

struct Route {
  int answerX, answerY;
  std::vector<int> answers;
};

const Route kRoutes[] = {
    {480, 380, {3, 2}},  // usa
    {480, 380, {1, 2}},  // usa through the stage showcase
    {480, 380, {2, 1}},  // usa through the text showcase
    {1285, 380, {2}},    // wav
    {480, 510, {1}},     // maf
    {1285, 510, {3}},    // bst
};

constexpr double kMiB = 1024.0 * 1024.0;

// Runs the real frame loop, perFrame at every frame, until done or maxFrames.
bool runUntil(const std::function<bool()>& done, int maxFrames,
              const std::function<void()>& perFrame) {
  bool reached = false;
  const int start = testFrameCount();
  testSetFrameHook([&](int frame) {
    if (done()) {
      reached = true;
      testRequestClose();
    } else if (frame - start >= maxFrames) {
      testRequestClose();
    } else {
      perFrame();
    }
  });
  while (runOneFrame()) {
  }
  testSetFrameHook({});
  testCancelClose();
  return reached;
}

// The holders at the title, in MiB.
struct Holders {
  double rss = 0, anon = 0, file = 0, registry = 0, pictures = 0, surfaces = 0, fonts = 0,
         samples = 0, inUse = 0, kept = 0;
};

Holders holdersNow() {
  Holders h;
  h.rss = benchStatusMiB("VmRSS");
  h.anon = benchStatusMiB("RssAnon");
  h.file = benchStatusMiB("RssFile");
  std::set<int32_t> seen;
  size_t registry = 0;
  for (const GraphNode& node : stageView().GraphNodes) {
    if (node.image > 0 && seen.insert(node.image).second) registry += testImageBytes(node.image);
  }
  h.registry = static_cast<double>(registry) / kMiB;
  size_t pictures = 0, surfaces = 0;
  testImageByteTotals(&pictures, &surfaces);
  h.pictures = static_cast<double>(pictures) / kMiB;
  h.surfaces = static_cast<double>(surfaces) / kMiB;
  h.fonts = static_cast<double>(testFontCacheBytes()) / kMiB;
  h.samples = static_cast<double>(testKeptSampleBytes()) / kMiB;
  const struct mallinfo2 m = mallinfo2();
  h.inUse = static_cast<double>(m.uordblks + m.hblkhd) / kMiB;
  h.kept = static_cast<double>(m.fordblks) / kMiB;
  return h;
}

void report(benchmark::State& state, const char* name, const Holders& h) {
  const std::string n = name;
  state.counters[n + "_rss"] = h.rss;
  state.counters[n + "_rss_files"] = h.file;
  state.counters[n + "_registry"] = h.registry;
  state.counters[n + "_pictures"] = h.pictures;
  state.counters[n + "_surfaces"] = h.surfaces;
  state.counters[n + "_fonts"] = h.fonts;
  state.counters[n + "_kept_samples"] = h.samples;
  state.counters[n + "_alloc_used"] = h.inUse;
  state.counters[n + "_alloc_free"] = h.kept;
  std::printf(
      "memory %-6s rss %6.1f MiB (files %5.1f, anonymous %6.1f): registry %5.1f, pictures %5.1f, "
      "surfaces %5.1f, font cache %4.1f, kept samples %4.1f, allocator in use %6.1f, free kept "
      "%5.1f\n",
      name, h.rss, h.file, h.anon, h.registry, h.pictures, h.surfaces, h.fonts, h.samples, h.inUse,
      h.kept);
}

// Everything runs inside the frame loop (the title is a screen of its own frames, which a close
// request would end): the hook plays the routes one after another and measures at the title.
void BM_MemoryOverLaps(benchmark::State& state) {
  for (auto _ : state) {
    BenchGame session("memory-laps", 1920, 1080);
    if (!session.booted()) {
      state.SkipWithError("the game did not boot");
      return;
    }
    settingsSetSpeed(1);
    testSetWindowActive(true);
    auto atTitle = [] { return currentScene() == Scene::Title && menusView().TitleBack > 0; };
    constexpr int kRouteCount = static_cast<int>(sizeof kRoutes / sizeof kRoutes[0]);
    constexpr int kTitleFrames = 30;  // frames at the title before it is measured
    int lap = 0, route = -1, titleFrames = 0;
    std::unique_ptr<ScriptedPlayer> player;
    bool failed = false;
    // The highest resident memory seen at a frame of the first lap, with its holders and where.
    Holders highest;
    std::string highestAt;
    const bool done =
        runUntil([&] { return lap > 3 || failed; }, 3 * kRouteCount * 6000,
                 [&] {
                   if (player && !player->backAtTitle()) {
                     player->frame();
                     if (lap == 1 && benchStatusMiB("VmRSS") > highest.rss) {
                       highest = holdersNow();
                       highestAt = std::string(scriptView().cursor.path) + ":" +
                                   std::to_string(scriptView().cursor.lineIndex);
                     }
                     return;
                   }
                   // At the title (cold, or a route ended): wait, measure after a lap, start the
                   // next.
                   testClockAdvance(50);
                   if (!atTitle() || ++titleFrames < kTitleFrames) return;
                   titleFrames = 0;
                   if (lap == 0 || route == kRouteCount - 1) {
                     char name[16];
                     std::snprintf(name, sizeof name, lap == 0 ? "cold" : "lap%d", lap);
                     report(state, name, holdersNow());
                     if (lap > 0) {
                       const double peak = benchStatusMiB("VmHWM");
                       state.counters[std::string(name) + "_peak"] = peak;
                       std::printf("memory %-6s peak %6.1f MiB\n", name, peak);
                     }
                     ++lap;
                     route = -1;
                     benchResetPeakMemory();
                     if (lap > 3) return;
                   }
                   ++route;
                   const Route& r = kRoutes[route];
                   player = std::make_unique<ScriptedPlayer>(r.answerX, r.answerY, r.answers);
                   player->frame();
                 });
    if (!done || failed) state.SkipWithError("the laps did not end at the title");
    std::printf("memory highest frame of lap 1, at %s:\n", highestAt.c_str());
    report(state, "high", highest);
  }
}
BENCHMARK(BM_MemoryOverLaps)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
