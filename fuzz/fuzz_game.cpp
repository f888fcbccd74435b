// The fuzzing targets' game folder copy and headless boot.
#include "fuzz/fuzz_game.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/frame_loop.h"
#include "app/lifecycle.h"
#include "core/display.h"
#include "core/run_flags.h"
#include "core/scene.h"
#include "db/database.h"
#include "platform/leak_suppressions.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "platform/test_hooks.h"
#include "script/flow.h"
#include "stage/effects.h"
#include "stage/graph.h"
#include "stage/message_window.h"

namespace fs = std::filesystem;

// Leaks inside the system libraries (fontconfig, the drivers) are theirs, as in the tests; SDL's
// own error text of a failed decode too (kept per thread by SDL).
extern "C" const char* __lsan_default_suppressions() {
  static const std::string all =
      std::string(leakSuppressionsOfSystemLibraries()) + "leak:libSDL2\n";
  return all.c_str();
}
extern "C" const char* __asan_default_options() { return sanitizerRuntimeOptions(); }

// An 8 x 8 RGBA PNG.
const uint8_t kTinyPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x08, 0x08, 0x06, 0x00, 0x00, 0x00, 0xc4,
    0x0f, 0xbe, 0x8b, 0x00, 0x00, 0x00, 0x12, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0x68,
    0x70, 0x50, 0xf8, 0x8f, 0x0f, 0x33, 0x8c, 0x0c, 0x05, 0x00, 0x97, 0xfb, 0x77, 0xc1, 0x69,
    0x31, 0xf3, 0x24, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

namespace {

// Every picture of the folder archives ("NN.rvk5") written again as the tiny PNG, under the same
// key and names: the overlay reads a dozen pictures from its archive each time a save restores it.
void shrinkArchivedPictures() {
  const std::string key = dbReadArchiveKey();
  for (const fs::directory_entry& e : fs::directory_iterator(".")) {
    if (!e.is_regular_file() || e.path().extension() != ".rvk5") continue;
    std::vector<ArchiveEntry> entries;
    std::string error;
    if (archiveList(e.path().string(), key, entries, error) != 0) continue;
    const fs::path folder = fs::path("tiny-archive") / e.path().stem();
    fs::create_directories(folder);
    for (const ArchiveEntry& entry : entries) {
      const std::string ext = fs::path(entry.name).extension().string();
      std::vector<uint8_t> bytes;
      if (ext == ".png" || ext == ".jpg") {
        bytes.assign(kTinyPng, kTinyPng + sizeof kTinyPng);
      } else if (archiveRead(e.path().string(), key, entry.name, bytes) != 0) {
        continue;
      }
      fuzzWrite((folder / entry.name).string(), bytes.data(), bytes.size());
    }
    if (archiveWrite(folder.string(), e.path().string(), key, error) != 0) {
      std::fprintf(stderr, "fuzz: cannot write %s again: %s\n", e.path().c_str(), error.c_str());
      std::exit(2);
    }
    fs::remove_all("tiny-archive");
  }
}

}  // namespace

void fuzzEnterGameCopy(bool tinyPictures) {
  // SQLite's own allocations are the library's, not the game's, and each would cost a sanitizer
  // allocation (a third of a save target's input).
  dbAllocateOutsideTheSanitizer();
  const char* from = LANTERNFALL_FUZZ_GAME_DIR;
  if (!fs::is_directory(from)) {
    std::fprintf(stderr, "fuzz: no game folder at %s (run make build first)\n", from);
    std::exit(2);
  }
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  std::string base = fs::is_directory("/dev/shm") ? "/dev/shm" : fs::temp_directory_path().string();
  std::string pattern = base + "/lanternfall-fuzz-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("fuzz: mkdtemp");
    std::exit(2);
  }
  fs::copy(from, pattern, fs::copy_options::recursive);
  fs::remove(fs::path(pattern) / "lanternfall");
  if (chdir(pattern.c_str()) != 0) std::exit(2);
  // The copy goes when the process ends (registered first, it runs after the game's own ends):
  // in fork mode every job is a process of its own, and copies left in /dev/shm fill the memory.
  static std::string copy;
  copy = pattern;
  std::atexit([] {
    std::error_code ec;
    if (chdir("/") == 0) fs::remove_all(copy, ec);
  });
  if (tinyPictures) {
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(".")) {
      const std::string ext = e.path().extension().string();
      if (e.is_regular_file() && (ext == ".png" || ext == ".jpg"))
        fuzzWrite(e.path().string(), kTinyPng, sizeof kTinyPng);
      if (e.is_regular_file() && ext == ".mp4")
        fs::copy_file(LANTERNFALL_FUZZ_TINY_MOVIE, e.path(), fs::copy_options::overwrite_existing);
    }
    shrinkArchivedPictures();
  }
  if (!std::freopen("/dev/null", "w", stdout)) std::exit(2);
}

void fuzzBootGame() {
  testResetPlatform();
  gameReset();
  testQueueAnswer(kAnswerNo);
  if (startUp() != 1) {
    std::fprintf(stderr, "fuzz: the game did not start\n");
    std::exit(2);
  }
  // The platform ends before the process's own objects go (the mixer thread reads the sounds).
  static bool ending = false;
  if (!ending) std::atexit([] { sysEnd(); });
  ending = true;
  gfxSetScreenMode(160, 90, 32, 60);
  setScreenSize(160, 90);
  testSetWindowActive(true);
  changeScene(Scene::Script);
  setScriptStopped(true);
}

void fuzzFrames(int n) {
  for (int i = 0; i < n; ++i) {
    const Scene s = currentScene();
    if (s != Scene::Script && !isMovieScene(s) && s != Scene::Backlog) changeScene(Scene::Script);
    setScriptStopped(true);              // the lines come from the fuzzer, not from the script
    if (!runOneFrame()) fuzzBootGame();  // the frame asked the program to end: start again
  }
}

void fuzzResetStage() {
  movieRelease();
  if (currentScene() != Scene::Script) changeScene(Scene::Script);
  effectsReset();
  stageReset();
  messageWindowReset();
  setStageHold(false);
  setAwaitClick(0);
  setChoicePending(false);
}

bool fuzzWrite(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}
