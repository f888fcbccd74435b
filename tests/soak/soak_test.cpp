// A random-input soak over every scene: clicks anywhere, right clicks, the wheel, Enter, Ctrl,
// E, A and Shift + S, with the test clock jumping now and then, from the title through the
// routes, the backlog, the save, load and configuration screens and the extras. At every entry
// of the title (the scene everything comes back to), once the title has run its entry, the live
// platform handles (but those the title keeps by design up to a bound: the sound effects' ring,
// the image registry, the music track, the attack cover) and the memory in use are taken: once
// the first visits have loaded what lives for the whole run, neither grows.
// make test runs a short soak; LANTERNFALL_SOAK_FRAMES sets its length (make soak FRAMES=N),
// LANTERNFALL_SOAK_SEED the seed of its random input (make soak SEED=N; it prints the seed).
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator counts what the program holds (malloc's own figures do not).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "app/lifecycle.h"
#include "core/display.h"
#include "core/scene.h"
#include "stage/sound_state.h"
#include "stage/stage_state.h"
#include "tests/support/flow_scene.h"

namespace {

// Bytes the program's heap holds now.
size_t heapInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
#endif
}

// The largest resident size of the process so far, in kilobytes.
long peakResidentKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.compare(0, 6, "VmHWM:") == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

// The live platform handles but those that a title entry keeps by design, each up to a bound:
// the sound effects' ring (up to ten: a route's end and its movies keep the route's effects for
// the next one), the image registry (up to twenty pictures: the way back to the title frees the
// stage's slots, not the registry's entries, which live until they are registered again), the
// music track (stopped, kept until the next track replaces it) and the attack transition's cover
// picture (loaded again at each reset). Which of them are loaded at a title entry depends on the
// route that ended there; a holder of anything else shows in the rest.
int handlesBesideTheBoundedKeeps() {
  int kept = 0;
  for (SoundHandle h : soundView().SeSlots) kept += h > 0 ? 1 : 0;
  for (int n = 1; n <= 20; ++n) kept += stageView().GraphNodes[n].image > 0 ? 1 : 0;
  kept += soundView().BgmHandle > 0 ? 1 : 0;
  kept += stageView().AttackCover > 0 ? 1 : 0;
  return testLiveHandleCount() - kept;
}

struct Visit {
  int frame;
  int handles;
  size_t heap;
};

class Soak : public FlowScene {};

TEST_F(Soak, RandomInputOverEverySceneKeepsHandlesAndMemoryFlat) {
  const char* asked = std::getenv("LANTERNFALL_SOAK_FRAMES");
  const int frames = asked ? std::atoi(asked) : 6000;
  ASSERT_EQ(execSql("UPDATE t_parameter SET speed = 2;"), kDbOk);
  bootGame(kAnswerNo);
  testSetWindowActive(true);
  const char* seedAsked = std::getenv("LANTERNFALL_SOAK_SEED");
  const unsigned long seed =
      seedAsked && *seedAsked ? std::strtoul(seedAsked, nullptr, 10) : 20261231;
  std::printf("soak: %d frames, seed %lu\n", frames, seed);
  std::mt19937 rng(static_cast<std::mt19937::result_type>(seed));
  auto chance = [&](int percent) { return static_cast<int>(rng() % 100) < percent; };

  std::map<int, int> sceneFrames;  // scene -> frames spent there
  std::map<int, int> endsIn;       // scene -> runs that ended from it
  std::vector<Visit> visits;       // the title's entries
  Scene last = currentScene();
  bool down = false, rightDown = false;
  int ctrlFrames = 0, sessions = 1, done = 0, titleFrames = 0;
  constexpr int kSettledTitleFrames = 5;
  while (done < frames) {
    // One call for the whole soak: the loop of frames ends by a close request, which a menu
    // running its own frames would take as the window closed.
    const int start = done;
    runUntil([&] { return done >= frames; }, frames - start + 1,
             [&](int) {
               ++done;
               const Scene scene = currentScene();
               ++sceneFrames[static_cast<int>(scene)];
               // Taken once the title has run its entry (it releases what the scene before it
               // held): the fifth frame in a row in the title.
               titleFrames = scene == Scene::Title ? titleFrames + 1 : 0;
               if (titleFrames == kSettledTitleFrames) {
                 visits.push_back({done, handlesBesideTheBoundedKeeps(), heapInUse()});
               }
               last = scene;
               if (chance(3)) testClockAdvance(static_cast<int32_t>(rng() % 3000));
               testClockAdvance(20);
               const int w = display().ScreenWidth, h = display().ScreenHeight;
               int x = static_cast<int>(rng() % static_cast<unsigned>(w));
               int y = static_cast<int>(rng() % static_cast<unsigned>(h));
               // Not the title's own exit button: the run would end there.
               const bool onExit = scene == Scene::Title && x >= 1178 * display().ScaleX &&
                                   x <= 1818 * display().ScaleX && y >= 957 * display().ScaleY &&
                                   y <= 1017 * display().ScaleY;
               testSetMouse(onExit ? w / 4 : x, onExit ? h / 4 : y);
               if (down || rightDown) {
                 testSetMouseButtons(0);
                 down = rightDown = false;
               } else if (!onExit && chance(22)) {
                 testSetMouseButtons(kMouseLeft);
                 down = true;
               } else if (chance(4)) {
                 testSetMouseButtons(kMouseRight);
                 rightDown = true;
               }
               // In the title the wheel moves the pointer between the buttons, onto its exit too.
               if (scene != Scene::Title && chance(5)) testAddWheel(chance(50) ? 1 : -1);
               testSetKey(kKeyEnter, scene != Scene::Title && chance(4));
               if (ctrlFrames > 0) --ctrlFrames;
               if (chance(1)) ctrlFrames = 5 + static_cast<int>(rng() % 40);
               testSetKey(kKeyLCtrl, ctrlFrames > 0);
               testSetKey(kKeyE, chance(1));
               testSetKey(kKeyA, chance(1));
               const bool shot = chance(1);
               testSetKey(kKeyLShift, shot);
               testSetKey(kKeyS, shot);
             });
    if (done < frames) {
      ++endsIn[static_cast<int>(last)];
      // A way out of the game was found (a menu's game end): a new run goes on.
      testResetPlatform();
      gameReset();
      ++sessions;
      last = Scene::Quit;
      titleFrames = 0;
      bootGame(kAnswerNo);
      testSetWindowActive(true);
      ASSERT_EQ(execSql("UPDATE t_parameter SET speed = 2;"), kDbOk);
    }
  }
  testReleaseAllInput();

  std::string seen;
  for (const auto& [scene, n] : sceneFrames) {
    seen += " " + std::to_string(scene) + ":" + std::to_string(n);
  }
  std::printf("soak: %d frames, %d runs, scenes (scene:frames)%s\n", frames, sessions,
              seen.c_str());
  std::string ends;
  for (const auto& [scene, n] : endsIn)
    ends += " " + std::to_string(scene) + ":" + std::to_string(n);
  std::printf("soak: runs ended from (scene:runs)%s\n", ends.c_str());
  std::printf("soak: %zu title entries; peak resident %ld kB\n", visits.size(), peakResidentKb());
  for (size_t i = 0; i < visits.size(); ++i) {
    std::printf(
        "soak: title entry at frame %d: %d handles (the bounded keeps aside), %zu heap "
        "bytes\n",
        visits[i].frame, visits[i].handles, visits[i].heap);
  }
  RecordProperty("titleEntries", static_cast<int>(visits.size()));
  EXPECT_GE(sceneFrames.size(), 4u) << "the input reached few scenes:" << seen;
  // After the first half of the title's entries (what lives for the whole run is loaded by
  // then) the second half holds no more handles, and no more memory than a little slack.
  if (visits.size() >= 4) {
    const size_t half = visits.size() / 2;
    int firstHandles = 0, laterHandles = 0;
    size_t firstHeap = 0, laterHeap = 0;
    for (size_t i = 0; i < visits.size(); ++i) {
      int& hs = i < half ? firstHandles : laterHandles;
      size_t& heap = i < half ? firstHeap : laterHeap;
      hs = std::max(hs, visits[i].handles);
      heap = std::max(heap, visits[i].heap);
    }
    EXPECT_LE(laterHandles, firstHandles) << "live handles grew";
    EXPECT_LE(laterHeap, firstHeap + (8u << 20)) << "memory in use grew";
  }
}

}  // namespace
