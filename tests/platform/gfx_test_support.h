// Header-only fixture for the platform's drawing, font and input tests: a fresh platform with a
// small back buffer on the offscreen driver, a temp folder for the pictures a test writes, and
// readers of the presented frame.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "platform/test_hooks_gfx.h"
#include "tests/support/test_kit.h"

// 0xAARRGGBB helpers.
constexpr uint32_t argb(int a, int r, int g, int b) {
  return (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}
inline int redOf(uint32_t p) { return (p >> 16) & 0xFF; }
inline int greenOf(uint32_t p) { return (p >> 8) & 0xFF; }
inline int blueOf(uint32_t p) { return p & 0xFF; }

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

  std::unique_ptr<TempDir> folder_;  // the temp folder of the test's pictures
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

inline void GfxTest::SetUp() {
  testResetPlatform();
  folder_ = std::make_unique<TempDir>("lanternfall-gfx");
  dir_ = folder_->path();
  ASSERT_FALSE(dir_.empty());
  start(320, 180);
}

inline void GfxTest::TearDown() {
  testResetPlatform();
  folder_.reset();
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
  if (!writePng(p, width, height, pixels)) return -1;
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
