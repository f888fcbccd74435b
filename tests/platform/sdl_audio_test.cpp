// Sound handles on SDL's dummy audio driver: the mixer runs in real time, so the tests wait for
// the state to change (never for a time) and check what sndIsPlaying and the voice probes report
// across play, stop, resume, loop, overlapping plays and the end of a once-play.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/media_internal.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "platform/test_hooks.h"
#include "tests/support/media_test.h"

using media_test::sineWav;
using media_test::sleepMs;
using media_test::waitFor;
using media_test::WorkDir;

namespace {

constexpr int kStreamed = 2;  // sndSetLoadMode: decoded while playing
constexpr int kDecoded = 0;   // decoded whole at load

// Waits until the play position of h goes back, which it does when a loop wraps to the top.
// False when it never does.
bool waitForLoopWrap(SoundHandle h) {
  int64_t highest = 0;
  return waitFor([&] {
    const int64_t p = audioPlayPosition(h);
    if (p < highest) return true;
    highest = p;
    return false;
  });
}

class SoundTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(writeFile("se/short.wav", sineWav(0.25)));
    ASSERT_TRUE(writeFile("bgm/long.wav", sineWav(4.0)));
    ASSERT_EQ(sysInit(), 0);
    sndSetLoadMode(GetParam());
  }
  void TearDown() override { testResetPlatform(); }

  static bool stopped(SoundHandle h) { return sndIsPlaying(h) == 0; }

  WorkDir dir;
};

TEST_P(SoundTest, OncePlayEndsByItself) {
  const SoundHandle h = sndLoad("./se/short.wav");
  ASSERT_GT(h, 0);
  EXPECT_EQ(sndIsPlaying(h), 0);
  EXPECT_EQ(sndPlay(h, kPlayOnce, 1), 0);
  EXPECT_EQ(sndIsPlaying(h), 1);
  EXPECT_TRUE(waitFor([&] { return stopped(h); }));
  EXPECT_GE(audioPlayPosition(h), 44100 / 4 - 64);  // it played its samples to the end
}

TEST_P(SoundTest, LoopPlaysOnPastItsEnd) {
  const SoundHandle h = sndLoad("./se/short.wav");
  ASSERT_EQ(sndPlay(h, kPlayLoop, 1), 0);
  EXPECT_TRUE(waitForLoopWrap(h));
  EXPECT_EQ(sndIsPlaying(h), 1);
  EXPECT_EQ(sndStop(h), 0);
  EXPECT_EQ(sndIsPlaying(h), 0);
}

TEST_P(SoundTest, StopKeepsThePlaceAndResumeGoesOnFromIt) {
  const SoundHandle h = sndLoad("./bgm/long.wav");
  ASSERT_EQ(sndPlay(h, kPlayLoop, 1), 0);
  ASSERT_TRUE(waitFor([&] { return audioPlayPosition(h) > 20000; }));
  EXPECT_EQ(sndStop(h), 0);
  EXPECT_EQ(sndIsPlaying(h), 0);
  const int64_t stoppedAt = audioPlayPosition(h);
  sleepMs(50);
  EXPECT_EQ(audioPlayPosition(h), stoppedAt);  // a stopped sound does not move on

  EXPECT_EQ(sndPlay(h, kPlayLoop, 0), 0);  // resume
  EXPECT_EQ(sndIsPlaying(h), 1);
  EXPECT_GE(audioPlayPosition(h), stoppedAt);
  ASSERT_TRUE(waitFor([&] { return audioPlayPosition(h) > stoppedAt; }));

  EXPECT_EQ(sndPlay(h, kPlayLoop, 1), 0);  // from the top
  sndStop(h);
  EXPECT_LT(audioPlayPosition(h), stoppedAt);
}

TEST_P(SoundTest, ResumeAfterTheEndStartsFromTheTop) {
  const SoundHandle h = sndLoad("./se/short.wav");
  ASSERT_EQ(sndPlay(h, kPlayOnce, 1), 0);
  ASSERT_TRUE(waitFor([&] { return stopped(h); }));
  EXPECT_EQ(sndPlay(h, kPlayOnce, 0), 0);
  EXPECT_EQ(sndIsPlaying(h), 1);
  EXPECT_TRUE(waitFor([&] { return stopped(h); }));
}

TEST_P(SoundTest, ResumeWhilePlayingKeepsTheOnePlay) {
  const SoundHandle h = sndLoad("./bgm/long.wav");
  ASSERT_EQ(sndPlay(h, kPlayLoop, 1), 0);
  EXPECT_EQ(sndPlay(h, kPlayLoop, 0), 0);
  EXPECT_EQ(audioPlayingVoiceCount(h), 1);
  EXPECT_EQ(sndIsPlaying(h), 1);
}

TEST_P(SoundTest, OncePlaysOverlapUpToTheBufferCount) {
  const SoundHandle h = sndLoad("./bgm/long.wav", 3);
  for (int i = 1; i <= 4; ++i) {
    ASSERT_EQ(sndPlay(h, kPlayOnce, 1), 0);
    EXPECT_EQ(audioPlayingVoiceCount(h), std::min(i, 3)) << "play " << i;
  }
  EXPECT_EQ(sndStop(h), 0);
  EXPECT_EQ(audioPlayingVoiceCount(h), 0);
  EXPECT_EQ(sndIsPlaying(h), 0);
}

TEST_P(SoundTest, ALoopingPlayIsTheHandlesOnlyPlay) {
  const SoundHandle h = sndLoad("./se/short.wav");
  ASSERT_EQ(sndPlay(h, kPlayOnce, 1), 0);
  ASSERT_EQ(sndPlay(h, kPlayOnce, 1), 0);
  EXPECT_EQ(sndPlay(h, kPlayLoop, 1), 0);
  EXPECT_EQ(audioPlayingVoiceCount(h), 1);
  // Music is started looping and then once more as the track asks: the last call decides, so
  // a once-play now ends by itself.
  EXPECT_EQ(sndPlay(h, kPlayOnce, 1), 0);
  EXPECT_EQ(audioPlayingVoiceCount(h), 1);
  EXPECT_TRUE(waitFor([&] { return stopped(h); }));
}

TEST_P(SoundTest, VolumeAndBadHandles) {
  const SoundHandle h = sndLoad("./se/short.wav");
  for (int volume : {0, -20, 128, 255, 1000}) EXPECT_EQ(sndSetVolume(volume, h), 0) << volume;
  for (SoundHandle bad : {-1, 0, h + 1000}) {
    EXPECT_EQ(sndIsPlaying(bad), -1) << bad;
    EXPECT_EQ(sndPlay(bad, kPlayOnce, 1), -1) << bad;
    EXPECT_EQ(sndStop(bad), -1) << bad;
    EXPECT_EQ(sndSetVolume(100, bad), -1) << bad;
  }
}

TEST_P(SoundTest, ReleasedHandleIsInvalid) {
  const SoundHandle a = sndLoad("./se/short.wav");
  const SoundHandle b = sndLoad("./se/short.wav");
  ASSERT_GT(a, 0);
  EXPECT_GT(b, a);
  EXPECT_EQ(audioLiveHandleCount(), 2);
  sndPlay(a, kPlayLoop, 1);
  EXPECT_TRUE(audioReleaseHandle(a));
  EXPECT_FALSE(audioReleaseHandle(a));
  EXPECT_EQ(sndIsPlaying(a), -1);
  EXPECT_EQ(audioLiveHandleCount(), 1);
  EXPECT_FALSE(audioReleaseHandle(-1));
  testResetPlatform();
  EXPECT_EQ(audioLiveHandleCount(), 0);
  EXPECT_EQ(sndIsPlaying(b), -1);
}

TEST_P(SoundTest, UnreadableFilesGiveNoHandle) {
  writeFile("se/text.mp3", "this is not a sound file at all, only some text");
  writeFile("se/empty.wav", "");
  writeFile("se/cut.wav", sineWav(0.5).substr(0, 30));
  for (const char* path :
       {"./se/none.wav", "./se/text.mp3", "./se/empty.wav", "./se/cut.wav", "./se"})
    EXPECT_EQ(sndLoad(path), -1) << path;
  EXPECT_EQ(sndLoad(nullptr), -1);
  EXPECT_EQ(audioLiveHandleCount(), 0);
}

TEST_P(SoundTest, AFailedLoadNamesThePathAndTheReasonOnStandardError) {
  writeFile("se/text.mp3", "this is not a sound file at all, only some text");
  struct Case {
    const char* path;
    const char* reason;  // a part of the reason the line must hold
  };
  const Case cases[] = {
      {"./se/none.wav", "no such file"},
      {"./se/text.mp3", ""},  // FFmpeg's own words for a file it cannot read
  };
  for (const Case& c : cases) {
    StderrCapture err;
    StdoutCapture out;
    EXPECT_EQ(sndLoad(c.path), -1);
    const std::string line = err.text();
    EXPECT_NE(line.find(std::string("lanternfall: sound \"") + c.path + "\" not loaded: "),
              std::string::npos)
        << line;
    EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    EXPECT_GT(line.size(),
              std::string("lanternfall: sound \"\" not loaded: ").size() + std::strlen(c.path) + 1)
        << "a reason is given: " << line;
    EXPECT_EQ(out.text(), "") << "the diagnostic lines stay as they are";
  }
}

TEST_P(SoundTest, SoundsAreReleasedWithTheSoundCall) {
  const SoundHandle a = sndLoad("./se/short.wav");
  ASSERT_GT(a, 0);
  sndPlay(a, kPlayLoop, 1);
  EXPECT_EQ(sndDelete(a), 0);
  EXPECT_EQ(sndIsPlaying(a), -1);
  EXPECT_EQ(sndDelete(a), -1) << "released once";
  EXPECT_EQ(sndDelete(-1), -1);
  EXPECT_EQ(audioLiveHandleCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(LoadModes, SoundTest, ::testing::Values(kStreamed, kDecoded),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param == kStreamed ? "Streamed" : "DecodedWhole";
                         });

// Every format the game ships plays to its end (generated with ffmpeg's sine source).
class SoundFormat : public ::testing::TestWithParam<const char*> {};

TEST_P(SoundFormat, PlaysToItsEnd) {
  WorkDir dir;
  const std::string file = std::string("se/tone.") + GetParam();
  ASSERT_TRUE(writeFile("se/.keep", ""));
  ASSERT_TRUE(media_test::ffmpeg("-f lavfi -i sine=frequency=440:duration=0.3 " + file));
  ASSERT_EQ(sysInit(), 0);
  sndSetLoadMode(kStreamed);
  const std::string path = "./" + file;
  const SoundHandle h = sndLoad(path.c_str());
  ASSERT_GT(h, 0);
  ASSERT_EQ(sndPlay(h, kPlayOnce, 1), 0);
  EXPECT_TRUE(waitFor([&] { return sndIsPlaying(h) == 0; }));
  EXPECT_GT(audioPlayPosition(h), 44100 / 5);
  // Looping restarts the compressed stream at its end.
  ASSERT_EQ(sndPlay(h, kPlayLoop, 1), 0);
  EXPECT_TRUE(waitForLoopWrap(h));
  EXPECT_EQ(sndIsPlaying(h), 1);
  testResetPlatform();
}

INSTANTIATE_TEST_SUITE_P(Formats, SoundFormat, ::testing::Values("wav", "ogg", "mp3"));

TEST(SoundBeforeInit, LoadFails) {
  WorkDir dir;
  writeFile("se/Rabit.wav", sineWav(0.1));
  EXPECT_EQ(sndLoad("./se/Rabit.wav"), -1);
  EXPECT_EQ(sndIsPlaying(-1), -1);
}

TEST(SoundDevice, WithoutADeviceTheDummyDriverPlays) {
  WorkDir dir;
  writeFile("se/short.wav", sineWav(0.25));
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);  // as on a server where ALSA cannot open
  ASSERT_EQ(sysInit(), 0);
  const SoundHandle h = sndLoad("./se/short.wav");
  ASSERT_GT(h, 0);
  ASSERT_EQ(sndPlay(h, kPlayOnce, 1), 0);
  EXPECT_EQ(sndIsPlaying(h), 1);
  EXPECT_TRUE(waitFor([&] { return sndIsPlaying(h) == 0; }));
  testResetPlatform();
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

TEST(SoundVolume, CurveIsSilentAtZeroFullAt255AndRises) {
  EXPECT_EQ(audioGainOfVolume(0), 0.0f);
  EXPECT_EQ(audioGainOfVolume(-10), 0.0f);
  EXPECT_EQ(audioGainOfVolume(255), 1.0f);
  EXPECT_EQ(audioGainOfVolume(400), 1.0f);
  for (int v = 1; v <= 255; ++v) EXPECT_GT(audioGainOfVolume(v), audioGainOfVolume(v - 1)) << v;
}

}  // namespace
