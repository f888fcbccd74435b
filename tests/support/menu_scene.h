// Helpers for the menu scene tests: layout-to-pixel positions at the window size the game boots
// with, frame-by-frame input scripts for the modal scenes, and draw-list probes.
#pragma once

#include <functional>
#include <string>

#include "core/display.h"
#include "platform/platform.h"
#include "platform/test_hooks.h"

namespace menutest {

// Pixel of a layout x / y at the current scale, as the scenes compute it.
inline int px(int layoutX) { return static_cast<int>(layoutX * display().ScaleX); }
inline int py(int layoutY) { return static_cast<int>(layoutY * display().ScaleY); }

// Runs a modal scene with input fed frame by frame: step(f) runs at the start of the scene's
// f-th pump (0-based, counted from the call). After maxFrames pumps the window is closed, so a
// scene that never leaves ends through its close path instead of hanging the test.
// Returns what scene() returns.
template <class SceneFunction>
auto runScene(SceneFunction scene, const std::function<void(int frame)>& step, int maxFrames = 200)
    -> decltype(scene()) {
  const int base = testFrameCount();
  testSetFrameHook([=](int frame) {
    const int f = frame - base;
    if (step) step(f);
    if (f >= maxFrames) testRequestClose();
  });
  const auto result = scene();
  testSetFrameHook({});
  return result;
}

// Number of commands of the last presented frame that drew image at the given pixel rectangle.
inline int drawnAt(ImageHandle image, int x1, int y1, int x2, int y2) {
  if (image < 1) return 0;
  int n = 0;
  for (const TestDrawCommand& c : testLastDrawList()) {
    if (c.handle == image && c.x1 == x1 && c.y1 == y1 && c.x2 == x2 && c.y2 == y2) ++n;
  }
  return n;
}

// Number of commands of the last presented frame that drew image anywhere.
inline int drawnAnywhere(ImageHandle image) {
  if (image < 1) return 0;
  int n = 0;
  for (const TestDrawCommand& c : testLastDrawList()) {
    if (c.handle == image && c.kind != "text") ++n;
  }
  return n;
}

// The mouse position the platform reports now (after inSetMousePos or testSetMouse).
inline void mouseNow(int& x, int& y) { inMousePos(&x, &y); }

}  // namespace menutest
