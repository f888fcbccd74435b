// The configuration screen: the settings record on two pages, every change in effect at once.
#pragma once

// Runs the configuration screen (scene 6) in its own frame loop. Returns the next SceneId: the
// scene that opened it after the exit button, the right button or Escape; 0 after return to title;
// 9999 after game end. The exit and right button store the settings and read them back; return to
// title and game end read the stored settings back (this visit's changes are dropped); Escape
// keeps the changes for this run without storing them.
int configScene();

// The reset-to-defaults button: levels 5 / 5 / main 10, opacity 10, the game's cursor on, no auto
// hide, speed 3, skip off. The window size and the face stay.
void settingsReset();

// Releases every image of the screen (after it closed).
void configReleaseImages();
