// One save and one load of a staged scene at 1280 x 720: writeSave from the game state to the
// COMMIT, the thumbnail in its place and shown on the page, and a load from reading the slot to
// the restored frame presented (the frame loop's Now Loading frame, the restore and the first
// frame of the scene); and one frame of the save screen at 1920 x 1080.
#include <benchmark/benchmark.h>

#include "bench/bench_game.h"
#include "saves/save_state.h"
// The benchmark draws a slot page with its looks set directly (saves/saves_internal.h).
#include "core/run_flags.h"
#include "core/scene.h"
#include "db/database.h"
#include "saves/save_load.h"
#include "saves/saves_internal.h"
#include "saves/slot_page.h"
#include "stage/backlog.h"
#include "stage/effects.h"
#include "stage/message_state.h"
#include "stage/sound.h"

namespace {

const char* const kScene =
    "@@back,./back/room.jpg\n"
    "@@chara,100,50,3,2,./07/akane_normal.png\n"
    "@@chara,1100,60,7,5,./07/shion_normal.png\n"
    "@@chara,600,70,12,20,./07/rei_normal.png\n"
    "@@bgm,./bgm/Daily.mp3\n"
    "@@filter,past\n";

// The scene above with a full message, shown whole, and the screen picture a save takes.
struct SavedScene {
  BenchGame session;
  bool ok = false;

  SavedScene() : session("save", 1280, 720) {
    if (!session.startScript(kScene + BenchGame::fullMessage() + "@@message,x$emp$emp\n", 1)) {
      return;
    }
    for (int i = 0; i < 60; ++i) runOneFrame();
    ok = messageView().TextComplete && runFlags().AwaitClick == 1 &&
         gfxSaveScreenPng(0, 0, 1280, 720, "./save/kari.png", -1) == 0;
  }
};

void BM_WriteSave(benchmark::State& state) {
  SavedScene s;
  if (!s.ok) {
    state.SkipWithError("the scene did not start");
    return;
  }
  // As on the save screen, which decodes its picture once when it opens.
  saveState().ScreenPicture = gfxLoadImage("./save/kari.png", 0);
  for (auto _ : state) {
    if (writeSave(7) != 0) state.SkipWithError("the save failed");
  }
}
BENCHMARK(BM_WriteSave)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadToTheRestoredFrame(benchmark::State& state) {
  SavedScene s;
  if (!s.ok || writeSave(7) != 0) {
    state.SkipWithError("the scene did not start");
    return;
  }
  for (auto _ : state) {
    DbSave save;
    if (readSave(7, &save) != 0) {
      state.SkipWithError("the slot cannot be read");
      break;
    }
    gfxClearScreen();
    gfxPresent();  // the Now Loading frame
    backlogClear();
    seReleaseAll();
    cgClear();
    if (restoreSavedGame(7, save) != 0) state.SkipWithError("the restore failed");
    runOneFrame();  // the restored frame, presented
    benchmark::DoNotOptimize(messageView().LastLineLen);
  }
}
BENCHMARK(BM_LoadToTheRestoredFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// A frame of the save screen at 1920 x 1080 with ten saved slots, a slot under the pointer
// changing every frame (so the frame is drawn, not skipped as unchanged): what a press waits for
// before the screen reads it, besides the frame delay.
void BM_SaveScreenFrame(benchmark::State& state) {
  BenchGame session("save-screen", 1920, 1080);
  if (!session.startScript(kScene + BenchGame::fullMessage() + "@@message,x$emp$emp\n", 1)) {
    state.SkipWithError("the scene did not start");
    return;
  }
  for (int i = 0; i < 60; ++i) runOneFrame();
  gfxSaveScreenPng(0, 0, 1920, 1080, "./save/kari.png", -1);
  for (int id = 1; id <= 10; ++id) writeSave(id);
  changeScene(Scene::Save);
  loadSlotPageImages();
  readSlotPage(0);
  int k = 0;
  for (auto _ : state) {
    saveState().BarLook[k] = kSlotLookOff;
    k = (k + 1) % 10;
    saveState().BarLook[k] = kSlotLookOver;
    gfxClearScreen();
    drawSlotPage();
    gfxPresent();
  }
  releaseSlotPageImages();
  changeScene(Scene::Script);
}
BENCHMARK(BM_SaveScreenFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
