// Pictures and files that claim more than they are worth: a PNG or JPEG header is checked
// against the side limit before anything is decoded, a file read whole has a size limit (a
// sparse file is refused unread), and a screen picture that cannot be written whole leaves no
// partial file behind.
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>

#include "tests/platform/gfx_test_support.h"

namespace fs = std::filesystem;

namespace {

// A PNG of only its signature, an IHDR claiming w x h and an IEND: a few dozen bytes.
std::string pngClaiming(uint32_t w, uint32_t h) {
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string ihdr;
  putBE(ihdr, w);
  putBE(ihdr, h);
  ihdr += std::string("\x08\x06\x00\x00\x00", 5);
  test_kit_detail::pngChunk(png, "IHDR", ihdr);
  test_kit_detail::pngChunk(png, "IDAT", std::string("\x78\x01\x01\x00\x00\xff\xff", 7));
  test_kit_detail::pngChunk(png, "IEND", "");
  return png;
}

std::string withoutIend(const std::string& png) { return png.substr(0, png.size() - 12); }

// A JPEG of its start, one frame header claiming w x h and its end.
std::string jpegClaiming(int w, int h) {
  std::string j = "\xFF\xD8";
  j += std::string("\xFF\xC0\x00\x11\x08", 5);
  j.push_back(static_cast<char>(h >> 8));
  j.push_back(static_cast<char>(h & 0xFF));
  j.push_back(static_cast<char>(w >> 8));
  j.push_back(static_cast<char>(w & 0xFF));
  j += std::string("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 10);
  j += "\xFF\xD9";
  return j;
}

struct PictureCase {
  const char* label;
  std::string bytes;
  int width;  // expected size when it loads; 0 when it is refused
  int height;
  const char* reason;  // in the warning line when refused
};

TEST_F(GfxTest, APictureHeaderClaimingMoreThanTheSideLimitIsRefusedBeforeDecoding) {
  const PictureCase cases[] = {
      {"a PNG claiming 65535 x 65535", pngClaiming(65535, 65535), 0, 0, "claims 65535 x 65535"},
      {"a PNG claiming 10^6 x 10^6", pngClaiming(1000000, 1000000), 0, 0,
       "claims 1000000 x 1000000"},
      {"a PNG one pixel wider than the limit", pngClaiming(8193, 1), 0, 0, "claims 8193 x 1"},
      {"a PNG claiming 0 pixels a side", pngClaiming(0, 10), 0, 0, "claims 0 x 10"},
      {"a PNG claiming 2^32 - 1 pixels a side", pngClaiming(0xFFFFFFFFu, 1), 0, 0, "claims"},
      {"a PNG without IHDR", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(20, 'x'), 0, 0,
       "without its IHDR"},
      {"a JPEG claiming 65535 x 65535", jpegClaiming(65535, 65535), 0, 0, "claims 65535 x 65535"},
      {"a JPEG without a frame header", std::string("\xFF\xD8\xFF\xD9", 4) + std::string(20, 0), 0,
       0, "frame header"},
      // A decoder handed a PNG cut short reads stale bytes past its end and can go round one
      // chunk for ever; one handed an XCF or a BMP believes any size its header claims.
      {"a PNG cut short before IEND", withoutIend(solidPng(75, 75, 0xFF102030u)), 0, 0,
       "cut short"},
      {"a PNG cut inside a chunk", solidPng(75, 75, 0xFF102030u).substr(0, 60), 0, 0,
       "runs past the end"},
      {"a PNG chunk running past the end",
       solidPng(4, 4, 0xFF102030u).substr(0, 33) + std::string("\x7f\x00\x00\x00IDAT", 8) +
           std::string(40, 'z'),
       0, 0, "runs past the end"},
      {"an XCF claiming terabytes",
       std::string("gimp xcf \x00\x7f\xff\xff\xff\x7f\xff\xff\xff", 17), 0, 0, "not a PNG or JPEG"},
      {"a BMP", std::string("BM") + std::string(60, '\0'), 0, 0, "not a PNG or JPEG"},
      {"a PNG at the limit is taken at its header's size", pngClaiming(8192, 8192), 8192, 8192,
       nullptr},
      {"a whole PNG", solidPng(75, 75, 0xFF102030u), 75, 75, nullptr},
      {"a JPEG within the limit", jpegClaiming(640, 480), 640, 480, nullptr},
  };
  for (const PictureCase& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string file = path("claim.png");
    ASSERT_TRUE(writeFile(file, c.bytes));
    StderrCapture err;
    const ImageHandle image = gfxLoadImage(file.c_str(), 0);
    if (c.width == 0) {
      EXPECT_EQ(image, -1);
      const std::string line = err.text();
      EXPECT_NE(line.find("not loaded"), std::string::npos) << line;
      EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    } else {
      ASSERT_GT(image, 0);
      int w = 0, h = 0;
      gfxImageSize(image, &w, &h);
      EXPECT_EQ(w, c.width);
      EXPECT_EQ(h, c.height);
      gfxDeleteImage(image);
    }
  }
}

// A sparse file: hundreds of megabytes on paper, nothing on disk. Refused unread as a picture,
// a sound and a movie, with the limit on standard error.
TEST_F(GfxTest, AFileLargerThanTheReadLimitIsRefusedUnread) {
  struct Case {
    const char* name;
    uint64_t size;
    std::function<int(const char*)> load;
  } cases[] = {
      {"huge.png", 300ull << 20, [](const char* p) { return gfxLoadImage(p, 0); }},
      {"huge.mp3", 600ull << 20, [](const char* p) { return sndLoad(p, 3, -1); }},
      {"huge.mp4", 200ull << 30, [](const char* p) { return gfxLoadImage(p, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = path(c.name);
    ASSERT_TRUE(writeFile(file, pngClaiming(4, 4)));
    fs::resize_file(file, c.size);
    StderrCapture err;
    EXPECT_EQ(c.load(file.c_str()), -1);
    const std::string line = err.text();
    EXPECT_NE(line.find("bytes, more than the"), std::string::npos) << line;
  }
}

// A full disk for the writer alone: the file-size limit of this process makes every write past
// its first kilobytes fail, as a full disk does.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    previous_ = signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit small = saved_;
    small.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, previous_);
  }

 private:
  rlimit saved_{};
  sighandler_t previous_;
};

TEST_F(GfxTest, AScreenPictureThatCannotBeWrittenWholeLeavesNoFile) {
  gfxClearScreen();
  for (int i = 0; i < 32; ++i)
    gfxFillBox(i * 10, 0, i * 10 + 10, 180, colorOf(i * 8, 255 - i, 3 * i));
  presentAndRead();
  const std::string file = path("SS_01.png");
  {
    FileSizeLimit full(4096);  // room for the warning line, not for the picture
    StderrCapture err;
    EXPECT_EQ(gfxSaveScreenPng(0, 0, 320, 180, file.c_str(), 0), -1);
    EXPECT_NE(err.text().find("not written"), std::string::npos);
  }
  EXPECT_FALSE(fs::exists(file)) << "the partial picture was left behind";
  // A device named as the path is written to and left alone when the write fails.
  EXPECT_EQ(gfxSaveScreenPng(0, 0, 320, 180, "/dev/full", -1), -1);
  EXPECT_TRUE(fs::exists("/dev/full"));
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
  // With room again the same name is written.
  EXPECT_EQ(gfxSaveScreenPng(0, 0, 320, 180, file.c_str(), 0), 0);
  EXPECT_GT(fs::file_size(file), 4096u);
}

}  // namespace
