// Header-only fixture for the platform's drawing, font and input tests: a fresh platform with a
// small back buffer on the offscreen driver, a temp folder for the pictures a test writes, and
// readers of the presented frame.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "platform/test_hooks_gfx.h"

// 0xAARRGGBB helpers.
constexpr uint32_t argb(int a, int r, int g, int b) {
  return (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}
inline int redOf(uint32_t p) { return (p >> 16) & 0xFF; }
inline int greenOf(uint32_t p) { return (p >> 8) & 0xFF; }
inline int blueOf(uint32_t p) { return p & 0xFF; }

// Writes an RGBA PNG of 0xAARRGGBB pixels. False on failure.
bool writeTestPng(const std::string& path, int width, int height,
                  const std::vector<uint32_t>& pixels);

class GfxTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Starts the platform with a back buffer of width x height (called by SetUp with 320 x 180).
  void start(int width, int height);
  // A picture of one colour (0xAARRGGBB) loaded from a PNG in the temp folder.
  ImageHandle solid(int width, int height, uint32_t colour);
  // A picture from pixels.
  ImageHandle picture(int width, int height, const std::vector<uint32_t>& pixels);
  // Presents and reads the frame back; the frame is kept in frame_.
  void presentAndRead();
  uint32_t at(int x, int y) const;  // pixel of the last read frame
  std::string path(const std::string& name) const { return dir_ + "/" + name; }

  std::string dir_;
  std::vector<uint32_t> frame_;
  int width_ = 0, height_ = 0;
  int pictures_ = 0;
};

// Expects a pixel's colour within a tolerance per channel.
#define EXPECT_RGB_NEAR(pixel, R, G, B, tol)                               \
  do {                                                                     \
    uint32_t p_ = (pixel);                                                 \
    EXPECT_NEAR(redOf(p_), (R), (tol)) << "red of " << std::hex << p_;     \
    EXPECT_NEAR(greenOf(p_), (G), (tol)) << "green of " << std::hex << p_; \
    EXPECT_NEAR(blueOf(p_), (B), (tol)) << "blue of " << std::hex << p_;   \
  } while (0)

// --- Bodies ---

namespace gfx_test_detail {

inline void put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
}

inline void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  put32(out, static_cast<uint32_t>(data.size()));
  std::vector<uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  out.insert(out.end(), body.begin(), body.end());
  put32(out, static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

}  // namespace gfx_test_detail

inline bool writeTestPng(const std::string& path, int width, int height,
                         const std::vector<uint32_t>& pixels) {
  std::vector<uint8_t> raw;
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    for (int x = 0; x < width; ++x) {
      uint32_t p = pixels[static_cast<size_t>(y) * width + x];
      raw.insert(raw.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)});
    }
  }
  uLongf len = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> z(len);
  if (compress2(z.data(), &len, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK)
    return false;
  z.resize(len);
  std::vector<uint8_t> png{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  std::vector<uint8_t> ihdr;
  gfx_test_detail::put32(ihdr, static_cast<uint32_t>(width));
  gfx_test_detail::put32(ihdr, static_cast<uint32_t>(height));
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
  gfx_test_detail::chunk(png, "IHDR", ihdr);
  gfx_test_detail::chunk(png, "IDAT", z);
  gfx_test_detail::chunk(png, "IEND", {});
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  return std::fclose(f) == 0 && ok;
}

inline void GfxTest::SetUp() {
  testResetPlatform();
  char tmpl[] = "/tmp/lanternfall-gfx-XXXXXX";
  char* made = mkdtemp(tmpl);
  ASSERT_NE(made, nullptr);
  dir_ = made;
  start(320, 180);
}

inline void GfxTest::TearDown() {
  testResetPlatform();
  std::error_code ec;
  if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
}

inline void GfxTest::start(int width, int height) {
  if (sysIsUp()) sysEnd();
  ASSERT_EQ(gfxSetScreenMode(width, height, 32, 60), 0);
  ASSERT_EQ(sysInit(), 0);
  gfxSetFilterMode(0);
  gfxSetDrawTarget(kBackBuffer);
}

inline ImageHandle GfxTest::picture(int width, int height, const std::vector<uint32_t>& pixels) {
  std::string p = path("pic" + std::to_string(++pictures_) + ".png");
  if (!writeTestPng(p, width, height, pixels)) return -1;
  return gfxLoadImage(p.c_str(), 0);
}

inline ImageHandle GfxTest::solid(int width, int height, uint32_t colour) {
  return picture(width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height, colour));
}

inline void GfxTest::presentAndRead() {
  ASSERT_EQ(gfxPresent(), 0);
  ASSERT_TRUE(testReadFrame(frame_, width_, height_));
}

inline uint32_t GfxTest::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return frame_[static_cast<size_t>(y) * width_ + x];
}
