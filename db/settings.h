// The settings row in force: the one row of t_parameter (fields named after its columns), and the
// voice setting beside it, as the settings loader last read them and the configuration screen
// changes them. Its start values hold
// until a read succeeds. window_size is the display mode's (core/display.h); the values the game
// derives from the row belong to their users (the volumes to stage/sound.h, the window opacity
// and the message fonts to stage/message_window.h). Reset: a new game (settingsRowReset).
#pragma once

#include <cstdint>

constexpr int kSettingsFontBytes = 64;  // face name buffer, Shift-JIS with its NUL
// The levels' defaults (the configuration screen's reset); a stored level outside 0..10 reads
// as its default.
constexpr int32_t kDefaultBgmLevel = 5;
constexpr int32_t kDefaultSeLevel = 5;
constexpr int32_t kDefaultMainLevel = 10;

struct SettingsRow {
  int32_t dgm_vol = 5;        // music level 0..10
  int32_t se_vol = 5;         // sound-effect level 0..10
  int32_t main_vol = 10;      // master level 0..10: applied volumes are x 0.1 x this
  int32_t window_pct = 5;     // message-window opacity level 0..10 (out of range reads as 5)
  bool mouse_design = false;  // the game draws its own cursor and hides the system one
  bool mouse_auto = false;    // the game cursor hides after 5000 ms without movement
  int32_t speed = 1;          // text speed 1..4; 1 shows a message whole at once
  char font[kSettingsFontBytes] = {};  // face of the message fonts, Shift-JIS
  bool skip = false;                   // skipping stops at lines not read yet
  bool voice = false;  // the text is read aloud (t_voice.speak, kept beside the t_parameter row)
};

// The row as it stands.
const SettingsRow& settingsRow();

void settingsSetMusicLevel(int32_t level);   // dgm_vol
void settingsSetEffectLevel(int32_t level);  // se_vol
void settingsSetMainLevel(int32_t level);    // main_vol
void settingsSetWindowLevel(int32_t level);  // window_pct
void settingsSetMouseDesign(bool on);
void settingsSetMouseAuto(bool on);
void settingsSetSpeed(int32_t speed);
// The face name (Shift-JIS), cut on a character boundary to fit.
void settingsSetFont(const char* face);
void settingsSetSkip(bool on);
void settingsSetVoice(bool on);

// Every field back to its start value.
void settingsRowReset();
