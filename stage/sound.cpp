// Music and sound effects: one looping (or single) music track with its fade-out, a ring of ten
// sound-effect handles, and the three volume setters (the voice for the text follows the
// effects' volume). Every released handle field is set to -1.
#include "stage/sound.h"

#include <cstring>

#include "core/handles.h"
#include "core/run_flags.h"
#include "db/settings.h"
#include "stage/sound_state.h"
#include "stage/stage_internal.h"
#include "text/sjis.h"

static SoundState gSound;

SoundState& soundState() { return gSound; }
const SoundState& soundView() { return gSound; }
void soundStateReset() { gSound = SoundState{}; }

// The 0..255 volume of a level: int(level x 25.5), clamped before the conversion to int.
static int levelToVolume(int level) {
  const double v = level * 25.5;
  return v <= 0.0 ? 0 : (v >= 255.0 ? 255 : static_cast<int>(v));
}

// The volume rule: int(main_vol x 0.1 x volume).
static int ruleVolume(int volume) {
  return static_cast<int>(settingsRow().main_vol * 0.1 * volume);
}

int bgmVolume() { return soundState().BgmVolume; }
int seVolume() { return soundState().SeVolume; }
void holdBgmVolume(int volume) { soundState().BgmVolume = volume; }
void holdSeVolume(int volume) { soundState().SeVolume = volume; }
int bgmPlayVolume() { return ruleVolume(bgmVolume()); }
int sePlayVolume() { return ruleVolume(seVolume()); }

void setBgmLevel(int level) {
  soundState().BgmVolume = levelToVolume(level);
  if (soundState().BgmHandle > 0) sndSetVolume(bgmPlayVolume(), soundState().BgmHandle);
  debugPrint("BGMのレベルを%d 音量を%dに変えたよ\n", level, bgmVolume());
}

void setSeLevel(int level) {
  soundState().SeVolume = levelToVolume(level);
  int v = sePlayVolume();
  for (SoundHandle h : soundState().SeSlots) {
    if (h > 0) sndSetVolume(v, h);
  }
  ttsSetVolume(v);  // the voice for the text plays at the effects' volume
  debugPrint("SEのレベルを%d 音量を%dに変えたよ\n", level, seVolume());
}

void setMainLevel(int level) {
  double x = level * 0.1;
  int bgm = static_cast<int>(bgmVolume() * x);
  int se = static_cast<int>(seVolume() * x);
  if (soundState().BgmHandle > 0) sndSetVolume(bgm, soundState().BgmHandle);
  for (SoundHandle h : soundState().SeSlots) {
    if (h > 0) sndSetVolume(se, h);
  }
  ttsSetVolume(se);
  debugPrint("BGMの音量を%dに変えたよ\n", bgm);
  debugPrint("SEの音量を%dに変えたよ\n", se);
}

int bgmPlay(const char* path, const char* mode) {
  SoundState& s = soundState();
  if (path == nullptr) path = "";
  debugPrint("%s をBGMとして流すよ、音量に気をつけてね\n", path);
  // The old track is stopped and released once; a running fade ends with it.
  s.BgmFading = false;
  s.BgmFadeVolume = 0.0f;
  releaseSound(s.BgmHandle);
  if (std::strcmp(path, "NULL") == 0 || std::strcmp(path, "null") == 0) {
    // The name of no music (a fade-out's end stores it, a save keeps it): silence, nothing loaded.
    std::strcpy(s.BgmName, path);
    return 0;
  }
  if (std::strlen(path) >= sizeof s.BgmName) {
    debugPrint("ファイル名が長すぎて読み込めないよ(%d バイトまで): %s\n",
               static_cast<int>(sizeof s.BgmName) - 1, path);
    std::strcpy(s.BgmName, "NULL");
    return -1;
  }
  s.BgmHandle = sndLoad(path, 3, -1);
  sjisCopyBounded(s.BgmName, sizeof s.BgmName, path);
  if (s.BgmHandle < 1) {
    s.BgmHandle = -1;
    return -1;
  }
  sndSetVolume(bgmPlayVolume(), s.BgmHandle);
  bool once = mode != nullptr && std::strcmp(mode, "noLoop") == 0;
  sndPlay(s.BgmHandle, once ? kPlayOnce : kPlayLoop, 1);
  return 0;
}

// The fade step from the volume in force now, by the pacing rule in force: the skip key's rule
// while Ctrl skips (KeySkip), else the text-speed rule (also while the toolbar skips, which keeps
// the frame delay). A step that would be 0 while there is volume to remove becomes 1, so every
// fade ends.
static float fadeStepNow() {
  double volume = bgmVolume();
  double step;
  if (runFlags().SkipMode && messageState().KeySkip) {
    step = volume / 150.0 * (settingsRow().main_vol * 0.1);
  } else if (runFlags().FrameDelayMs > 0) {
    step = volume / (150.0 / runFlags().FrameDelayMs);
  } else {
    step = volume / 150.0;
  }
  return bgmFadeStepRule(step);
}

float bgmFadeStepRule(double step) {
  const SoundState& s = soundState();
  if (step <= 0.0 && s.BgmFading && s.BgmFadeVolume > 0.0f) step = 1.0;
  return static_cast<float>(step);
}

float bgmFadeStep() { return soundState().BgmFadeStep; }

void setBgmFadeStep(float step) { soundState().BgmFadeStep = step; }

void bgmFadeOut() {
  SoundState& s = soundState();
  debugPrint("BGMを止めるね\n");
  std::strcpy(s.BgmName, "NULL");
  s.BgmFading = true;
  s.BgmFadeVolume = static_cast<float>(bgmVolume() * settingsRow().main_vol * 0.1);
  s.BgmFadeStartMs = sysNowMs();
  setBgmFadeStep(fadeStepNow());
}

void bgmFadeFrame() {
  SoundState& s = soundState();
  if (!s.BgmFading) return;
  // A fade never plays louder than the music level in force: a level lowered during the fade
  // (muted on the configuration screen) takes effect at once, and a level of 0 ends the fade.
  const float levelVolume = static_cast<float>(bgmVolume() * settingsRow().main_vol * 0.1);
  if (s.BgmFadeVolume > levelVolume) s.BgmFadeVolume = levelVolume;
  s.BgmFadeVolume -= bgmFadeStep();
  if (s.BgmFadeVolume <= 0.0f) {
    debugPrint("かかった時間は%d msだよ\n", sysNowMs() - s.BgmFadeStartMs);
    s.BgmFading = false;
    releaseSound(s.BgmHandle);
    setBgmLevel(settingsRow().dgm_vol);
    s.BgmFadeVolume = 0.0f;
    debugPrint("曲が完全に止まったね\n");
    return;
  }
  if (s.BgmHandle > 0) sndSetVolume(static_cast<int>(s.BgmFadeVolume), s.BgmHandle);
}

void bgmStop() {
  SoundState& s = soundState();
  if (s.BgmHandle > 0) sndStop(s.BgmHandle);
  // A fade cut short here does not run on into the next game (its end releases the track).
  s.BgmFading = false;
  s.BgmFadeVolume = 0.0f;
}

void bgmRelease() {
  SoundState& s = soundState();
  s.BgmFading = false;
  s.BgmFadeVolume = 0.0f;
  releaseSound(s.BgmHandle);
  std::strcpy(s.BgmName, "NULL");
}

int sePlayNew(const char* path) {
  SoundState& s = soundState();
  if (path == nullptr) path = "";
  if (s.SeNext >= kSeSlotCount || s.SeNext < 0) s.SeNext = 0;
  int n = s.SeNext;
  releaseSound(s.SeSlots[n]);
  s.SeSlots[n] = sndLoad(path, 3, -1);
  if (s.SeSlots[n] < 1) s.SeSlots[n] = -1;
  if (s.SeSlots[n] > 0) sndSetVolume(sePlayVolume(), s.SeSlots[n]);
  if (!runFlags().SkipMode) {
    if (s.SeSlots[n] > 0) sndPlay(s.SeSlots[n], kPlayOnce, 1);
    debugPrint("se %s を再生してみるよ\n", path);
  } else {
    debugPrint("スキップ中だからse %sはスルーしたよ\n", path);
  }
  s.SeNext += 1;
  return s.SeSlots[n] > 0 ? n : -1;
}

void sePlay(int n) {
  if (n < 0 || n >= kSeSlotCount || runFlags().SkipMode) return;
  if (soundState().SeSlots[n] > 0) sndPlay(soundState().SeSlots[n], kPlayOnce, 1);
}

void seRelease(int n) {
  if (n < 0 || n >= kSeSlotCount) return;
  releaseSound(soundState().SeSlots[n]);
}

void seStopAll() {
  for (int n = 0; n < kSeSlotCount; ++n) seRelease(n);
}

void seReleaseAll() { seStopAll(); }
