// Music and sound effects: one looping (or single) music track with its fade-out, a ring of ten
// sound-effect handles, and the three volume setters. Every released handle field is set to -1.
#include "stage/sound.h"

#include <cstring>

#include "app/game_state.h"
#include "text/sjis.h"

// The 0..255 volume of a level: int(level x 25.5), clamped before the conversion to int.
static int levelToVolume(int level) {
  const double v = level * 25.5;
  return v <= 0.0 ? 0 : (v >= 255.0 ? 255 : static_cast<int>(v));
}

// The volume rule: int(main_vol x 0.1 x volume).
static int ruleVolume(int volume) {
  return static_cast<int>(game().settings.main_vol * 0.1 * volume);
}

static void releaseSound(SoundHandle& h) {
  if (h > 0) {
    sndStop(h);
    sndDelete(h);
  }
  h = -1;
}

int bgmVolume() { return game().settings.BgmVolume; }
int seVolume() { return game().settings.SeVolume; }
int bgmPlayVolume() { return ruleVolume(game().settings.BgmVolume); }
int sePlayVolume() { return ruleVolume(game().settings.SeVolume); }

void setBgmLevel(int level) {
  GameState& g = game();
  g.settings.BgmVolume = levelToVolume(level);
  if (g.sound.BgmHandle > 0) sndSetVolume(bgmPlayVolume(), g.sound.BgmHandle);
  debugPrint("BGMのレベルを%d 音量を%dに変えたよ\n", level, g.settings.BgmVolume);
}

void setSeLevel(int level) {
  GameState& g = game();
  g.settings.SeVolume = levelToVolume(level);
  int v = sePlayVolume();
  for (SoundHandle h : g.sound.SeSlots) {
    if (h > 0) sndSetVolume(v, h);
  }
  debugPrint("SEのレベルを%d 音量を%dに変えたよ\n", level, g.settings.SeVolume);
}

void setMainLevel(int level) {
  GameState& g = game();
  double x = level * 0.1;
  int bgm = static_cast<int>(g.settings.BgmVolume * x);
  int se = static_cast<int>(g.settings.SeVolume * x);
  if (g.sound.BgmHandle > 0) sndSetVolume(bgm, g.sound.BgmHandle);
  for (SoundHandle h : g.sound.SeSlots) {
    if (h > 0) sndSetVolume(se, h);
  }
  debugPrint("BGMの音量を%dに変えたよ\n", bgm);
  debugPrint("SEの音量を%dに変えたよ\n", se);
}

int bgmPlay(const char* path, const char* mode) {
  GameState& g = game();
  SoundState& s = g.sound;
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
  GameState& g = game();
  double volume = g.settings.BgmVolume;
  double step;
  if (g.shared.SkipMode && g.msg.KeySkip) {
    step = volume / 150.0 * (g.settings.main_vol * 0.1);
  } else if (g.shared.FrameDelayMs > 0) {
    step = volume / (150.0 / g.shared.FrameDelayMs);
  } else {
    step = volume / 150.0;
  }
  return bgmFadeStepRule(step);
}

float bgmFadeStepRule(double step) {
  const SoundState& s = game().sound;
  if (step <= 0.0 && s.BgmFading && s.BgmFadeVolume > 0.0f) step = 1.0;
  return static_cast<float>(step);
}

void bgmFadeOut() {
  GameState& g = game();
  SoundState& s = g.sound;
  debugPrint("BGMを止めるね\n");
  std::strcpy(s.BgmName, "NULL");
  s.BgmFading = true;
  s.BgmFadeVolume = static_cast<float>(g.settings.BgmVolume * g.settings.main_vol * 0.1);
  s.BgmFadeStartMs = sysNowMs();
  g.shared.BgmFadeStep = fadeStepNow();
}

void bgmFadeFrame() {
  GameState& g = game();
  SoundState& s = g.sound;
  if (!s.BgmFading) return;
  // A fade never plays louder than the music level in force: a level lowered during the fade
  // (muted on the configuration screen) takes effect at once, and a level of 0 ends the fade.
  const float levelVolume = static_cast<float>(g.settings.BgmVolume * g.settings.main_vol * 0.1);
  if (s.BgmFadeVolume > levelVolume) s.BgmFadeVolume = levelVolume;
  s.BgmFadeVolume -= g.shared.BgmFadeStep;
  if (s.BgmFadeVolume <= 0.0f) {
    debugPrint("かかった時間は%d msだよ\n", sysNowMs() - s.BgmFadeStartMs);
    s.BgmFading = false;
    releaseSound(s.BgmHandle);
    setBgmLevel(g.settings.dgm_vol);
    s.BgmFadeVolume = 0.0f;
    debugPrint("曲が完全に止まったね\n");
    return;
  }
  if (s.BgmHandle > 0) sndSetVolume(static_cast<int>(s.BgmFadeVolume), s.BgmHandle);
}

void bgmStop() {
  SoundState& s = game().sound;
  if (s.BgmHandle > 0) sndStop(s.BgmHandle);
  // A fade cut short here does not run on into the next game (its end releases the track).
  s.BgmFading = false;
  s.BgmFadeVolume = 0.0f;
}

void bgmRelease() {
  SoundState& s = game().sound;
  s.BgmFading = false;
  s.BgmFadeVolume = 0.0f;
  releaseSound(s.BgmHandle);
  std::strcpy(s.BgmName, "NULL");
}

int sePlayNew(const char* path) {
  GameState& g = game();
  SoundState& s = g.sound;
  if (path == nullptr) path = "";
  if (s.SeNext >= kSeSlotCount || s.SeNext < 0) s.SeNext = 0;
  int n = s.SeNext;
  releaseSound(s.SeSlots[n]);
  s.SeSlots[n] = sndLoad(path, 3, -1);
  if (s.SeSlots[n] < 1) s.SeSlots[n] = -1;
  if (s.SeSlots[n] > 0) sndSetVolume(sePlayVolume(), s.SeSlots[n]);
  if (!g.shared.SkipMode) {
    if (s.SeSlots[n] > 0) sndPlay(s.SeSlots[n], kPlayOnce, 1);
    debugPrint("se %s を再生してみるよ\n", path);
  } else {
    debugPrint("スキップ中だからse %sはスルーしたよ\n", path);
  }
  s.SeNext += 1;
  return s.SeSlots[n] > 0 ? n : -1;
}

void sePlay(int n) {
  GameState& g = game();
  if (n < 0 || n >= kSeSlotCount || g.shared.SkipMode) return;
  if (g.sound.SeSlots[n] > 0) sndPlay(g.sound.SeSlots[n], kPlayOnce, 1);
}

void seRelease(int n) {
  if (n < 0 || n >= kSeSlotCount) return;
  releaseSound(game().sound.SeSlots[n]);
}

void seStopAll() {
  for (int n = 0; n < kSeSlotCount; ++n) seRelease(n);
}

void seReleaseAll() { seStopAll(); }
