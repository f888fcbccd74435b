// The widgets several screens share: a button's three pictures, the list slider of the backlog
// and the configuration's font list, and the game-drawn mouse cursor. Positions are layout units
// (1920 x 1080) unless a function says pixels.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// The off / on / over images of a clickable button (files ending _off, _on, _over).
struct ButtonImages {
  ImageHandle off = -1;   // resting look
  ImageHandle on = -1;    // pressed look
  ImageHandle over = -1;  // hovered look
};

// Loads base + "_off.png", "_on.png" and "_over.png".
void loadButtonImages(ButtonImages& b, const char* base);
// Releases the three images (each -1 afterwards).
void releaseButtonImages(ButtonImages& b);

// A vertical slider: a thumb moved in steps along a track (layout units, 1920 x 1080).
struct ListSlider {
  int32_t x = 0;         // left of the track
  int32_t width = 0;     // width of the track and thumb
  int32_t top = 0;       // top of the track
  int32_t bottom = 0;    // bottom of the track
  int32_t height = 0;    // thumb height = track height / divNum
  int32_t y = 0;         // top of the thumb
  int32_t divNum = 1;    // steps of the track
  int32_t position = 1;  // step shown, 1 = the bottom one
  bool moved = false;    // the thumb is being dragged
};

// Slider set-up: thumb height = (bottom - top) / divNum (divNum at least 1), at position.
void sliderSetup(ListSlider& s, int x, int width, int top, int bottom, int divNum, int position);
// y of the thumb for the slider's position: bottom - position x height.
void sliderPlaceThumb(ListSlider& s);
// The per-frame drag of a slider with the mouse (mx, my) in pixels, the left button state and
// the scale factors. A press on a band of the track moves the thumb there, sets moved and takes
// the input latch; dragging past the track's ends pins the thumb to that end. Returns the band
// number hit this frame, 0 for none.
int sliderDrag(ListSlider& s, int mx, int my, bool leftDown, double scaleX, double scaleY);
// Draws the thumb image stretched over the slider's thumb rectangle.
void sliderDraw(const ListSlider& s, int image);

// The game-drawn cursor's picture ("./01/Mouse_cursor.png"), loaded at start-up (initGame).
void cursorLoadImage();
ImageHandle cursorImage();
// Draws the cursor picture, 57 x 57 layout units, with its top left at the pixel (x, y).
void cursorDraw(int x, int y);
// Windowed with the game-drawn cursor (gameCursor: the mouse_design setting): the system cursor
// shows while the pointer is above the client area (mouseY < 0) and hides again below it.
// `shown` is the screen's own flag.
void systemCursorUpkeep(int mouseY, bool gameCursor, bool& shown);
// No cursor picture (a new game; the handle is not released).
void widgetsReset();
