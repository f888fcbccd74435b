// The configuration screen.
#pragma once

// Runs the configuration screen; returns the next SceneId.
int configScreen();
void configReleaseImages();
