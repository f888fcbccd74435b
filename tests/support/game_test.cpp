// The game-test fixture: a private copy of the game folder, a fresh state and platform.
#include "tests/support/game_test.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "app/frame_loop.h"
#include "app/lifecycle.h"
#include "db/database.h"
#include "script/scramble.h"

namespace fs = std::filesystem;

// Folders whose files the game only reads: their files are hard-linked into the copy (falling
// back to a copy across file systems). Everything else (the databases, scripts, saves,
// screenshots) is copied, so a test can change it freely.
static bool readOnlyFolder(const fs::path& name) {
  static const char* const kFolders[] = {"01", "02", "03", "04",   "05",  "06",
                                         "07", "08", "09", "back", "bgm", "se"};
  for (const char* f : kFolders) {
    if (name == f) return true;
  }
  return false;
}

// Copies the game folder without the program binary (tests link the game themselves).
// top: the game folder itself, whose archives ("NN.rvk5") are read-only too.
static void copyGameFolder(const fs::path& from, const fs::path& to, bool link, bool top) {
  for (const fs::directory_entry& e : fs::directory_iterator(from)) {
    fs::path name = e.path().filename();
    fs::path target = to / name;
    if (e.is_directory()) {
      fs::create_directories(target);
      copyGameFolder(e.path(), target, link || (top && readOnlyFolder(name)), false);
    } else if (name != "lanternfall") {
      std::error_code ec;
      bool shared = link || (top && e.path().extension() == ".rvk5");
      if (shared) fs::create_hard_link(e.path(), target, ec);
      if (!shared || ec) fs::copy_file(e.path(), target, fs::copy_options::overwrite_existing);
    }
  }
}

void GameTest::SetUp() {
  testResetPlatform();
  gameReset();
  folder_ = std::make_unique<TempDir>("lanternfall-test", true);
  dir = folder_->path();
  ASSERT_FALSE(dir.empty());
  copyGameFolder(LANTERNFALL_GAME_DIR, dir, false, true);
  // The databases as shipped, whatever the game folder's own copies went through in play.
  for (const char* db : {"Description", "vector"}) {
    fs::copy_file(fs::path(LANTERNFALL_PRISTINE_DB_DIR) / db, fs::path(dir) / db,
                  fs::copy_options::overwrite_existing);
  }
}

void GameTest::TearDown() {
  testResetPlatform();
  folder_.reset();  // back to the directory before, the copy removed
}

void GameTest::bootGame(int answer) {
  testQueueAnswer(answer);
  int r = startUp();
  ASSERT_EQ(r, 1) << "start-up did not reach the frame loop";
}

// Runs the real frame loop with stop(rel) asked at the start of every frame (rel: frames since
// the call, 0-based); the loop is closed once stop returns true.
static void runFramesUntilStop(const std::function<bool(int rel)>& stop) {
  int start = testFrameCount();
  testSetFrameHook([&](int frame) {
    if (stop(frame - start)) testRequestClose();
  });
  while (runOneFrame()) {
  }
  testSetFrameHook({});
  testCancelClose();
}

bool GameTest::runFrames(int n, const std::function<void(int frame)>& perFrame) {
  bool closedByUs = false;
  runFramesUntilStop([&](int rel) {
    if (rel >= n) {
      closedByUs = true;
      return true;
    }
    if (perFrame) perFrame(rel);
    return false;
  });
  return closedByUs && sysIsUp();
}

bool GameTest::runUntil(const std::function<bool()>& done, int maxFrames,
                        const std::function<void(int frame)>& perFrame) {
  bool reached = false;
  runFramesUntilStop([&](int rel) {
    if (done()) {
      reached = true;
      return true;
    }
    if (rel >= maxFrames) return true;
    if (perFrame) perFrame(rel);
    return false;
  });
  return reached;
}

void GameTest::click(int x, int y, int holdFrames) {
  testSetMouse(x, y);
  testSetMouseButtons(kMouseLeft);
  runFrames(holdFrames);
  testSetMouseButtons(0);
  runFrames(1);
}

bool writeScript(const std::string& path, const std::string& sjisText) {
  int elem = 0, key = 0;
  dbReadScriptKeys(&elem, &key);
  return writeFile(path, scrambleText(sjisText, elem, key));
}
