// The settings record (the one row of t_parameter, fields named after its columns) and the values
// derived from it. The start values hold until a load succeeds. Reset: settingsLoad.
// window_size and the screen size live in the display mode (core/display.h), FrameDelayMs in the
// run flags (core/run_flags.h), BgmFadeStep with the music (stage/sound.h).
#pragma once

#include <cstdint>

#include "platform/platform.h"

constexpr int kSettingsFontBytes = 64;  // face name buffer, Shift-JIS with its NUL
// The levels' defaults (the configuration screen's reset); a stored level outside 0..10 reads
// as its default.
constexpr int32_t kDefaultBgmLevel = 5;
constexpr int32_t kDefaultSeLevel = 5;
constexpr int32_t kDefaultMainLevel = 10;

struct SettingsState {
  // The record
  int32_t dgm_vol = 5;        // music level 0..10
  int32_t se_vol = 5;         // sound-effect level 0..10
  int32_t main_vol = 10;      // master level 0..10: applied volumes are x 0.1 x this
  int32_t window_pct = 5;     // message-window opacity level 0..10 (out of range reads as 5)
  bool mouse_design = false;  // the game draws its own cursor and hides the system one
  bool mouse_auto = false;    // the game cursor hides after 5000 ms without movement
  int32_t speed = 1;          // text speed 1..4; 1 shows a message whole at once
  char font[kSettingsFontBytes] = {};  // face of the message fonts, Shift-JIS
  bool skip = false;                   // skipping stops at lines not read yet
  // Derived
  int32_t BgmVolume = 127;    // int(dgm_vol x 25.5), 0..255
  int32_t SeVolume = 127;     // int(se_vol x 25.5), 0..255
  int32_t WindowAlpha = 122;  // message-window opacity 0..255 (255 for level 10, 0 for 0)
  FontHandle FontPlain = -1;  // message font, 28 px, anti-aliased
  FontHandle FontEdged = -1;  // message font, 28 px, anti-aliased with edge
};
