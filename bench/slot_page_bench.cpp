// The slot pages with 100 saves at 1920 x 1080: opening the load screen's page (its pictures, the
// page read, the first frame drawn and presented), turning to a page, and the memory the visit of
// all ten pages takes. CPU time is the whole process's (pictures decode on several threads).
//   older:1  the saves have no small copies yet (written before there were any): the first page
//            that shows a save makes its small copy, once
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/bench_game.h"
#include "core/scene.h"
#include "saves/save_load.h"
#include "saves/save_state.h"
#include "saves/slot_page.h"
#include "stage/message_state.h"

namespace {

// The game at a full stage with a message, and 100 saves of it.
struct HundredSaves {
  BenchGame session;
  bool ok = false;

  HundredSaves() : session("slot-page", 1920, 1080) {
    const std::string scene = "@@back,./back/room.jpg\n" + BenchGame::fiveCharacters() +
                              BenchGame::fullMessage() + "@@message,x$emp$emp\n";
    if (!session.startScript(scene, 1)) return;
    for (int i = 0; i < 60; ++i) runOneFrame();
    takeSaveScreenPicture();
    for (int id = 1; id <= kSlotCount; ++id) {
      if (writeSave(id) != 0) return;
    }
    ok = true;
  }
};

void dropSmallCopies() {
  for (int id = 1; id <= kSlotCount; ++id) fileDelete(slotSmallThumbnailPath(id).c_str());
}

void drawFrame() {
  gfxClearScreen();
  drawSlotPage();
  gfxPresent();
}

void BM_SlotPageOpen(benchmark::State& state) {
  HundredSaves saves;
  if (!saves.ok) {
    state.SkipWithError("the saves were not written");
    return;
  }
  const bool older = state.range(0) != 0;
  changeScene(Scene::Load);
  for (auto _ : state) {
    if (older) {
      state.PauseTiming();
      dropSmallCopies();
      state.ResumeTiming();
    }
    loadSlotPageImages();
    readSlotPage(0);
    drawFrame();
    releaseSlotPageImages();
  }
  changeScene(Scene::Script);
}
BENCHMARK(BM_SlotPageOpen)
    ->ArgName("older")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// Turning to the next page, through all ten (each page read from its files, as the screen's
// cache holds three); again:1 turns between two pages, which the cache holds.
void BM_SlotPageTurn(benchmark::State& state) {
  HundredSaves saves;
  if (!saves.ok) {
    state.SkipWithError("the saves were not written");
    return;
  }
  const bool again = state.range(0) != 0;
  changeScene(Scene::Load);
  loadSlotPageImages();
  readSlotPage(0);
  drawFrame();
  int page = 0;
  for (auto _ : state) {
    page = again ? 1 - page : (page + 1) % 10;
    readSlotPage(page);
    drawFrame();
  }
  releaseSlotPageImages();
  changeScene(Scene::Script);
}
BENCHMARK(BM_SlotPageTurn)
    ->ArgName("again")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// One visit of the ten pages, the load screen opened and left: the peak resident memory during
// it, what stays afterwards, and the bytes of one thumbnail (its file, its pixels).
void BM_SlotPagesVisited(benchmark::State& state) {
  HundredSaves saves;
  if (!saves.ok) {
    state.SkipWithError("the saves were not written");
    return;
  }
  if (state.range(0) != 0) dropSmallCopies();
  changeScene(Scene::Load);
  double before = 0, peak = 0, after = 0;
  for (auto _ : state) {
    before = benchStatusMiB("VmRSS");
    benchResetPeakMemory();
    loadSlotPageImages();
    for (int page = 0; page < 10; ++page) {
      readSlotPage(page);
      drawFrame();
    }
    releaseSlotPageImages();
    peak = benchStatusMiB("VmHWM");
    after = benchStatusMiB("VmRSS");
  }
  changeScene(Scene::Script);
  std::vector<uint8_t> bytes;
  fileReadAll(slotSmallThumbnailPath(1).c_str(), bytes);
  int w = 0, h = 0;
  const ImageHandle small = gfxLoadImage(slotSmallThumbnailPath(1).c_str(), 0);
  gfxImageSize(small, &w, &h);
  gfxDeleteImage(small);
  state.counters["rss_before_MiB"] = before;
  state.counters["peak_MiB"] = peak;
  state.counters["rss_after_MiB"] = after;
  state.counters["thumb_file_KiB"] = static_cast<double>(bytes.size()) / 1024.0;
  state.counters["thumb_pixels_KiB"] = w * h * 4 / 1024.0;
}
BENCHMARK(BM_SlotPagesVisited)
    ->ArgName("older")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
