// The game booted for a scene benchmark: a private copy of the game folder as the working
// directory, the start-up up to the frame loop, the back buffer resized to the benchmark's size,
// and a script of the benchmark's own running in the script scene. Everything is undone when the
// object goes.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "app/frame_loop.h"
#include "app/lifecycle.h"
#include "core/display.h"
#include "core/scene.h"
#include "db/settings.h"
#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "platform/test_hooks_gfx.h"
#include "script/loader.h"
#include "tests/support/game_test.h"

class BenchGame {
 public:
  // Copies the game folder to a temp folder named lanternfall-NAME-bench-PID, enters it, boots
  // the game on the drawing backend named ("" = the one the machine chooses) and resizes the back
  // buffer to width x height (the scale follows). booted() tells whether start-up reached the
  // frame loop.
  BenchGame(const char* name, int width, int height, const char* backend = "")
      : width_(width), height_(height) {
    namespace fs = std::filesystem;
    old_ = fs::current_path();
    dir_ = fs::temp_directory_path() /
           ("lanternfall-" + std::string(name) + "-bench-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::error_code ec;
    fs::copy(LANTERNFALL_GAME_DIR, dir_, fs::copy_options::recursive, ec);
    fs::remove(dir_ / "lanternfall", ec);
    fs::current_path(dir_);
    testResetPlatform();
    testForceRenderDriver(backend);
    gameReset();
    testQueueAnswer(kAnswerNo);
    if (startUp() != 1) return;
    gfxSetScreenMode(width, height, 32, 60);
    setScreenSize(width, height);
    booted_ = true;
  }
  BenchGame(const BenchGame&) = delete;
  BenchGame& operator=(const BenchGame&) = delete;
  ~BenchGame() {
    shutdownGame();  // releases the single-instance guard for the next run
    testResetPlatform();
    testForceRenderDriver("");
    gameReset();
    std::filesystem::current_path(old_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  bool booted() const { return booted_; }

  // Writes the script text (Shift-JIS lines) as ./script/bench.rvk5, loads it and enters the script
  // scene at the given speed, the window active and the mouse in the middle of the back buffer.
  // Returns false when the game did not boot or the script cannot be written or loaded.
  bool startScript(const std::string& text, int speed) {
    if (!booted_) return false;
    if (!writeScript("./script/bench.rvk5", text)) return false;
    if (loadScript("./script/bench.rvk5") != 0) return false;
    settingsSetSpeed(speed);
    changeScene(Scene::Script);
    testSetWindowActive(true);
    testSetMouse(width_ / 2, height_ / 2);
    return true;
  }

  // Script lines of the five 800 x 1000 characters of a full stage, side by side in slots 3 to 7.
  static std::string fiveCharacters() {
    return "@@chara,0,80,3,3,./07/akane_normal.png\n"
           "@@chara,280,80,4,4,./07/shion_normal.png\n"
           "@@chara,560,80,5,5,./07/rei_normal.png\n"
           "@@chara,840,80,6,6,./07/kurou_normal.png\n"
           "@@chara,1120,80,7,7,./07/akane_smile.png\n";
  }

  // Script lines of a full message: the name 茜 and three lines of 26 full-width characters.
  static std::string fullMessage() {
    const std::string line = "あいうえおかきくけこさしすせそたちつてとなにぬねのは";
    return "@@name,茜\n@@message," + line + "$" + line + "$" + line + "\n";
  }

 private:
  std::filesystem::path old_, dir_;
  int width_, height_;
  bool booted_ = false;
};

// The peak of this process's resident memory is set back to what is resident now.
inline void benchResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

// A field of /proc/self/status in MiB ("VmHWM", "VmRSS", "RssAnon", ...); 0 when missing.
inline double benchStatusMiB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string key = std::string(field) + ":";
  while (std::getline(status, line)) {
    if (line.compare(0, key.size(), key) == 0) return std::stod(line.substr(key.size())) / 1024.0;
  }
  return 0;
}
