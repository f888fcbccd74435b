// The settings row in force, file-private, and its setters.
#include "db/settings.h"

#include "text/sjis.h"

// Keeps one in-memory copy of the settings, read through a const reference and changed through
// setters that store levels and speed as given, with no range check and no database write.
static SettingsRow gRow;

const SettingsRow& settingsRow() { return gRow; }

void settingsSetMusicLevel(int32_t level) { gRow.dgm_vol = level; }
void settingsSetEffectLevel(int32_t level) { gRow.se_vol = level; }
void settingsSetMainLevel(int32_t level) { gRow.main_vol = level; }
void settingsSetWindowLevel(int32_t level) { gRow.window_pct = level; }
void settingsSetMouseDesign(bool on) { gRow.mouse_design = on; }
void settingsSetMouseAuto(bool on) { gRow.mouse_auto = on; }
void settingsSetSpeed(int32_t speed) { gRow.speed = speed; }
// A null face is stored as an empty name, so the copy gets a valid string.
void settingsSetFont(const char* face) {
  sjisCopyBounded(gRow.font, sizeof gRow.font, face != nullptr ? face : "");
}
void settingsSetSkip(bool on) { gRow.skip = on; }
void settingsSetVoice(bool on) { gRow.voice = on; }

void settingsRowReset() { gRow = SettingsRow{}; }
