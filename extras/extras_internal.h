// What the CG gallery and the music room share: their page and exit buttons, the layout scale
// and the drawn and system cursors.
#pragma once

#include <cstdint>

#include "db/database.h"
#include "extras/extras_state.h"
#include "stage/modal_loop.h"

// Write access to the extras' record (its type, read-only view and reset are in
// extras/extras_state.h).
ExtrasState& extrasState();  // extras/extras_internal.cpp

// Pixel of a layout coordinate (1920 x 1080 units), truncated.
int extrasPx(int layoutX);
int extrasPy(int layoutY);
// True when the pixel (x, y) lies in the layout rectangle, both bounds included.
bool extrasInside(int x, int y, int left, int top, int right, int bottom);

// Column col of a database row, a file name part, into dest (Shift-JIS). A name that does not fit
// is refused as a file would be ("" and the too-long line); returns false then.
bool extrasRowFileName(const DbRow& row, int col, char* dest, int destSize);

// Page buttons 1..3 and the exit button: loaded, released, drawn in their rectangles.
void extrasNavLoad();
void extrasNavRelease();
void extrasNavDraw();
// The resting looks: the page shown On, the other pages Off, the exit Off.
void extrasNavRest(int page);
// The page button (0..2) under the pixel (x, y), or -1.
int extrasPageButtonAt(int x, int y);
// True when (x, y) lies in the exit button's hit area.
bool extrasExitAt(int x, int y);
// Adds the page buttons and the exit button, as drawn, to the buttons of the pad's focus.
void extrasNavFocusRects(FocusRects& rects);

// Either screen in the one loop of the screens (stage/modal_loop.h): Escape down at a frame's head
// leaves it, the sleep is 40 ms; goesOn, step, draw and afterPresent are the screen's. The step
// reads the mouse first (extrasFrameMouse).
ModalScreen extrasModalScreen();
// The mouse of the frame, and, windowed with the game's cursor, the system cursor shown while the
// pointer is above the client area.
void extrasFrameMouse(int& mouseX, int& mouseY);
// Draws the game's cursor at the mouse unless the system cursor is shown or mouse_design is off.
void extrasDrawCursor(int mouseX, int mouseY);
