// The voice for the text on the running frame loop, heard where the player hears it: SDL's "disk"
// driver writes every sample the mixer gives the device to a file. V reads the message and then
// the answers of a choice aloud, a second V silences it; the effects' volume and the mutes apply;
// the key and the configuration's row are one stored switch.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/lifecycle.h"
#include "db/additions.h"
#include "db/database.h"
#include "db/settings.h"
#include "menus/config.h"
#include "menus/config_state.h"
#include "platform/platform.h"
#include "stage/choice_state.h"
#include "stage/notice.h"
#include "stage/sound.h"
#include "tests/support/flow_scene.h"
#include "tests/support/media_test.h"
#include "tests/support/menu_scene.h"

using media_test::fileSize;
using media_test::peakBetween;
using media_test::waitFor;

namespace {

// A message, a choice of two, and a message after each answer (long enough to be heard while a
// test waits on it).
const char* const kScript =
    "@@message,今日は良い天気ですね、と彼女は言った。$emp$emp\n"
    "@@select,右の道へ行く@@la,左の道へ行く@@lb\n"
    "@@label la\n@@message,右の道を選んだ。$emp$emp\n@@goto,end\n"
    "@@label lb\n@@message,左の道を歩いていくと、古い駅が見えてきた。$emp$emp\n"
    "@@label end\n@@message,終わり。$emp$emp\n";

// One buffer of the device (1024 stereo float frames).
constexpr uintmax_t kBufferBytes = 1024 * 2 * sizeof(float);
constexpr float kHeard = 0.05f;
constexpr float kSilent = 1e-6f;

class VoiceScene : public FlowScene {
 protected:
  void SetUp() override {
    FlowScene::SetUp();
    out_ = dir + "/out.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out_.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "4", 1);
  }
  void TearDown() override {
    testResetPlatform();
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    FlowScene::TearDown();
  }
  // The script started with the effects and the main level at full volume.
  void start() {
    startScript(kScript);
    settingsSetEffectLevel(10);
    setSeLevel(10);
    ASSERT_TRUE(untilMessage("今日は良い天気ですね、と彼女は言った。")) << line0();
  }
  void pressV() {
    testSetKey(kKeyV, true);
    runFrames(1);
    testSetKey(kKeyV, false);
    runFrames(1);
  }
  uintmax_t written() const { return fileSize(out_); }
  // Waits (in real time) for speech in the output from `from` on.
  bool heardAfter(uintmax_t from) {
    return waitFor([&] { return peakBetween(readFile(out_), from, written()) > kHeard; });
  }
  // Waits until the voice has nothing left to say and its last buffer has reached the file.
  void untilQuiet() {
    ASSERT_TRUE(waitFor([] { return ttsIsSpeaking() == 0; }));
    const uintmax_t ended = written();
    ASSERT_TRUE(waitFor([&] { return written() > ended + 4 * kBufferBytes; }));
  }
  // The loudest sample from `from` on, after the device has written 16 more buffers.
  float peakFrom(uintmax_t from) {
    const uintmax_t at = written();
    EXPECT_TRUE(waitFor([&] { return written() > at + 16 * kBufferBytes; }));
    return peakBetween(readFile(out_), from, written());
  }
  static int storedVoice() {
    DbConnection* db = dbOpen(kDescriptionFile);
    const int v = dbReadVoice(db);
    dbClose(db);
    return v;
  }

  std::string out_;
};

TEST_F(VoiceScene, VReadsTheMessageThenTheChoiceAndASecondVSilencesIt) {
  start();
  runFrames(20);
  EXPECT_EQ(ttsIsSpeaking(), 0);
  EXPECT_LT(peakFrom(0), kSilent) << "the voice spoke before V";

  uintmax_t mark = written();
  pressV();
  EXPECT_TRUE(settingsRow().voice);
  EXPECT_EQ(storedVoice(), 1) << "V stores the setting at once";
  EXPECT_TRUE(heardAfter(mark)) << "the message shown was not read aloud";
  untilQuiet();

  mark = written();
  advance();  // the choice shows: its answers are read
  ASSERT_TRUE(runUntil([] { return choiceView().ChoicePanelActive; }, 50));
  runFrames(2);
  EXPECT_TRUE(heardAfter(mark)) << "the answers were not read aloud";

  pressV();  // while the answers are being said
  EXPECT_FALSE(settingsRow().voice);
  EXPECT_EQ(storedVoice(), 0);
  EXPECT_EQ(ttsIsSpeaking(), 0);
  const uintmax_t cut = written();
  EXPECT_LT(peakFrom(cut + 2 * kBufferBytes), kSilent) << "speech after the second V";

  // The second answer: its message shows and nothing reads it.
  settle();
  mouseAt(960, 350);  // row 2 of the panel
  clickFrameAndRelease();
  ASSERT_TRUE(untilMessage("左の道を歩いていくと、古い駅が見えてきた。")) << line0();
  runFrames(10);
  EXPECT_EQ(ttsIsSpeaking(), 0);
  EXPECT_LT(peakFrom(cut + 2 * kBufferBytes), kSilent) << "a message after the second V was read";
}

// The voice plays at the effects' volume under the main level: either muted, it is not heard.
TEST_F(VoiceScene, TheEffectsAndMainLevelsAndTheirMutesApply) {
  const struct {
    const char* name;
    int se, main;
    bool heard;
  } cases[] = {
      {"both at 10", 10, 10, true},
      {"effects muted", 0, 10, false},
      {"main muted", 10, 0, false},
  };
  start();
  pressV();
  untilQuiet();
  const char* const next[] = {"右の道を選んだ。", "終わり。"};
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.name);
    settingsSetEffectLevel(c.se);
    setSeLevel(c.se);
    settingsSetMainLevel(c.main);
    setMainLevel(c.main);
    const uintmax_t mark = written();
    if (i == 0) {
      advance();  // the choice's answers
      ASSERT_TRUE(runUntil([] { return choiceView().ChoicePanelActive; }, 50));
      runFrames(2);
    } else {
      // The first answer, then the message after it, or the last one.
      if (i == 1) {
        settle();
        mouseAt(960, 250);
        clickFrameAndRelease();
      } else {
        advance();
      }
      ASSERT_TRUE(untilMessage(next[i - 1])) << line0();
      runFrames(2);
    }
    EXPECT_EQ(ttsIsSpeaking(), 1) << "nothing was given to the voice";
    untilQuiet();
    const float peak = peakBetween(readFile(out_), mark, written());
    if (c.heard) {
      EXPECT_GT(peak, kHeard);
    } else {
      EXPECT_LT(peak, kSilent);
    }
  }
}

// V and the configuration's row are one switch: each shows and stores what the other set, and a
// second start of the game finds it.
TEST_F(VoiceScene, TheKeyAndTheConfigurationRowAreOneStoredSwitch) {
  start();
  pressV();
  EXPECT_STREQ(noticeText(), "Voice on: the text is read aloud (V again stops it).");
  ASSERT_TRUE(settingsRow().voice);

  // The configuration opened from the script scene shows the row on; its off half turns it off,
  // and the exit stores it.
  openScene(Scene::Config, Scene::Script);
  int onHalfShowsOn = -1;
  auto at = [](int x, int y) { testSetMouse(menutest::px(x), menutest::py(y)); };
  const Scene next = menutest::runScene(configScene, [&](int f) {
    switch (f) {
      case 1:
        at(1082, 989);  // the text tab
        break;
      case 2:
        testSetMouseButtons(kMouseLeft);
        break;
      case 3:
        testSetMouseButtons(0);
        break;
      case 5:
        onHalfShowsOn = configView().Current[kCfgVoiceOn] == configView().Images[kCfgImgPairOn].on;
        at(1711, 863);  // the row's off half
        break;
      case 6:
        testSetMouseButtons(kMouseLeft);
        break;
      case 7:
        testSetMouseButtons(0);
        break;
      case 9:
        at(959, 1061);  // exit
        break;
      case 10:
        testSetMouseButtons(kMouseLeft);
        break;
      case 11:
        testSetMouseButtons(0);
        break;
      default:
        break;
    }
  });
  EXPECT_EQ(next, Scene::Script);
  EXPECT_EQ(onHalfShowsOn, 1) << "the row does not show what V set";
  EXPECT_FALSE(settingsRow().voice);
  EXPECT_EQ(storedVoice(), 0);
  EXPECT_EQ(ttsIsSpeaking(), 0);

  // On again by the key, and a second start reads it back.
  changeScene(Scene::Script);
  testReleaseAllInput();
  runFrames(2);
  pressV();
  EXPECT_EQ(storedVoice(), 1);
  testResetPlatform();
  gameReset();
  bootGame(kAnswerNo);
  EXPECT_TRUE(settingsRow().voice);
}

}  // namespace
