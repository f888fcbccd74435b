// The configuration screen: the settings row on two pages, every change in effect at once.
#pragma once

#include "core/scene.h"

// Runs the configuration screen (Scene::Config) in its own frame loop. Returns the next scene: the
// scene that opened it after the exit button, the right button or Escape; the title after return
// to title (through the one way back to the title); Scene::Quit after game end. The exit and right
// button store the settings and read them back; return to title and game end read the stored
// settings back (this visit's changes are dropped); Escape keeps the changes for this run without
// storing them.
Scene configScene();

// The reset-to-defaults button: levels 5 / 5 / main 10, opacity 10, the game's cursor on, no auto
// hide, speed 3, skip off. The window size and the face stay.
void settingsReset();

// Loads the screen's click ("./se/サプレッション.mp3", releasing the one held) at the effect volume
// in force: start-up does, once the platform is up.
void configLoadSound();

// Releases every image of the screen (after it closed).
void configReleaseImages();
