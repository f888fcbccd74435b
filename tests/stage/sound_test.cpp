// Music and sound effects on the dummy audio driver: the volume rule, the ring of ten effects,
// the fade-out and its step, and the handle rules (released once, -1 afterwards).
#include "stage/sound.h"

#include <gtest/gtest.h>

#include <string>

#include "app/input_gate.h"
#include "core/run_flags.h"
#include "db/settings.h"
#include "stage/stage_internal.h"
#include "tests/support/stage_test.h"

using namespace stage_test;

namespace {

class Sound : public StageTest {
 protected:
  static SoundState& snd() { return soundState(); }
  static void setLevels(int bgm, int se, int main) {
    settingsSetMusicLevel(bgm);
    settingsSetEffectLevel(se);
    settingsSetMainLevel(main);
    setBgmLevel(bgm);
    setSeLevel(se);
  }
};

TEST_F(Sound, TheVolumeRule) {
  struct Case {
    int bgm, se, main;
    int bgmVolume, seVolume;  // the 0-255 level volumes
    int bgmPlays, sePlays;    // what a track and an effect play at
  };
  const Case cases[] = {
      {10, 10, 10, 255, 255, 255, 255}, {5, 5, 10, 127, 127, 127, 127}, {10, 10, 0, 255, 255, 0, 0},
      {10, 4, 5, 255, 102, 127, 51},    {0, 10, 10, 0, 255, 0, 255},    {3, 7, 3, 76, 178, 22, 53},
      {11, -1, 10, 255, 0, 255, 0},  // levels outside 0..10 are clamped to 0..255
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bgm) + " " + std::to_string(c.se) + " " + std::to_string(c.main));
    std::string out = capturedStdout([&] { setLevels(c.bgm, c.se, c.main); });
    EXPECT_EQ(bgmVolume(), c.bgmVolume);
    EXPECT_EQ(seVolume(), c.seVolume);
    EXPECT_EQ(bgmPlayVolume(), c.bgmPlays);
    EXPECT_EQ(sePlayVolume(), c.sePlays);
    EXPECT_NE(out.find(u8"BGMのレベルを" + std::to_string(c.bgm) + u8" 音量を" +
                       std::to_string(c.bgmVolume) + u8"に変えたよ\n"),
              std::string::npos)
        << out;
  }
}

TEST_F(Sound, TheMainLevelAppliesToTheTrackAndTheEffects) {
  setLevels(10, 4, 10);
  std::string out = capturedStdout([] { setMainLevel(5); });
  EXPECT_NE(out.find(u8"BGMの音量を127に変えたよ\nSEの音量を51に変えたよ\n"), std::string::npos)
      << out;
}

TEST_F(Sound, ElevenEffectsReuseTheFirstRingPosition) {
  SoundHandle first = -1;
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(sePlayNew("./se/a.wav"), i);
    if (i == 0) first = snd().SeSlots[0];
  }
  EXPECT_EQ(snd().SeNext, 10);
  int live = testLiveHandleCount();
  EXPECT_EQ(sePlayNew("./se/shot.wav"), 0);
  EXPECT_EQ(snd().SeNext, 1);
  EXPECT_NE(snd().SeSlots[0], first);
  EXPECT_EQ(sndIsPlaying(first), -1);  // the previous sound was released first
  EXPECT_EQ(testLiveHandleCount(), live);
  seStopAll();
  for (SoundHandle h : snd().SeSlots) EXPECT_EQ(h, -1);
  EXPECT_EQ(testLiveHandleCount(), live - 10);
  seStopAll();  // nothing left to release
  EXPECT_EQ(testLiveHandleCount(), live - 10);
}

TEST_F(Sound, AnEffectThatFailsToLoadLeavesItsPositionEmpty) {
  EXPECT_EQ(sePlayNew("./se/none.wav"), -1);
  EXPECT_EQ(snd().SeSlots[0], -1);
  EXPECT_EQ(snd().SeNext, 1);
  sePlay(0);  // plays nothing
}

TEST_F(Sound, ANewTrackReplacesTheOldOneAndReleasesItOnce) {
  setLevels(5, 5, 10);
  ASSERT_EQ(bgmPlay("./bgm/a.wav", nullptr), 0);
  SoundHandle a = snd().BgmHandle;
  EXPECT_EQ(sndIsPlaying(a), 1);
  int live = testLiveHandleCount();
  ASSERT_EQ(bgmPlay("./bgm/b.wav", "noLoop"), 0);
  EXPECT_EQ(sndIsPlaying(a), -1);
  EXPECT_EQ(sndIsPlaying(snd().BgmHandle), 1);
  EXPECT_STREQ(snd().BgmName, "./bgm/b.wav");
  EXPECT_EQ(testLiveHandleCount(), live);
  bgmRelease();
  EXPECT_EQ(snd().BgmHandle, -1);
  EXPECT_STREQ(snd().BgmName, "NULL");
  EXPECT_EQ(testLiveHandleCount(), live - 1);
}

TEST_F(Sound, AMissingTrackKeepsItsNameAndPlaysNothing) {
  EXPECT_EQ(bgmPlay("./bgm/none.wav", nullptr), -1);
  EXPECT_EQ(snd().BgmHandle, -1);
  EXPECT_STREQ(snd().BgmName, "./bgm/none.wav");
  bgmStop();
}

TEST_F(Sound, TheFadeOutEndsByReleasingTheTrack) {
  setLevels(5, 5, 10);
  setFrameDelayMs(5);
  ASSERT_EQ(bgmPlay("./bgm/a.wav", nullptr), 0);
  SoundHandle a = snd().BgmHandle;
  int live = testLiveHandleCount();
  bgmFadeOut();
  EXPECT_STREQ(snd().BgmName, "NULL");
  EXPECT_FLOAT_EQ(snd().BgmFadeVolume, 127.0f);
  EXPECT_FLOAT_EQ(bgmFadeStep(), 127.0f / 30.0f);
  // 127 at 127 / 30 a frame: 30 frames (31 with the rounding of the float steps).
  for (int i = 0; i < 29; ++i) bgmFadeFrame();
  EXPECT_TRUE(snd().BgmFading);
  EXPECT_EQ(snd().BgmHandle, a);
  int more = 0;
  std::string out = capturedStdout([&] {
    while (snd().BgmFading && more < 10) {
      bgmFadeFrame();
      ++more;
    }
  });
  EXPECT_GE(more, 1);
  EXPECT_LE(more, 2);
  EXPECT_FALSE(snd().BgmFading);
  EXPECT_EQ(snd().BgmHandle, -1);
  EXPECT_EQ(sndIsPlaying(a), -1);
  EXPECT_EQ(snd().BgmFadeVolume, 0.0f);
  EXPECT_EQ(testLiveHandleCount(), live - 1);
  EXPECT_NE(out.find(u8"曲が完全に止まったね\n"), std::string::npos);
  EXPECT_NE(out.find(u8"かかった時間は"), std::string::npos);
  bgmFadeFrame();  // nothing more to do
  bgmRelease();
  EXPECT_EQ(testLiveHandleCount(), live - 1);
}

TEST_F(Sound, TheFadeStepComesFromTheVolumeWhenTheFadeStarts) {
  struct Case {
    int level, main, delay;
    bool skip, keySkip;  // skipping; by the Ctrl key (else by the toolbar)
    float step;
  };
  const Case cases[] = {
      {5, 10, 5, false, false, 127.0f / 30.0f},
      {5, 10, 15, false, false, 127.0f / 10.0f},
      {10, 10, 30, false, false, 255.0f / 5.0f},
      {5, 10, 5, true, true, 127.0f / 150.0f},
      {5, 5, 5, true, true, 127.0f / 150.0f * 0.5f},
      // The toolbar's skip keeps the text-speed pacing and its rule.
      {5, 10, 15, true, false, 127.0f / 10.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + " delay " + std::to_string(c.delay) +
                 (c.skip ? (c.keySkip ? " Ctrl skip" : " toolbar skip") : ""));
    setLevels(0, 5, c.main);
    setBgmFadeStep(0.0f);  // as set while the music level was 0
    setLevels(c.level, 5, c.main);
    setFrameDelayMs(c.delay);
    setSkipMode(c.skip);
    messageState().KeySkip = c.keySkip;
    ASSERT_EQ(bgmPlay("./bgm/a.wav", nullptr), 0);
    bgmFadeOut();
    EXPECT_NEAR(bgmFadeStep(), c.step, 1e-4);
    int n = 0;
    while (snd().BgmFading && n < 2000) {
      bgmFadeFrame();
      ++n;
    }
    EXPECT_FALSE(snd().BgmFading);
    EXPECT_EQ(snd().BgmHandle, -1);
  }
  setSkipMode(false);
  messageState().KeySkip = false;
}

// The music level set to 0 while a fade runs (the configuration screen, opened from the toolbar
// mid-fade): the fade is silent from then on and ends at the next frame, whatever step is in
// force.
TEST_F(Sound, AMusicLevelOfZeroDuringAFadeSilencesAndEndsIt) {
  setLevels(5, 5, 10);
  setFrameDelayMs(15);
  ASSERT_EQ(bgmPlay("./bgm/a.wav", nullptr), 0);
  bgmFadeOut();
  for (int i = 0; i < 3; ++i) bgmFadeFrame();
  ASSERT_TRUE(snd().BgmFading);
  setLevels(0, 5, 10);
  setBgmFadeStep(0.0f);
  int frames = 0;
  while (snd().BgmFading && frames < 1000) {
    bgmFadeFrame();
    ++frames;
  }
  EXPECT_FALSE(snd().BgmFading);
  EXPECT_EQ(frames, 1) << "the fade went on above the level in force";
  EXPECT_EQ(snd().BgmHandle, -1);
}

// The speed rule sets the step again while a fade runs (the end of a Ctrl skip, the
// configuration screen): a step that would be 0 with volume left becomes 1, so the fade still
// ends; without a running fade the rule's value stands.
TEST_F(Sound, AStepSetByTheSpeedRuleDuringAFadeStillEndsIt) {
  struct Case {
    const char* label;
    bool fading;
    int levelWhenSet;  // the music level in force when the step is set again
    int speed;
    float step;
  };
  const Case cases[] = {
      {"level 0 during a fade", true, 0, 3, 1.0f},
      {"level 0 during a fade, fastest text", true, 0, 1, 1.0f},
      {"level 5 during a fade", true, 5, 3, 127.0f / 10.0f},
      {"level 0 without a fade", false, 0, 3, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    setLevels(5, 5, 10);
    ASSERT_EQ(bgmPlay("./bgm/a.wav", nullptr), 0);
    if (c.fading) {
      bgmFadeOut();
      for (int i = 0; i < 3; ++i) bgmFadeFrame();
    }
    setLevels(c.levelWhenSet, 5, 10);
    applySpeed(c.speed);
    EXPECT_FLOAT_EQ(bgmFadeStep(), c.step);
    int n = 0;
    while (snd().BgmFading && n < 1000) {
      bgmFadeFrame();
      ++n;
    }
    EXPECT_FALSE(snd().BgmFading);
    bgmRelease();
  }
}

TEST_F(Sound, ANewTrackDuringAFadeCancelsItAndPlaysAtTheNormalVolume) {
  setLevels(5, 5, 10);
  ASSERT_EQ(bgmPlay("./bgm/a.wav", nullptr), 0);
  SoundHandle a = snd().BgmHandle;
  bgmFadeOut();
  for (int i = 0; i < 10; ++i) bgmFadeFrame();
  ASSERT_TRUE(snd().BgmFading);
  int live = testLiveHandleCount();
  ASSERT_EQ(bgmPlay("./bgm/b.wav", nullptr), 0);
  EXPECT_FALSE(snd().BgmFading);
  EXPECT_EQ(snd().BgmFadeVolume, 0.0f);
  EXPECT_EQ(sndIsPlaying(a), -1);
  EXPECT_EQ(testLiveHandleCount(), live);
  SoundHandle b = snd().BgmHandle;
  for (int i = 0; i < 40; ++i) bgmFadeFrame();
  EXPECT_EQ(snd().BgmHandle, b);
  EXPECT_EQ(sndIsPlaying(b), 1);
  EXPECT_STREQ(snd().BgmName, "./bgm/b.wav");
}

}  // namespace
