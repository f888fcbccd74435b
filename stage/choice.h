// Choice buttons: the button images in two variants (also used by the route selection) and the
// choice panel of the script scene, drawn in every frame tail and clicked while a choice waits.
#pragma once

#include "core/widgets.h"
#include "stage/focus.h"

// Releases the six choice-button images held and loads them again; white text colour; clears
// the panel texts and lowers the panel.
void choiceInit();
// The image variant for a message-window view: view 1 uses variant 1, every other view variant 0.
int choiceVariantForView(int viewIndex);
// The choice-button images of the variant for a message-window view.
const ButtonImages& choiceImagesForView(int viewIndex);
// Raises the panel with up to three answer texts (Shift-JIS, cut to fit), drawn with the image
// variant of viewIndex. Rows without a text are not drawn and cannot be chosen.
void choiceShowPanel(const char* const texts[], int count, int viewIndex);
// Draws the panel when it is raised (frame tail); draws nothing otherwise.
void choiceDraw();
// While the panel is raised and the input latch is free, a left click on a row lowers the panel,
// clears its texts, takes the input latch and returns the row number 1..3; otherwise 0 (a click
// elsewhere leaves the panel up).
int choiceHandleClick();
// The rows of the raised panel (none while it is lowered), for the pad's focus.
FocusRects choiceFocusRects();
// The panel row under a back-buffer pixel position at the given scale factors (ScaleX, ScaleY):
// row r (1..3) spans layout x 310..1610 and y 100 + 100 r .. 200 + 100 r, bounds inclusive, the
// first row winning on a shared edge. 0 when no row is there.
int choiceRowAt(int x, int y, double scaleX, double scaleY);
