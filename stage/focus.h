// The game pad's focus on a screen of buttons: the d-pad or the left stick (the frame's keys
// kKeyPadUp, kKeyPadDown, kKeyPadLeft, kKeyPadRight) moves a visible frame from button to button
// and the pointer with it, onto the button's middle, so the pad's A (read as the left button)
// presses that button through the screen's own hit test and its hover look shows. Each screen
// gives its buttons' rectangles (one function of its own); this module holds the one focus.
#pragma once

#include <cstdint>
#include <vector>

// A button's rectangle in back-buffer pixels, bounds inclusive.
struct FocusRect {
  int x1, y1, x2, y2;
};
using FocusRects = std::vector<FocusRect>;

// A rectangle of layout units (1920 x 1080) in back-buffer pixels at the scale in force.
FocusRect focusLayoutRect(int x1, int y1, int x2, int y2);

// One frame of the focus over buttons, with the frame's key states. A direction pressed moves
// the focus to the nearest button that way (from the focused button, or from the pointer when
// the focus does not show), puts the pointer on its middle and shows the frame; nothing that way
// keeps it where it is (a focus that did not show goes to the nearest button). The focus shows
// while the pointer stays where it put it: a mouse moved, or buttons that changed under it, hide
// it. Returns the focused button's index while the focus shows, else -1.
int focusStep(const FocusRects& buttons, const uint8_t* keys);
// Draws the frame around the focused button while the focus shows (after the screen's picture).
void focusDraw();
// Whether the focus shows, and on which button (-1 none).
bool focusShown();
int focusIndex();
// The focus hidden, on no button (a new game).
void focusReset();
