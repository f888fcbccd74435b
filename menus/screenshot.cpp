// Screenshots: the Shift + S key rule and the capture after the present, numbered by the first
// free "SS_0<n>.png" in "./saved_screen".
#include "menus/screenshot.h"

#include <cstdio>
#include <cstring>

#include "core/display.h"
#include "core/input.h"
#include "menus/menus_internal.h"
#include "platform/platform.h"
#include "stage/notice.h"

static constexpr int kScreenshotMax = 100;
static constexpr int kScreenshotGuardMs = 350;

void screenshotKeyRule() {
  const uint8_t* keys = frameKeys();
  bool shift = keys[kKeyLShift] == 1 || keys[kKeyRShift] == 1;
  if (shift && keys[kKeyS] == 1) {
    int32_t now = sysNowMs();
    if (!menusState().ScreenshotPending &&
        now - menusState().LastScreenshotMs > kScreenshotGuardMs) {
      menusState().ScreenshotPending = true;
      menusState().LastScreenshotMs = now;
    }
  } else {
    menusState().ScreenshotPending = false;
  }
}

int screenshotFreeNumber(const std::vector<std::string>& names) {
  bool taken[kScreenshotMax + 1] = {};
  char expected[32];
  for (const std::string& name : names) {
    for (int n = 1; n <= kScreenshotMax; ++n) {
      snprintf(expected, sizeof expected, "SS_0%d.png", n);
      if (name == expected) {
        taken[n] = true;
        break;
      }
    }
  }
  for (int n = 1; n <= kScreenshotMax; ++n) {
    if (!taken[n]) return n;
  }
  return 0;
}

// Writes the presented frame: the whole 1920 x 1080 picture in full screen, else the window's.
static int saveScreen(const char* path) {
  int w = display().FullScreen ? 1920 : display().ScreenWidth;
  int h = display().FullScreen ? 1080 : display().ScreenHeight;
  return gfxSaveScreenPng(0, 0, w, h, path, -1);
}

void screenshotAfterPresent() {
  MenusState& m = menusState();
  if (!m.ScreenshotPending) return;
  takeScreenshot();
  m.ScreenshotPending = false;
}

int takeScreenshot() {
  bool windowed = !display().FullScreen;
  fileMakeDir("./saved_screen");  // an existing folder is fine; a failure shows at the save
  if (windowed) debugPrint("SSを撮る準備するよ\n");

  std::vector<std::string> names = fileListDir("./saved_screen");
  int n = screenshotFreeNumber(names);
  if (n == 0) {
    debugPrint("少しスクショを整理する必要があるのかもしれない\n");
    noticeShow("No screenshot: saved_screen holds 100 already.");
    return -1;
  }
  char path[64];
  snprintf(path, sizeof path, "./saved_screen/SS_0%d.png", n);
  if (saveScreen(path) != 0) {
    // Nothing was written (no folder, no room, no permission): the next press tries again.
    debugPrint("ごめんね、スクリーンショット %sを保存できなかったみたいだ\n", path);
    noticeShowf("Screenshot not saved: %s could not be written.", path + 2);
    return -1;
  }
  noticeShowf("Screenshot saved: %s", path + 2);  // "saved_screen/SS_01.png"
  if (windowed) {
    if (names.empty()) {
      debugPrint("1 にスクリーンショット %sを保存したよ\n", path);
    } else {
      debugPrint("%d にスクリーンショット %sを保存したよ\n", n, path);
    }
  }
  return 0;
}
