// A movie handle drawn like an image: its picture follows the decoded frame, and an unchanged
// frame keeps the draw list equal (skipped) while a new frame renders.
#include <cstdlib>
#include <string>

#include "tests/platform/gfx_test_support.h"

namespace {

TEST_F(GfxTest, MovieIsDrawnWithItsCurrentPicture) {
  // Half a second of red, then half a second of blue.
  std::string movie = path("two.mp4");
  std::string cmd =
      "ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i color=c=red:s=64x48:r=25:d=0.5 "
      "-f lavfi -i color=c=blue:s=64x48:r=25:d=0.5 -filter_complex concat=n=2:v=1:a=0 "
      "-c:v libx264 -pix_fmt yuv420p " +
      movie + " > /dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  MovieHandle m = gfxLoadImage(movie.c_str(), 0);
  ASSERT_GT(m, 0);
  int w = 0, h = 0;
  EXPECT_EQ(gfxImageSize(m, &w, &h), 0);
  EXPECT_EQ(w, 64);
  ASSERT_EQ(movPlay(m, 1, 0), 0);
  auto draw = [&] {
    gfxClearScreen();
    EXPECT_EQ(gfxDrawImageStretched(0, 0, 320, 180, m, 0), 0);
    presentAndRead();
  };
  draw();
  EXPECT_GT(redOf(at(160, 90)), 200);
  EXPECT_LT(blueOf(at(160, 90)), 60);
  int rendered = testRenderedFrameCount();
  draw();
  EXPECT_EQ(testRenderedFrameCount(), rendered) << "same picture, same list";
  testClockAdvance(800);
  draw();
  EXPECT_EQ(testRenderedFrameCount(), rendered + 1);
  EXPECT_GT(blueOf(at(160, 90)), 200);
  EXPECT_LT(redOf(at(160, 90)), 60);
  EXPECT_EQ(gfxDeleteImage(m), 0);
  EXPECT_EQ(gfxDrawImage(0, 0, m, 0), -1);
}

}  // namespace
