// Helpers of the stage tests: a private working folder with generated pictures and sounds, a
// started platform (offscreen video, dummy audio) at 1280 x 720, one stage frame as the frame
// loop draws it, and pixel probes of the presented frame.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/frame_loop.h"
#include "app/lifecycle.h"
#include "core/display.h"
#include "core/run_flags.h"
#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "script/interpreter.h"
#include "stage/effects.h"
#include "stage/graph.h"
#include "stage/sound.h"
#include "stage/stage_state.h"
#include "tests/support/test_kit.h"

namespace stage_test {

// A 16-bit mono 22.05 kHz WAV of a square tone.
inline std::string toneWav(double seconds) {
  const uint32_t rate = 22050;
  const uint32_t frames = static_cast<uint32_t>(seconds * rate);
  std::string data;
  for (uint32_t i = 0; i < frames; ++i) putLE(data, (i / 25) % 2 ? 0x2000 : 0xE000, 2);
  return monoWav16(rate, data);
}

// Colours of the generated pictures.
constexpr uint32_t kRoomColour = 0xFF2060A0u;    // ./back/room.png, 1920 x 1080
constexpr uint32_t kStreetColour = 0xFF30A040u;  // ./back/street.png, 1920 x 1080
constexpr uint32_t kCharaColour = 0xFFE04020u;  // ./chara/a.png: 400 x 600, opaque 200 x 300 centre
constexpr uint32_t kPastColour = 0xFFC0A060u;   // ./back/past.jpg (PNG bytes)
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// A started platform at 1280 x 720 in a private folder that holds the effect pictures, two
// backgrounds, a character with transparent surroundings and short sounds.
class StageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testResetPlatform();
    gameReset();
    dir_ = std::make_unique<TempDir>("lf_stage", true);
    ASSERT_FALSE(dir_->path().empty());
    writeFixtures();
    startGame();
  }

 public:
  // A new game on a started platform at 1280 x 720, every record at its start.
  static void startGame() {
    setScreenSize(1280, 720);
    setFrameDelayMs(5);
    gfxSetScreenMode(1280, 720, 32, 60);
    ASSERT_EQ(sysInit(), 0);
    gfxSetDrawTarget(kBackBuffer);
    sndSetLoadMode(2);
    effectsInitOnce();
    stageClearCharacterTable();
  }
  // The game ended and a new one started in the same folder: a fresh stage, fresh sounds.
  static void freshGame() {
    testResetPlatform();
    gameReset();
    startGame();
  }

 protected:
  void TearDown() override {
    testResetPlatform();
    gameReset();
    dir_.reset();
  }

  static void writeFixtures() {
    writeFile("back/room.png", solidPng(1920, 1080, kRoomColour));
    writeFile("back/street.png", solidPng(1920, 1080, kStreetColour));
    writeFile("back/small.png", solidPng(64, 36, kStreetColour));
    std::vector<uint32_t> chara(400 * 600, 0x00000000u);
    for (int y = 150; y < 450; ++y)
      for (int x = 100; x < 300; ++x) chara[static_cast<size_t>(y) * 400 + x] = kCharaColour;
    writeFile("chara/a.png", pngOf(400, 600, chara));
    writeFile("chara/b.png", solidPng(400, 600, 0xFF8040C0u));
    writeFile("back/past.jpg", solidPng(64, 36, kPastColour));
    writeFile("back/blue.png", solidPng(64, 36, 0xFF0000FFu));
    writeFile("back/blood.png", solidPng(64, 36, 0xFF880000u));
    writeFile("back/lines_center.png", solidPng(64, 36, 0x80FFFFFFu));
    writeFile("back/lines_center2.png", solidPng(64, 36, 0x80000000u));
    writeFile("back/black.jpg", solidPng(64, 36, 0xFF000000u));
    writeFile("back/attack.png", solidPng(64, 36, 0xFFFF00FFu));
    writeFile("cg/one.png", solidPng(64, 36, 0xFF00FF00u));
    writeFile("cg/two.png", solidPng(64, 36, 0xFF0000FFu));
    writeFile("se/shot.wav", toneWav(0.2));
    writeFile(u8"se/ねちょ.mp3", toneWav(0.2));
    writeFile("se/a.wav", toneWav(0.3));
    writeFile("bgm/a.wav", toneWav(1.0));
    writeFile("bgm/b.wav", toneWav(1.0));
  }

  // One stage frame as the frame loop runs it (stepStageLayers, drawStageLayers), then the
  // present.
  static void frame() {
    gfxClearScreen();
    stepStageLayers();
    drawStageLayers();
    gfxPresent();
  }
  static void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }

  // Pixel (x, y) of the last presented frame, 0xRRGGBB.
  static uint32_t pixel(int x, int y) {
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    if (!testReadFrame(px, w, h) || x < 0 || y < 0 || x >= w || y >= h) return 0xDEADBEEFu;
    return px[static_cast<size_t>(y) * w + x] & 0xFFFFFFu;
  }

  static const GraphView& slot(int n) { return stageView().GraphViews[n]; }

  // Runs script lines through the interpreter in order ("#N" runs N stage frames instead) and
  // returns what they printed (UTF-8).
  static std::string runLines(const std::vector<std::string>& lines) {
    StdoutCapture capture;
    for (const std::string& l : lines) {
      if (!l.empty() && l[0] == '#') {
        frames(std::stoi(l.substr(1)));
        continue;
      }
      executeLine(l.c_str());
      nextLine();
    }
    return capture.text();
  }

 private:
  std::unique_ptr<TempDir> dir_;  // the working folder of the test
};

// Colour distance of two 0xRRGGBB values (largest channel difference).
inline int colourDistance(uint32_t a, uint32_t b) {
  int d = 0;
  for (int s = 0; s < 24; s += 8) {
    int x = static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF);
    if (x < 0) x = -x;
    if (x > d) d = x;
  }
  return d;
}

}  // namespace stage_test
