// The CG gallery (scene 7): the unlocked event pictures page by page and a full-screen viewer
// over the unlocked variants of one picture.
#pragma once

#include "core/scene.h"

// Runs the gallery in its own frame loop until its exit is pressed, the window closes or Escape
// is down. Returns the scene to go to: the PrevSceneId found on entry.
Scene cgGalleryRun();

// The cell (row x 4 + column, 0..11) under the pixel (x, y), or -1.
int galleryCellAt(int x, int y);
