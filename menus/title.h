// The title menu, a modal scene with its own frame loop: background, logo, the five main buttons
// (start, load, options, gift, exit) and the extras sub-menu that the gift button opens.
#pragma once

#include "core/scene.h"

// Runs the title menu until a scene is chosen; returns the next scene: RouteSelect, Load, Config,
// Gallery, MusicRoom, Script (back into a stopped script), or Quit after exit (the instance guard
// released, the console closed and the platform ended).
Scene titleScene();
// Releases the title's ten button image triples.
void titleReleaseImages();

enum TitleColumn { kTitleMainColumn = 0, kTitleSubColumn = 1 };
// The button row under a back-buffer pixel position at the given scale factors: main rows 0..4
// span layout x 1178..1818, sub-menu rows 0..2 x 438..1078; row i spans y 497 + 115 i ..
// 557 + 115 i, bounds inclusive. -1 when no button is there (the gaps between rows hit nothing).
int titleRowAt(int column, int x, int y, double scaleX, double scaleY);
// The cursor after one keyboard or wheel step over a column of `rows` rows: down moves to the
// next row, up to the previous, wrapping. From "no row" (5) the main column's first step lands
// on row 1 (down) or row 4 (up), the sub-menu's on row 0 (down) or row 1 (up).
int titleStepCursor(int cursor, int rows, bool down);
