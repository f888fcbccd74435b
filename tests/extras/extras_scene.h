// Support for the gallery and music-room tests: the booted game as the title leaves it, SQL on the
// private "Description", and the pixel rectangles of the shared buttons.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "core/input.h"
#include "core/scene.h"
#include "db/database.h"
#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "tests/support/game_test.h"
#include "tests/support/menu_scene.h"
#include "tests/support/test_kit.h"

namespace extrastest {

using menutest::px;
using menutest::py;

struct Rect {
  int x1, y1, x2, y2;
};
inline Rect layoutRect(int l, int t, int r, int b) { return {px(l), py(t), px(r), py(b)}; }
inline int midX(const Rect& r) { return (r.x1 + r.x2) / 2; }
inline int midY(const Rect& r) { return (r.y1 + r.y2) / 2; }
inline void pointAt(const Rect& r) { testSetMouse(midX(r), midY(r)); }
// A little inside r: neighbouring buttons share their edge pixels.
inline Rect inside(const Rect& r) { return {r.x1 + 3, r.y1 + 3, r.x2 - 3, r.y2 - 3}; }

// Page button p (0..2) and the exit button as drawn.
inline Rect pageButton(int p) {
  const int left[3] = {667, 922, 1177};
  return layoutRect(left[p], 952, left[p] + 75, 1027);
}
inline Rect exitButton() { return layoutRect(852, 1043, 1067, 1080); }

// The handle drawn stretched into r in the last presented frame; 0 when none.
inline ImageHandle imageAt(const Rect& r) {
  for (const TestDrawCommand& c : testLastDrawList()) {
    if (c.kind != "text" && c.x1 == r.x1 && c.y1 == r.y1 && c.x2 == r.x2 && c.y2 == r.y2) {
      return c.handle;
    }
  }
  return 0;
}

// Pixel (x, y) of the last presented frame as 0xRRGGBB; 0 before the first present.
inline uint32_t pixelAt(int x, int y) {
  std::vector<uint32_t> pixels;
  int w = 0, h = 0;
  if (!testReadFrame(pixels, w, h) || x < 0 || y < 0 || x >= w || y >= h) return 0;
  return pixels[static_cast<size_t>(y) * w + x] & 0xFFFFFF;
}

// Runs statements on the test's own "Description". The asset folders of the copy are linked to
// the shared game folder: write new files there, never over a shipped one.
inline void execSql(const std::string& sql) {
  DbConnection* db = dbOpen(kDescriptionFile);
  ASSERT_EQ(dbExec(db, sql.c_str()), kDbOk) << sql;
  dbClose(db);
}

// The game booted in a window as the title leaves it for an extras screen: opened from the
// title (the title as the opener) with the press that chose the screen still latched.
class ExtrasScene : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    bootGame(kAnswerNo);
    testSetWindowActive(true);
    setPreviousScene(Scene::Title);
    takeInputLock(sysNowMs());
  }
};

// A press held for one frame at r, from frame f (the button goes up at f + 1).
inline void pressAt(int frame, int f, const Rect& r) {
  if (frame == f) {
    pointAt(r);
    testSetMouseButtons(kMouseLeft);
  }
  if (frame == f + 1) testSetMouseButtons(0);
}

// A button of an extras screen and the look it shows while hovered (read while the screen is
// open: its images are released when it is left).
struct HoverCase {
  const char* name;
  Rect (*where)();
  ImageHandle (*expected)();
};

// Runs the screen with the pointer on the button from frame `from` (the screen's latch released
// by then): the button shows its hovered look, and another once the pointer has left it.
template <class SceneFunction>
void expectHoverLook(SceneFunction scene, const HoverCase& c, int from) {
  ImageHandle hovered = 0, rested = 0, expected = -1;
  menutest::runScene(scene, [&](int f) {
    if (f == from) pointAt(inside(c.where()));
    if (f == from + 2) {
      hovered = imageAt(c.where());
      expected = c.expected();
      testSetMouse(0, 0);
    }
    if (f == from + 4) {
      rested = imageAt(c.where());
      testRequestClose();
    }
  });
  EXPECT_GT(expected, 0);
  EXPECT_EQ(hovered, expected);
  EXPECT_NE(rested, expected);
}

}  // namespace extrastest
