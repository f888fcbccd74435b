// The game-test fixture: a private copy of the game folder, a fresh state and platform.
#include "tests/support/game_test.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "app/app.h"
#include "persist/database.h"
#include "script/scramble.h"

namespace fs = std::filesystem;

static std::string gOriginalDir;

// Copies the game folder without the program binary (tests link the game themselves).
static void copyGameFolder(const fs::path& from, const fs::path& to) {
  for (const fs::directory_entry& e : fs::directory_iterator(from)) {
    fs::path target = to / e.path().filename();
    if (e.is_directory()) {
      fs::create_directories(target);
      copyGameFolder(e.path(), target);
    } else if (e.path().filename() != "lanternfall") {
      fs::copy_file(e.path(), target, fs::copy_options::overwrite_existing);
    }
  }
}

void GameTest::SetUp() {
  testResetPlatform();
  gameReset();
  char tmpl[] = "/tmp/lanternfall-test-XXXXXX";
  char* made = mkdtemp(tmpl);
  ASSERT_NE(made, nullptr);
  dir = made;
  copyGameFolder(LANTERNFALL_GAME_DIR, dir);
  gOriginalDir = fs::current_path().string();
  ASSERT_EQ(chdir(dir.c_str()), 0);
}

void GameTest::TearDown() {
  testResetPlatform();
  if (!gOriginalDir.empty()) {
    int rc = chdir(gOriginalDir.c_str());
    (void)rc;
  }
  std::error_code ec;
  if (!dir.empty()) fs::remove_all(dir, ec);
}

void GameTest::bootGame(int answer) {
  testQueueAnswer(answer);
  int r = startUp();
  ASSERT_EQ(r, 1) << "start-up did not reach the frame loop";
}

bool GameTest::runFrames(int n, const std::function<void(int frame)>& perFrame) {
  int start = testFrameCount();
  bool closedByUs = false;
  testSetFrameHook([&](int frame) {
    int rel = frame - start;
    if (rel >= n) {
      closedByUs = true;
      testRequestClose();
    } else if (perFrame) {
      perFrame(rel);
    }
  });
  while (runOneFrame()) {
  }
  testSetFrameHook({});
  testCancelClose();
  return closedByUs && sysIsUp();
}

bool GameTest::runUntil(const std::function<bool()>& done, int maxFrames,
                        const std::function<void(int frame)>& perFrame) {
  int start = testFrameCount();
  bool reached = false;
  testSetFrameHook([&](int frame) {
    int rel = frame - start;
    if (done()) {
      reached = true;
      testRequestClose();
    } else if (rel >= maxFrames) {
      testRequestClose();
    } else if (perFrame) {
      perFrame(rel);
    }
  });
  while (runOneFrame()) {
  }
  testSetFrameHook({});
  testCancelClose();
  return reached;
}

void GameTest::click(int x, int y, int holdFrames) {
  testSetMouse(x, y);
  testSetMouseButtons(kMouseLeft);
  runFrames(holdFrames);
  testSetMouseButtons(0);
  runFrames(1);
}

StdoutCapture::StdoutCapture() : active_(true) {
  fflush(stdout);
  ::testing::internal::CaptureStdout();
}

StdoutCapture::~StdoutCapture() {
  if (active_) ::testing::internal::GetCapturedStdout();
}

std::string StdoutCapture::text() {
  fflush(stdout);
  std::string out = ::testing::internal::GetCapturedStdout();
  ::testing::internal::CaptureStdout();
  return out;
}

bool writeScript(const std::string& path, const std::string& sjisText) {
  int elem = 0, key = 0;
  dbReadScriptKeys(&elem, &key);
  return writeFile(path, scrambleText(sjisText, elem, key));
}
