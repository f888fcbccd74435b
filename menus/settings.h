// The settings loader: the t_parameter row read into the settings row in force (db/settings.h)
// and applied.
#pragma once

// Reads the settings row from "Description" and applies it: levels and volumes, display mode and
// scale, window opacity, cursor options, text speed with the frame delay and the music fade step,
// the face name, skip rule. The message fonts are created only once the platform is up. Prints
// the loader's diagnostic lines; a failed open or read leaves the record as it was.
void settingsLoad();
// WindowAlpha from the window_pct setting (x 25.5); a level outside 0..10 resets it to 5.
void windowAlphaFromSetting();
