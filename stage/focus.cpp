// The game pad's focus: the buttons of the screen in front, the one focused, the pointer put on
// its middle, and the frame drawn around it.
#include "stage/focus.h"

#include <cstdlib>

#include "core/display.h"
#include "platform/platform.h"

namespace {

struct FocusState {
  FocusRects buttons;  // the buttons of the last step
  int index = -1;      // the focused button, -1 none
  bool shown = false;  // the frame shows
  int pointerX = 0;    // where the focus put the pointer
  int pointerY = 0;
};

FocusState gFocus;

constexpr int kPointerSlack = 2;  // pixels the pointer may read off where the focus put it

int middleX(const FocusRect& r) { return (r.x1 + r.x2) / 2; }
int middleY(const FocusRect& r) { return (r.y1 + r.y2) / 2; }

// The button nearest the point (x, y) in the direction (dx, dy), one of them 0: its middle must
// lie that way; the distance that way counts once, the distance across it twice, so a button
// straight ahead wins over a nearer one aside. -1 when none lies that way.
int nearestThatWay(const FocusRects& buttons, int x, int y, int dx, int dy, int skip) {
  int best = -1;
  long bestScore = 0;
  for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
    if (i == skip) continue;
    const long ahead = static_cast<long>(middleX(buttons[i]) - x) * dx +
                       static_cast<long>(middleY(buttons[i]) - y) * dy;
    if (ahead <= 0) continue;
    const long aside =
        dx != 0 ? std::labs(middleY(buttons[i]) - y) : std::labs(middleX(buttons[i]) - x);
    const long score = ahead + 2 * aside;
    if (best < 0 || score < bestScore) {
      best = i;
      bestScore = score;
    }
  }
  return best;
}

// The button whose middle is nearest the point.
int nearest(const FocusRects& buttons, int x, int y) {
  int best = -1;
  long bestDistance = 0;
  for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
    const long ddx = middleX(buttons[i]) - x, ddy = middleY(buttons[i]) - y;
    const long distance = ddx * ddx + ddy * ddy;
    if (best < 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace

FocusRect focusLayoutRect(int x1, int y1, int x2, int y2) {
  const double sx = display().ScaleX, sy = display().ScaleY;
  return {static_cast<int>(x1 * sx), static_cast<int>(y1 * sy), static_cast<int>(x2 * sx),
          static_cast<int>(y2 * sy)};
}

int focusStep(const FocusRects& buttons, const uint8_t* keys) {
  FocusState& f = gFocus;
  int mx = 0, my = 0;
  inMousePos(&mx, &my);
  // The focus shows while the pointer is where it put it (a window that stretches the picture
  // may give it back a pixel off), on the middle of the same button.
  const bool pointerStayed =
      std::abs(mx - f.pointerX) <= kPointerSlack && std::abs(my - f.pointerY) <= kPointerSlack;
  if (f.shown &&
      (f.index < 0 || f.index >= static_cast<int>(buttons.size()) || !pointerStayed ||
       middleX(buttons[f.index]) != f.pointerX || middleY(buttons[f.index]) != f.pointerY)) {
    f.shown = false;
  }
  f.buttons = buttons;
  int dx = 0, dy = 0;
  if (keys[kKeyPadUp]) dy = -1;
  if (keys[kKeyPadDown]) dy = 1;
  if (keys[kKeyPadLeft]) dx = -1;
  if (keys[kKeyPadRight]) dx = 1;
  if (dy != 0) dx = 0;  // one direction at a time (the pad sends one)
  if ((dx != 0 || dy != 0) && !buttons.empty()) {
    int next;
    if (f.shown) {
      next = nearestThatWay(buttons, middleX(buttons[f.index]), middleY(buttons[f.index]), dx, dy,
                            f.index);
      if (next < 0) next = f.index;
    } else {
      next = nearestThatWay(buttons, mx, my, dx, dy, -1);
      if (next < 0) next = nearest(buttons, mx, my);
    }
    f.index = next;
    f.shown = true;
    f.pointerX = middleX(buttons[next]);
    f.pointerY = middleY(buttons[next]);
    inSetMousePos(f.pointerX, f.pointerY);
  }
  return f.shown ? f.index : -1;
}

void focusDraw() {
  const FocusState& f = gFocus;
  if (!f.shown || f.index < 0 || f.index >= static_cast<int>(f.buttons.size())) return;
  const FocusRect& r = f.buttons[f.index];
  // A light frame three pixels wide with a dark line on either side, seen on light and dark
  // buttons alike.
  const int gap = display().ScreenWidth >= 1920 ? 4 : 3;
  gfxSetBlend(kBlendNone, 0);
  gfxDrawBox(r.x1 - gap - 4, r.y1 - gap - 4, r.x2 + gap + 4, r.y2 + gap + 4, colorOf(20, 16, 30),
             0);
  for (int i = 1; i <= 3; ++i) {
    gfxDrawBox(r.x1 - gap - i, r.y1 - gap - i, r.x2 + gap + i, r.y2 + gap + i,
               colorOf(255, 220, 120), 0);
  }
  gfxDrawBox(r.x1 - gap, r.y1 - gap, r.x2 + gap, r.y2 + gap, colorOf(20, 16, 30), 0);
}

bool focusShown() { return gFocus.shown; }
int focusIndex() { return gFocus.shown ? gFocus.index : -1; }
void focusReset() { gFocus = FocusState{}; }
