// The title menu, a modal scene with its own frame loop.
#pragma once

// Runs the title menu; returns the next SceneId (9999 after exit, the platform already ended).
int titleMenu();
// Releases the title's ten button image triples.
void titleReleaseImages();
