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
#include <string>
#include <vector>

#include "app/game_state.h"
#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "stage/effects.h"
#include "stage/graph.h"
#include "stage/sound.h"
#include "tests/support/media_files.h"

namespace stage_test {

inline void putBE(std::string& s, uint32_t v) {
  for (int i = 3; i >= 0; --i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
using test_media::putLE;
using test_media::writeBytes;

inline uint32_t crc32Of(const std::string& bytes) {
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  return c ^ 0xFFFFFFFFu;
}

inline void pngChunk(std::string& png, const char* type, const std::string& data) {
  putBE(png, static_cast<uint32_t>(data.size()));
  std::string body = std::string(type, 4) + data;
  png += body;
  putBE(png, crc32Of(body));
}

// An RGBA picture (0xAARRGGBB pixels, row-major) as PNG bytes, deflate in stored blocks.
inline std::string pngOf(int w, int h, const std::vector<uint32_t>& pixels) {
  std::string raw;
  raw.reserve(static_cast<size_t>(h) * (w * 4 + 1));
  for (int y = 0; y < h; ++y) {
    raw.push_back('\0');
    for (int x = 0; x < w; ++x) {
      uint32_t p = pixels[static_cast<size_t>(y) * w + x];
      raw.push_back(static_cast<char>((p >> 16) & 0xFF));
      raw.push_back(static_cast<char>((p >> 8) & 0xFF));
      raw.push_back(static_cast<char>(p & 0xFF));
      raw.push_back(static_cast<char>((p >> 24) & 0xFF));
    }
  }
  std::string z = "\x78\x01";
  size_t pos = 0;
  do {
    size_t n = raw.size() - pos < 65535 ? raw.size() - pos : 65535;
    bool last = pos + n == raw.size();
    z.push_back(last ? '\x01' : '\x00');
    putLE(z, static_cast<uint32_t>(n), 2);
    putLE(z, static_cast<uint32_t>(~n & 0xFFFF), 2);
    z.append(raw, pos, n);
    pos += n;
  } while (pos < raw.size());
  uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  putBE(z, (b << 16) | a);
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string ihdr;
  putBE(ihdr, static_cast<uint32_t>(w));
  putBE(ihdr, static_cast<uint32_t>(h));
  ihdr += std::string("\x08\x06\x00\x00\x00", 5);
  pngChunk(png, "IHDR", ihdr);
  pngChunk(png, "IDAT", z);
  pngChunk(png, "IEND", "");
  return png;
}

inline std::string solidPng(int w, int h, uint32_t argb) {
  return pngOf(w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, argb));
}

// A 16-bit mono 22.05 kHz WAV of a square tone.
inline std::string toneWav(double seconds) {
  const uint32_t rate = 22050;
  const uint32_t frames = static_cast<uint32_t>(seconds * rate);
  std::string data;
  for (uint32_t i = 0; i < frames; ++i) putLE(data, (i / 25) % 2 ? 0x2000 : 0xE000, 2);
  return test_media::monoWav16(rate, data);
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
    old_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "lf_stage_XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    ASSERT_NE(mkdtemp(buf.data()), nullptr);
    dir_ = buf.data();
    std::filesystem::current_path(dir_);
    writeFixtures();
    GameState& g = game();
    g.shared.ScreenWidth = 1280;
    g.shared.ScreenHeight = 720;
    g.shared.ScaleX = 1280 / 1920.0;
    g.shared.ScaleY = 720 / 1080.0;
    g.shared.FrameDelayMs = 5;
    gfxSetScreenMode(1280, 720, 32, 60);
    ASSERT_EQ(sysInit(), 0);
    gfxSetDrawTarget(kBackBuffer);
    sndSetLoadMode(2);
    effectsInitOnce();
    stageClearCharacterTable();
  }
  void TearDown() override {
    testResetPlatform();
    gameReset();
    std::error_code ec;
    std::filesystem::current_path(old_, ec);
    std::filesystem::remove_all(dir_, ec);
  }

  static void writeFixtures() {
    writeBytes("back/room.png", solidPng(1920, 1080, kRoomColour));
    writeBytes("back/street.png", solidPng(1920, 1080, kStreetColour));
    writeBytes("back/small.png", solidPng(64, 36, kStreetColour));
    std::vector<uint32_t> chara(400 * 600, 0x00000000u);
    for (int y = 150; y < 450; ++y)
      for (int x = 100; x < 300; ++x) chara[static_cast<size_t>(y) * 400 + x] = kCharaColour;
    writeBytes("chara/a.png", pngOf(400, 600, chara));
    writeBytes("chara/b.png", solidPng(400, 600, 0xFF8040C0u));
    writeBytes("back/past.jpg", solidPng(64, 36, kPastColour));
    writeBytes("back/blue.png", solidPng(64, 36, 0xFF0000FFu));
    writeBytes("back/blood.png", solidPng(64, 36, 0xFF880000u));
    writeBytes("back/lines_center.png", solidPng(64, 36, 0x80FFFFFFu));
    writeBytes("back/lines_center2.png", solidPng(64, 36, 0x80000000u));
    writeBytes("back/black.jpg", solidPng(64, 36, 0xFF000000u));
    writeBytes("back/attack.png", solidPng(64, 36, 0xFFFF00FFu));
    writeBytes("cg/one.png", solidPng(64, 36, 0xFF00FF00u));
    writeBytes("cg/two.png", solidPng(64, 36, 0xFF0000FFu));
    writeBytes("se/shot.wav", toneWav(0.2));
    writeBytes(u8"se/ねちょ.mp3", toneWav(0.2));
    writeBytes("se/a.wav", toneWav(0.3));
    writeBytes("bgm/a.wav", toneWav(1.0));
    writeBytes("bgm/b.wav", toneWav(1.0));
  }

  // One stage frame in the frame tail's order, then the present.
  static void frame() {
    gfxClearScreen();
    stageDrawViews();
    if (attackActive()) attackDraw();
    if (effectsActive()) effectsDraw();
    if (cgLayerOn()) cgDraw();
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

  static GraphView& slot(int n) { return game().stage.GraphViews[n]; }

 private:
  std::filesystem::path old_;
  std::string dir_;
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
