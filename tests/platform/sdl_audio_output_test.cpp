// What the mixer writes reaches the audio device: SDL's "disk" driver stores every sample it is
// given (32-bit float stereo here) in a file, which the test reads back after the platform ends.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/media_internal.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "platform/test_hooks.h"
#include "tests/support/media_test.h"

using media_test::sineWav;
using media_test::waitFor;
using media_test::WorkDir;

namespace {

// Starts the platform on the disk driver, runs start() (which begins playing), lets about half
// a second of output be written, ends the platform and returns the peak sample written.
float peakOutput(const std::function<void()>& start) {
  WorkDir dir;
  const std::string out = dir.path() + "/out.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
  EXPECT_TRUE(writeFile("bgm/tone.wav", sineWav(0.5, 440.0, 0.5)));
  EXPECT_EQ(sysInit(), 0);
  start();
  std::error_code ec;
  const uintmax_t before = std::filesystem::file_size(out, ec);  // silence written so far
  const uintmax_t wanted = before + 44100 * 2 * sizeof(float) / 2;
  EXPECT_TRUE(waitFor([&] {
    std::error_code sizeEc;
    return std::filesystem::file_size(out, sizeEc) > wanted && !sizeEc;
  }));
  testResetPlatform();  // closes the device: the file is complete
  unsetenv("SDL_DISKAUDIOFILE");
  setenv("SDL_AUDIODRIVER", "dummy", 1);

  const std::string raw = readFile(out);
  EXPECT_GT(raw.size(), wanted);
  float peak = 0.0f;
  for (size_t i = 0; i + sizeof(float) <= raw.size(); i += sizeof(float)) {
    float x;
    std::memcpy(&x, raw.data() + i, sizeof x);
    peak = std::max(peak, std::fabs(x));
  }
  return peak;
}

// Plays a sound file (made from the 0.5-amplitude tone) looping at the volume.
float peakOutput(const std::string& soundPath, int volume) {
  return peakOutput([&] {
    if (soundPath == "bgm/tone.mp3") {
      EXPECT_TRUE(media_test::ffmpeg("-i bgm/tone.wav -c:a libmp3lame bgm/tone.mp3"));
    }
    sndSetLoadMode(2);
    const std::string path = "./" + soundPath;
    const SoundHandle h = sndLoad(path.c_str());
    EXPECT_GT(h, 0);
    sndSetVolume(volume, h);
    sndPlay(h, kPlayLoop, 1);
  });
}

// Plays a two-second movie whose sound track is the tone, at the movie volume.
float moviePeakOutput(int volume) {
  return peakOutput([&] {
    EXPECT_TRUE(media_test::ffmpeg(
        "-f lavfi -i testsrc=duration=2:size=64x48:rate=25 -stream_loop 3 -i bgm/tone.wav "
        "-c:v libx264 -pix_fmt yuv420p -c:a aac -b:a 192k -t 2 op.mp4"));
    const MovieHandle m = gfxLoadImage("./op.mp4", 0);
    EXPECT_GT(m, 0);
    EXPECT_EQ(movSetVolume(volume, m), 0);
    EXPECT_EQ(movPlay(m, 1, 0), 0);
  });
}

TEST(SoundOutput, MusicReachesTheDevice) {
  EXPECT_NEAR(peakOutput("bgm/tone.wav", 255), 0.5f, 0.02f);
}

TEST(SoundOutput, CompressedMusicReachesTheDevice) {
  EXPECT_NEAR(peakOutput("bgm/tone.mp3", 255), 0.5f, 0.05f);
}

TEST(SoundOutput, VolumeScalesTheSamples) {
  const struct {
    int volume;
    float peak;
  } cases[] = {{0, 0.0f}, {-5, 0.0f}, {128, 0.5f * audioGainOfVolume(128)}};
  for (const auto& c : cases)
    EXPECT_NEAR(peakOutput("bgm/tone.wav", c.volume), c.peak, 0.01f) << c.volume;
}

}  // namespace

namespace {

TEST(SoundOutput, MovieSoundReachesTheDeviceAtTheMovieVolume) {
  EXPECT_NEAR(moviePeakOutput(255), 0.5f, 0.1f);
  EXPECT_EQ(moviePeakOutput(0), 0.0f);
}

}  // namespace
