// The shared widgets: button pictures, the list slider and the game-drawn cursor.
#include "core/widgets.h"

#include <string>

#include "core/display.h"
#include "core/handles.h"
#include "core/input.h"

// Loads and frees button pictures, turns mouse positions into list-slider steps and draws the
// cursor. A slider needs sliderSetup before it is dragged or drawn, and its moved flag carries a
// drag from one call to the next. Slider fields stay in layout units while the mouse arrives in
// pixels, so the edges are scaled before each comparison.
void loadButtonImages(ButtonImages& b, const char* base) {
  const std::string s = base;
  b.off = gfxLoadImage((s + "_off.png").c_str(), 0);
  b.on = gfxLoadImage((s + "_on.png").c_str(), 0);
  b.over = gfxLoadImage((s + "_over.png").c_str(), 0);
}

void releaseButtonImages(ButtonImages& b) {
  releaseImage(b.off);
  releaseImage(b.on);
  releaseImage(b.over);
}

void sliderSetup(ListSlider& s, int x, int width, int top, int bottom, int divNum, int position) {
  s.x = x;
  s.width = width;
  s.top = top;
  s.bottom = bottom;
  // A count below 1 becomes 1, which keeps the division on the next line from dividing by zero.
  s.divNum = divNum < 1 ? 1 : divNum;
  s.height = (bottom - top) / s.divNum;
  s.position = position;
  s.moved = false;
  sliderPlaceThumb(s);
}

void sliderPlaceThumb(ListSlider& s) { s.y = s.bottom - s.position * s.height; }

// The band search: band i spans bottom - i x height .. bottom - (i - 1) x height (layout).
static int sliderBand(const ListSlider& s, int my, double sy) {
  for (int i = 1; i <= s.divNum; ++i) {
    int lo = static_cast<int>((s.bottom - i * s.height) * sy);
    int hi = static_cast<int>((s.bottom - (i - 1) * s.height) * sy);
    // Neighbouring bands share an edge pixel, and searching from the bottom gives it to the lower
    // one: with bottom 100, height 25 and scale 1, y 75 is band 1.
    if (lo <= my && my <= hi) return i;
  }
  return 0;
}

int sliderDrag(ListSlider& s, int mx, int my, bool leftDown, double sx, double sy) {
  if (!leftDown) {
    s.moved = false;
    return 0;
  }
  // A drag already begun no longer looks at mx, so the pointer may leave the track sideways; a new
  // press must land inside it.
  if (s.moved) {
    if (my < static_cast<int>(s.top * sy)) {
      // Only the thumb's y is pinned here: position keeps the last band hit and the result reports
      // no step.
      s.y = s.top;
      return 0;
    }
    if (my > static_cast<int>(s.bottom * sy)) {
      s.y = s.bottom - s.height;
      return 0;
    }
  } else {
    bool inTrack = static_cast<int>(s.top * sy) <= my && my <= static_cast<int>(s.bottom * sy) &&
                   static_cast<int>(s.x * sx) <= mx && mx <= static_cast<int>((s.x + s.width) * sx);
    if (!inTrack) {
      s.moved = false;
      return 0;
    }
  }
  int band = sliderBand(s, my, sy);
  // Reached at pixels outside every band, such as those left over when the track height does not
  // divide evenly; the drag ends, yet the latch is taken.
  if (band == 0) {
    s.moved = false;
    takeInputLock();
    return 0;
  }
  s.position = band;
  s.y = s.bottom - band * s.height;
  s.moved = true;
  takeInputLock();
  debugPrint("返却値は%dだね\n", band);
  return band;
}

void sliderDraw(const ListSlider& s, int image) {
  const DisplayMode& d = display();
  gfxDrawImageStretched(static_cast<int>(s.x * d.ScaleX), static_cast<int>(s.y * d.ScaleY),
                        static_cast<int>((s.x + s.width) * d.ScaleX),
                        static_cast<int>((s.y + s.height) * d.ScaleY), image, 1);
}

static ImageHandle gCursorImage = -1;  // "./01/Mouse_cursor.png", the game-drawn cursor

void cursorLoadImage() { gCursorImage = gfxLoadImage("./01/Mouse_cursor.png", 0); }

ImageHandle cursorImage() { return gCursorImage; }

void cursorDraw(int x, int y) {
  const DisplayMode& d = display();
  gfxDrawImageStretched(x, y, static_cast<int>(57 * d.ScaleX + x),
                        static_cast<int>(57 * d.ScaleY + y), gCursorImage, 1);
}

void systemCursorUpkeep(int mouseY, bool gameCursor, bool& shown) {
  if (display().FullScreen || !gameCursor) return;
  // Testing shown as well limits winShowCursor to the moments the pointer crosses y = 0, instead
  // of every frame.
  if (mouseY < 0 && !shown) {
    winShowCursor(1);
    shown = true;
  } else if (mouseY >= 0 && shown) {
    winShowCursor(0);
    shown = false;
  }
}

void widgetsReset() { gCursorImage = -1; }
