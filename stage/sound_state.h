// Music (one track with fade-out), the ring of ten sound effects and the volumes in force. Reset:
// title entry and the way back to the title (returnToTitle) stop the music; the volumes follow
// the settings row's levels (db/settings.h) through the level setters.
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
  int32_t BgmVolume = 127;     // int(dgm_vol x 25.5), 0..255
  int32_t SeVolume = 127;      // int(se_vol x 25.5), 0..255
};

// The sound's record (stage/sound.cpp), read-only, and its reset (a new game).
const SoundState& soundView();
void soundStateReset();
