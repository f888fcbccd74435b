// Music (one track with fade-out) and the ring of ten sound effects, with the volume rule:
// a track plays at int(main_vol x 0.1 x BgmVolume), an effect at int(main_vol x 0.1 x SeVolume).
#pragma once

// BgmVolume from a level 0..10, applied to the playing track.
void setBgmLevel(int level);
// SeVolume from a level 0..10, applied to the ten effects and the voice for the text.
void setSeLevel(int level);
// Applies a main level 0..10 to the track, the ten effects and the voice (the caller stores
// main_vol).
void setMainLevel(int level);
// The music volume (0-255 from dgm_vol) and the effect volume (from se_vol).
int bgmVolume();
int seVolume();
// The volumes in force (0..255), applied to nothing that plays: the settings loader sets them
// before the level setters run, and the configuration's reset keeps the effects that play at
// their volume until the next change.
void holdBgmVolume(int volume);
void holdSeVolume(int volume);
// The volume a track (or an effect) plays at under the current main level.
int bgmPlayVolume();
int sePlayVolume();

// Plays path as the music track, looping unless mode is "noLoop" (mode may be nullptr); the
// previous track is released and a running fade cancelled. 0 ok, -1 when the path does not fit
// BgmName or the file cannot be loaded.
int bgmPlay(const char* path, const char* mode);
// Starts the fade-out; the frame loop's bgmFadeFrame runs it and releases the track at its end.
void bgmFadeOut();
// The fade step to put in force for step (by any pacing rule): 1 when it would be 0 or less
// while a fade runs with volume left, so every fade ends.
float bgmFadeStepRule(double step);
// The fade step in force (BgmFadeStep): the music volume a fade-out removes per frame.
float bgmFadeStep();
void setBgmFadeStep(float step);
// One step of a running fade-out (each frame of the script scene).
void bgmFadeFrame();
// Stops the track (it stays loaded) and ends a running fade-out.
void bgmStop();
// Stops and releases the track; BgmName "NULL".
void bgmRelease();

// Loads path into the next ring position (releasing what it held) and plays it once unless
// skipping. Returns the ring position used, -1 when the sound did not load.
int sePlayNew(const char* path);
// Plays ring position n (0..9) once from the top unless skipping.
void sePlay(int n);
// Stops and releases ring position n if it holds a sound.
void seRelease(int n);
// Stops and releases all ten effects.
void seStopAll();
// Releases the ten sound-effect handles.
void seReleaseAll();
