// Movies: a generated one-second .mp4 (ffmpeg's testsrc picture and a sine tone) opened as a
// drawable handle, played with the test clock until it ends; served from an archive too.
#include <gtest/gtest.h>

#include <string>

#include "platform/media_internal.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "platform/test_hooks.h"
#include "tests/support/media_test.h"

using media_test::WorkDir;

namespace {

// The same size is spelled out in makeMovie's ffmpeg arguments; change both together.
constexpr int kWidth = 160;
constexpr int kHeight = 120;

// The sine input must come before the output options, since ffmpeg applies an option to the next
// file named. Without sound, no audio input or codec is given at all.
bool makeMovie(const std::string& path, bool withSound = true) {
  std::string args = "-f lavfi -i testsrc=duration=1:size=160x120:rate=25 ";
  if (withSound) args += "-f lavfi -i sine=frequency=440:duration=1 -c:a aac ";
  args += "-c:v libx264 -pix_fmt yuv420p -shortest " + path;
  return media_test::ffmpeg(args);
}

class Movie : public ::testing::Test {
 protected:
  void SetUp() override {
    // ffmpeg does not create missing folders, so this placeholder brings 09 into being before the
    // movie is written there.
    ASSERT_TRUE(writeFile("09/.keep", ""));
    ASSERT_TRUE(makeMovie("09/Opening.mp4"));
    ASSERT_EQ(sysInit(), 0);
  }
  void TearDown() override { testResetPlatform(); }

  // Returns 0 when there is no picture, so a test that compares versions should first check that
  // it got something other than 0.
  static uint64_t frameVersion(MovieHandle m) {
    const uint8_t* rgba = nullptr;
    int w = 0, h = 0;
    uint64_t version = 0;
    if (!movieCurrentFrame(m, &rgba, &w, &h, &version)) return 0;
    return version;
  }

  // As a member it exists before SetUp writes its files and is destroyed only after TearDown has
  // reset the platform.
  WorkDir dir;
};

TEST_F(Movie, PlaysToItsEndWithTheClock) {
  const MovieHandle m = gfxLoadImage("./09/Opening.mp4", 0);
  ASSERT_GT(m, 0);
  EXPECT_TRUE(movieIsMovie(m));
  EXPECT_EQ(movIsPlaying(m), 0);  // opened, not started
  EXPECT_EQ(movSetVolume(200, m), 0);
  EXPECT_EQ(movPlay(m, 1, 0), 0);
  EXPECT_EQ(movIsPlaying(m), 1);

  uint64_t version = frameVersion(m);
  ASSERT_NE(version, 0u);
  int changes = 0;
  for (int step = 0; step < 12; ++step) {  // 1.2 s in steps of 100 ms
    testClockAdvance(100);
    const uint64_t v = frameVersion(m);
    if (v != version) ++changes;
    version = v;
  }
  // At 25 frames a second a picture lasts 40 ms, so each 100 ms step up to 900 ms lands on a later
  // one: at 800 ms it is frame 20, at 900 ms frame 22. Those nine steps must count; the steps
  // around the end are left free.
  EXPECT_GE(changes, 9);  // a new picture every 100 ms of its one second
  EXPECT_EQ(movIsPlaying(m), 0);
  const uint64_t last = frameVersion(m);
  testClockAdvance(500);
  EXPECT_EQ(frameVersion(m), last);  // the last picture stays
  EXPECT_EQ(movIsPlaying(m), 0);
}

// No picture is asked for between the clock steps, so the end has to come from the clock and not
// from decoding: 900 ms is inside the one second, 1200 ms is past it.
TEST_F(Movie, EndsWithoutBeingDrawn) {
  const MovieHandle m = gfxLoadImage("./09/Opening.mp4", 0);
  ASSERT_EQ(movPlay(m, 1, 0), 0);
  testClockAdvance(900);
  EXPECT_EQ(movIsPlaying(m), 1);
  testClockAdvance(300);
  EXPECT_EQ(movIsPlaying(m), 0);
}

TEST_F(Movie, PictureIsTheDecodedFrame) {
  const MovieHandle m = gfxLoadImage("./09/Opening.mp4", 0);
  const uint8_t* rgba = nullptr;
  int w = 0, h = 0;
  uint64_t version = 0;
  // movPlay has not been called: the first picture must be there as soon as the movie is open.
  ASSERT_TRUE(movieCurrentFrame(m, &rgba, &w, &h, &version));
  EXPECT_EQ(w, kWidth);
  EXPECT_EQ(h, kHeight);
  int bright = 0;
  for (int i = 0; i < w * h; ++i) {
    EXPECT_EQ(rgba[i * 4 + 3], 255) << "pixel " << i;
    if (rgba[i * 4] + rgba[i * 4 + 1] + rgba[i * 4 + 2] > 200) ++bright;
    // Stops at the first bad pixel instead of reporting up to 19200 of them. HasFailure also
    // counts a size mismatch from above.
    if (HasFailure()) break;
  }
  EXPECT_GT(bright, w * h / 4);  // testsrc is a colourful picture, not black
  int iw = 0, ih = 0;
  EXPECT_EQ(gfxImageSize(m, &iw, &ih), 0);
  EXPECT_EQ(iw, kWidth);
  EXPECT_EQ(ih, kHeight);
}

TEST_F(Movie, PlayAgainAfterTheEndStartsOver) {
  const MovieHandle m = gfxLoadImage("./09/Opening.mp4", 0);
  ASSERT_EQ(movPlay(m, 1, 0), 0);
  testClockAdvance(1500);
  ASSERT_EQ(movIsPlaying(m), 0);
  // There is no seek or reload: movPlay on an ended movie must rewind it, and the second run must
  // end as the first did.
  EXPECT_EQ(movPlay(m, 1, 0), 0);
  EXPECT_EQ(movIsPlaying(m), 1);
  testClockAdvance(1500);
  EXPECT_EQ(movIsPlaying(m), 0);
}

TEST_F(Movie, SilentMovieAndMovieFromAnArchive) {
  ASSERT_TRUE(writeFile("pack/.keep", ""));
  ASSERT_TRUE(makeMovie("pack/quiet.mp4", false));
  std::string error;
  // The movie lies in pack, so the path ./08/quiet.mp4 can only be served from the archive
  // 08.rvk5. The extension and key set below must match the ones used here.
  ASSERT_EQ(archiveWrite("pack", "08.rvk5", "k", error), 0) << error;
  archEnable(1);
  archSetExtension("rvk5");
  archSetKey("k");
  const MovieHandle m = gfxLoadImage("./08/quiet.mp4", 0);
  // Comes before the assertion, which would leave the test on failure with archives still enabled.
  // It also means the movie plays on with archives disabled.
  archEnable(0);
  ASSERT_GT(m, 0);
  ASSERT_EQ(movPlay(m, 1, 0), 0);
  EXPECT_EQ(movIsPlaying(m), 1);
  testClockAdvance(1100);
  EXPECT_EQ(movIsPlaying(m), 0);
}

TEST_F(Movie, BadHandlesAndFiles) {
  writeFile("09/text.mp4", "not a movie");
  for (const char* path : {"./09/none.mp4", "./09/text.mp4"})
    EXPECT_EQ(gfxLoadImage(path, 0), -1) << path;
  EXPECT_EQ(movieOpen(nullptr), -1);
  for (MovieHandle bad : {-1, 0, 99999}) {
    EXPECT_EQ(movIsPlaying(bad), -1);
    EXPECT_EQ(movPlay(bad, 1, 0), -1);
    EXPECT_EQ(movSetVolume(100, bad), -1);
    EXPECT_FALSE(movieIsMovie(bad));
    // The output pointers are null, so a bad handle must be refused before anything is written
    // through them.
    EXPECT_FALSE(movieCurrentFrame(bad, nullptr, nullptr, nullptr, nullptr));
  }
}

TEST_F(Movie, ReleaseMakesTheHandleInvalid) {
  const MovieHandle m = gfxLoadImage("./09/Opening.mp4", 0);
  const SoundHandle notAMovie = -1;
  ASSERT_EQ(movPlay(m, 1, 0), 0);
  EXPECT_EQ(movieLiveHandleCount(), 1);
  EXPECT_FALSE(movieReleaseHandle(notAMovie));
  // The movie is still playing: deleting it as an image must release the movie handle too, which
  // the live count shows.
  EXPECT_EQ(gfxDeleteImage(m), 0);
  EXPECT_EQ(movieLiveHandleCount(), 0);
  EXPECT_EQ(movIsPlaying(m), -1);
  EXPECT_FALSE(movieReleaseHandle(m));
  EXPECT_FALSE(audioReleaseHandle(gfxLoadImage("./09/Opening.mp4", 0)));  // a movie is not a sound
}

// Uses no fixture, so sysInit is not called. The movie is made first, so that -1 comes from the
// platform being down and not from a missing file.
TEST(MovieBeforeInit, OpenFails) {
  WorkDir dir;
  ASSERT_TRUE(makeMovie("op.mp4", false));
  EXPECT_EQ(movieOpen("./op.mp4"), -1);
  EXPECT_EQ(gfxLoadImage("./op.mp4", 0), -1);
}

}  // namespace
