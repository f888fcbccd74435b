// Choice buttons: the button images in two variants, drawn in every frame tail.
#pragma once

// Loads the choice-button images, releasing the ones held.
void choiceInit();
void choiceDraw();
// Hit-tests a click on the choice panel; returns the row chosen (0..2) or -1.
int choiceHandleClick();
