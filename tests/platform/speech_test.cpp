// The voice for the text: what the synthesiser is given (words in their pronunciation), and
// that its speech reaches the device through the mixer (SDL's "disk" driver writes every sample
// it is given to a file), at the voice's volume, and not after a stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/media_internal.h"
#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "tests/support/media_test.h"

using media_test::fileSize;
using media_test::peakBetween;
using media_test::waitFor;
using media_test::WorkDir;

namespace {

// Text long enough that it still plays when a test cuts it (Shift-JIS, as the game passes it).
const std::string kLongLine =
    "今日は良い天気ですね、と彼女は言った。東京駅へ行こう。そうか、それなら仕方がない。";
const std::string kShortLine = "こんにちは";

// One buffer of the device (1024 stereo float frames): the mixer may have filled it just before
// a change that the bytes after it must show.
constexpr uintmax_t kBufferBytes = 1024 * 2 * sizeof(float);
constexpr float kSilent = 1e-6f;

// The platform started on the disk driver in a fresh folder; the output file is read back once
// the platform has ended. The driver writes faster than real time (a short wait per buffer), so
// a sentence plays out in a fraction of its length.
class SpeechOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    out_ = dir_.path() + "/out.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out_.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "4", 1);
    ASSERT_EQ(sysInit(), 0);
  }
  void TearDown() override {
    testResetPlatform();
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  uintmax_t written() const { return fileSize(out_); }
  // Ends the platform (the file is complete) and returns what was written.
  std::string finish() {
    testResetPlatform();
    return readFile(out_);
  }
  // Waits until the output from `from` on holds speech.
  bool speechWrittenAfter(uintmax_t from) {
    return waitFor([&] { return peakBetween(readFile(out_), from, written()) > 0.05f; });
  }
  // Speaks text at a volume until it has played out; the peak of what was written.
  float peakOfSpeaking(const std::string& text, int volume) {
    ttsSetVolume(volume);
    EXPECT_EQ(ttsSpeak(text.c_str()), 0);
    EXPECT_TRUE(waitFor([] { return ttsIsSpeaking() == 0; }));
    const uintmax_t ended = written();  // the last buffer with speech may still be on its way
    EXPECT_TRUE(waitFor([&] { return written() > ended + 4 * kBufferBytes; }));
    const std::string raw = readFile(out_);
    return peakBetween(raw, 0, raw.size());
  }

  WorkDir dir_;
  std::string out_;
};

TEST_F(SpeechOutput, SpeechReachesTheDeviceAndEnds) {
  EXPECT_EQ(ttsIsSpeaking(), 0);
  ASSERT_EQ(ttsSpeak(kShortLine.c_str()), 0);
  EXPECT_EQ(ttsIsSpeaking(), 1);
  EXPECT_TRUE(speechWrittenAfter(0));
  EXPECT_TRUE(waitFor([] { return ttsIsSpeaking() == 0; }));
  const uintmax_t ended = written();
  ASSERT_TRUE(waitFor([&] { return written() > ended + 8 * kBufferBytes; }));
  const std::string raw = finish();
  EXPECT_LT(peakBetween(raw, ended + kBufferBytes, raw.size()), kSilent);
}

// A stop, and a volume of 0 (the mute) set while the voice speaks, are heard at once: nothing
// after the buffer being played. The stop also ends the speaking; the mute does not.
TEST_F(SpeechOutput, StopAndMuteSilenceTheVoiceAtOnce) {
  const struct {
    const char* name;
    void (*act)();
    int speakingAfter;
  } cases[] = {
      {"stop", [] { ttsStop(); }, 0},
      {"volume 0", [] { ttsSetVolume(0); }, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ttsSetVolume(255);
    const uintmax_t start = written();
    ASSERT_EQ(ttsSpeak(kLongLine.c_str()), 0);
    ASSERT_TRUE(speechWrittenAfter(start));
    c.act();
    const uintmax_t cut = written();
    EXPECT_EQ(ttsIsSpeaking(), c.speakingAfter);
    ASSERT_TRUE(waitFor([&] { return written() > cut + 16 * kBufferBytes; }));
    const uintmax_t later = written();
    EXPECT_LT(peakBetween(readFile(out_), cut + 2 * kBufferBytes, later), kSilent);
    ttsStop();
  }
}

TEST_F(SpeechOutput, VolumeScalesTheVoice) {
  const float full = peakOfSpeaking(kShortLine, 255);
  ASSERT_GT(full, 0.1f);
  const struct {
    int volume;
    float gain;
  } cases[] = {{128, audioGainOfVolume(128)}, {26, audioGainOfVolume(26)}, {0, 0.0f}, {-3, 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.volume);
    testResetPlatform();  // a fresh output file: the peak is this volume's alone
    ASSERT_EQ(sysInit(), 0);
    EXPECT_NEAR(peakOfSpeaking(kShortLine, c.volume), full * c.gain, 0.01f);
  }
}

// A text said without queueing cuts the one before it; a queued one follows it. The speech
// written is measured from its first to its last sound.
TEST_F(SpeechOutput, QueuedTextFollowsAndOtherTextReplaces) {
  auto spokenBytes = [&](int queue) {
    testResetPlatform();
    EXPECT_EQ(sysInit(), 0);
    EXPECT_EQ(ttsSpeak(kLongLine.c_str()), 0);
    EXPECT_EQ(ttsSpeak(kShortLine.c_str(), queue), 0);
    EXPECT_TRUE(waitFor([] { return ttsIsSpeaking() == 0; }));
    const std::string raw = finish();
    size_t first = raw.size(), last = 0;
    for (size_t i = 0; i + sizeof(float) <= raw.size(); i += sizeof(float)) {
      if (peakBetween(raw, i, i + sizeof(float)) < 0.01f) continue;
      first = std::min(first, i);
      last = i;
    }
    return last > first ? last - first : 0;
  };
  const size_t replaced = spokenBytes(0);
  const size_t queued = spokenBytes(1);
  EXPECT_GT(replaced, 0u);
  EXPECT_GT(queued, 4 * replaced);  // the long line is several times the greeting
}

TEST(Speech, NothingIsTakenBeforeThePlatformStarts) {
  testResetPlatform();
  EXPECT_EQ(ttsSpeak(kShortLine.c_str()), -1);
  EXPECT_EQ(ttsIsSpeaking(), 0);
  EXPECT_EQ(ttsStop(), 0);
  EXPECT_EQ(ttsSetVolume(100), 0);
  ASSERT_EQ(sysInit(), 0);
  EXPECT_EQ(ttsSpeak(nullptr), -1);
  testResetPlatform();
}

// The Japanese voice reads kana only: words reach it in their pronunciation (the particle は as
// ワ, long vowels as ー), unknown words as written, and no ideograph is left for it to name.
TEST(Speech, WordsReachTheVoiceInTheirPronunciation) {
  const struct {
    const char* text;
    const char* said;
  } cases[] = {
      {u8"彼女は言った", u8"カノジョワイッタ"},
      {u8"東京駅へ行こう", u8"トーキョーエキエイコウ"},
      {u8"「……そうか」", u8"「……ソーカ」"},
      {u8"ＡＢＣ", u8"エイビーシー"},
      {u8"hello world", u8"hello world"},
      {u8"髙橋", u8""},  // a name the dictionary lacks: nothing it could say
      {u8"", u8""},
  };
  for (const auto& c : cases) EXPECT_EQ(speechReading(c.text), c.said) << c.text;
  testResetPlatform();
}

}  // namespace
