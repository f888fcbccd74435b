// Two frames of the script scene at 1920 x 1080 on each drawing backend, CPU time of the whole
// process per frame (every thread included):
// - the full-stage text frame: a background, five 800 x 1000 characters standing, the message
//   window and three lines typing one character a frame (only the typed character changes);
// - the everything-moves frame: the background quaking, the five characters fading in, the
//   clock wipe turning, a CG cross-fading to another, and the window typing (the CG layer covers
//   the stage under it, so the characters are not seen);
// - the same without the CG layer, the quaking, fading stage in full view.
// The "rendered" counter is how many frames were drawn at all (a frame equal to the last one
// is not).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_game.h"
// The benchmark keeps the stage and the message moving by setting their records directly, so that
// every frame it measures moves the same.
#include "core/run_flags.h"
#include "core/scene.h"
#include "stage/effects.h"
#include "stage/message_state.h"
#include "stage/stage_internal.h"
#include "stage/stage_state.h"

namespace {

// The game booted at 1920 x 1080 on a backend, in scene 1 with the background, the five
// characters, two CG layers (moving only) and a message typing.
struct StageScene {
  BenchGame session;
  bool ok = false;

  StageScene(const char* backend, bool moving, bool cg)
      : session("moving-stage", 1920, 1080, backend), cg_(cg) {
    std::string script = "@@back,./back/room.jpg\n" + BenchGame::fiveCharacters();
    if (!session.startScript(script + BenchGame::fullMessage(), 3)) return;
    setFrameDelayMs(15);
    for (int i = 0; i < 40; ++i) runOneFrame();  // the characters have faded in
    int shown = 0;
    for (int s = 3; s <= 7; ++s) shown += stageView().GraphViews[s].slot != 0 ? 1 : 0;
    ok = shown == 5 && currentScene() == Scene::Script && messageView().MessageLines[0][0] != '\0';
    if (moving) {
      timePassedStart("null");
      GraphView& back = stageState().GraphViews[1];
      back.mode = kViewQuake;
      stageState().QuakeLimit = 1 << 30;  // shakes for the whole benchmark
      // Two CG pictures, one on each layer of the CG layer (step() cross-fades them).
      const char* cgs[2] = {"./08/com_a1.png", "./08/com_a2.png"};
      for (int k = 0; k < 2 && cg; ++k) {
        CgLayer& layer = stageState().CgLayers[k];
        if (layer.image > 0) gfxDeleteImage(layer.image);
        layer.image = gfxLoadImage(cgs[k], 0);
        ok = ok && layer.image > 0;
      }
    }
  }

  // Keeps everything moving: the typewriter starts again every 78 frames, and in the moving
  // scene the characters fade in again every 26 frames, the wipe turns again every 150 and the
  // CG layers swap every 50 (before the fading one is released at 0).
  void step(int frame, bool moving) {
    if (frame % 78 == 0) {
      messageState().RevealChar = 0;
      messageState().RevealLine = 0;
      messageState().TextComplete = false;
    }
    if (!moving) return;
    StageState& s = stageState();
    if (frame % 26 == 0) {
      for (int slot = 3; slot <= 7; ++slot) {
        s.GraphViews[slot].bright = 0;
        s.GraphViews[slot].mode = kViewFadeIn;
      }
    }
    if (frame % 150 == 0) {
      s.WipeIn = 0;
      s.WipeOut = 0;
      s.WipePhase = false;
      s.TimePassedActive = true;
      s.EffectMode = kEffectTimePassed;
    }
    if (cg_ && frame % 50 == 0) {
      s.CgIndex = frame % 100 == 0 ? 0 : 1;
      s.CgLayers[s.CgIndex].alpha = 0;
      s.CgLayers[s.CgIndex].state = kCgFadingIn;
      s.CgLayers[1 - s.CgIndex].alpha = 255;
      s.CgLayers[1 - s.CgIndex].state = kCgFadingOut;
      s.CgLayerOn = true;
    }
  }

 private:
  bool cg_;
};

void runScene(benchmark::State& state, const char* backend, bool moving, bool cg = false) {
  StageScene scene(backend, moving, cg);
  if (!scene.ok) {
    state.SkipWithError("the stage scene did not start on this backend");
    return;
  }
  state.SetLabel(testRendererName());
  int rendered = testRenderedFrameCount();
  int frame = 0;
  for (auto _ : state) {
    scene.step(frame++, moving);
    benchmark::DoNotOptimize(runOneFrame());
  }
  state.counters["rendered"] = testRenderedFrameCount() - rendered;
}

// The frames, each on both backends.
struct FrameCase {
  const char* name;
  bool moving, cg;
};
const FrameCase kFrames[] = {{"FullStageTextFrame", false, false},
                             {"EverythingMovesFrame", true, true},
                             {"EverythingButTheCgMovesFrame", true, false}};

const bool kRegistered = [] {
  for (const FrameCase& f : kFrames) {
    for (const char* backend : {"Software", "OpenGL"}) {
      const std::string name = std::string("BM_") + f.name + "1080" + backend;
      const char* driver = std::string(backend) == "Software" ? "software" : "opengl";
      benchmark::RegisterBenchmark(
          name.c_str(), [f, driver](benchmark::State& s) { runScene(s, driver, f.moving, f.cg); })
          ->MeasureProcessCPUTime()
          ->UseRealTime()
          ->Unit(benchmark::kMillisecond);
    }
  }
  return true;
}();

}  // namespace
