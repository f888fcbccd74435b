// The music track reaches the audio device and is silent once its fade-out has finished: SDL's
// "disk" driver stores every sample the mixer writes (32-bit float stereo) in a file, read back
// after the platform ends.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/lifecycle.h"
#include "core/run_flags.h"
#include "db/settings.h"
#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "stage/sound.h"
#include "stage/stage_internal.h"
#include "tests/support/media_test.h"

namespace {

using media_test::fileSize;
using media_test::peakBetween;

TEST(MusicOutput, TheTrackIsHeardAndSilentAfterAFinishedFadeOut) {
  testResetPlatform();
  gameReset();
  media_test::WorkDir dir;
  const std::string out = dir.path() + "/out.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
  ASSERT_TRUE(writeFile("bgm/tone.wav", media_test::sineWav(0.5, 440.0, 0.5)));
  settingsSetMusicLevel(10);
  settingsSetMainLevel(10);
  setBgmLevel(10);
  setFrameDelayMs(15);
  ASSERT_EQ(sysInit(), 0);
  sndSetLoadMode(2);

  const uintmax_t quarterSecond = 44100 * 2 * sizeof(float) / 4;
  const uintmax_t start = fileSize(out);
  ASSERT_EQ(bgmPlay("./bgm/tone.wav", nullptr), 0);
  ASSERT_TRUE(media_test::waitFor([&] { return fileSize(out) > start + 2 * quarterSecond; }));
  const uintmax_t playing = fileSize(out);

  // 255 at 255 / 10 a frame: the fade ends within a few frames of 15 ms.
  bgmFadeOut();
  for (int i = 0; i < 100 && soundState().BgmFading; ++i) {
    bgmFadeFrame();
    sysWait(runFlags().FrameDelayMs);
  }
  ASSERT_FALSE(soundState().BgmFading);
  EXPECT_EQ(soundState().BgmHandle, -1);
  const uintmax_t faded = fileSize(out);
  ASSERT_TRUE(media_test::waitFor([&] { return fileSize(out) > faded + 2 * quarterSecond; }));
  testResetPlatform();  // closes the device: the file is complete
  unsetenv("SDL_DISKAUDIOFILE");
  setenv("SDL_AUDIODRIVER", "dummy", 1);

  const std::string raw = readFile(out);
  // While it played: the tone at full volume. After the fade: nothing but silence, leaving a
  // quarter second for the buffer being written when the track was released.
  EXPECT_NEAR(peakBetween(raw, start, playing), 0.5f, 0.05f);
  EXPECT_EQ(peakBetween(raw, faded + quarterSecond, raw.size()), 0.0f);
  gameReset();
}

}  // namespace
