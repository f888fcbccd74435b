// Music (one track with fade-out) and the ring of ten sound effects, with the volume rule.
#pragma once

// One step of a running music fade-out (each frame of the script scene).
void bgmFadeFrame();
// Releases the ten sound-effect handles.
void seReleaseAll();
// The music volume in force, 0-255.
int bgmVolume();
