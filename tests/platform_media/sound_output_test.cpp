// What the mixer writes reaches the audio device: SDL's "disk" driver stores every sample it is
// given (32-bit float stereo here) in a file, which the test reads back after the platform ends.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/media_internal.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "platform/test_hooks.h"
#include "tests/platform_media/media_test_util.h"

using media_test::sineWav;
using media_test::waitFor;
using media_test::WorkDir;
using media_test::writeBytes;

namespace {

// Plays the file looping at the volume until about half a second of output was written, then
// returns the peak sample written.
float peakOutput(const std::string& soundPath, int volume) {
  WorkDir dir;
  const std::string out = dir.path() + "/out.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
  EXPECT_TRUE(writeBytes("bgm/tone.wav", sineWav(0.5, 440.0, 0.5)));
  if (soundPath == "bgm/tone.mp3") {
    EXPECT_TRUE(media_test::ffmpeg("-i bgm/tone.wav -c:a libmp3lame bgm/tone.mp3"));
  }
  EXPECT_EQ(sysInit(), 0);
  sndSetLoadMode(2);
  const std::string path = "./" + soundPath;
  const SoundHandle h = sndLoad(path.c_str());
  EXPECT_GT(h, 0);
  sndSetVolume(volume, h);
  sndPlay(h, kPlayLoop, 1);
  const uintmax_t wanted = 44100 * 2 * sizeof(float) / 2;
  EXPECT_TRUE(waitFor([&] {
    std::error_code ec;
    return std::filesystem::file_size(out, ec) > wanted && !ec;
  }));
  testResetPlatform();  // closes the device: the file is complete
  unsetenv("SDL_DISKAUDIOFILE");
  setenv("SDL_AUDIODRIVER", "dummy", 1);

  const std::string raw = media_test::readBytes(out);
  EXPECT_GT(raw.size(), wanted);
  float peak = 0.0f;
  for (size_t i = 0; i + sizeof(float) <= raw.size(); i += sizeof(float)) {
    float x;
    std::memcpy(&x, raw.data() + i, sizeof x);
    peak = std::max(peak, std::fabs(x));
  }
  return peak;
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
