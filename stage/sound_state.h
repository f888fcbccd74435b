// Music (one track with fade-out) and the ring of ten sound effects. Reset: title entry and
// the way back to the title (returnToTitle) stop the music; the volumes BgmVolume / SeVolume live
// in SettingsState.
#pragma once

#include <cstdint>

#include "platform/platform.h"

constexpr int kBgmNameBytes = 125;  // BgmName: at most 124 bytes and its NUL
constexpr int kSeSlotCount = 10;

struct SoundState {
  SoundHandle BgmHandle = -1;            // the current music track, -1 none
  char BgmName[kBgmNameBytes] = "NULL";  // its file name, "NULL" when none (saved with the game)
  SoundHandle SeSlots[kSeSlotCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};  // ring of effects
  int32_t SeNext = 0;          // next ring position; 10 restarts at 0
  bool BgmFading = false;      // the music is fading out
  float BgmFadeVolume = 0.0f;  // current fade volume, 0..255
  int32_t BgmFadeStartMs = 0;  // ms tick when the fade began
  float BgmFadeStep = 0.0f;    // music volume removed per frame during a fade-out
};
