// The configuration screen.
#pragma once

#include "app/scene.h"

// Runs the configuration screen; returns the next scene.
Scene configScreen();
void configReleaseImages();
