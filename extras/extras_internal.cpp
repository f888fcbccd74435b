// Helpers shared by the CG gallery and the music room.
#include "extras/extras_internal.h"

#include <string>

#include "core/display.h"
#include "core/input.h"
#include "core/widgets.h"
#include "db/settings.h"

// Loads, draws and hit-tests three page buttons and an exit button through one shared state
// object. Loading leaves the current handles at -1; extrasNavRest then picks the on or off image
// for each button, and extrasNavDraw paints that choice. Positions stay in layout units and are
// scaled at each use, so a changed display scale applies from the next call.
static ExtrasState gExtras;

ExtrasState& extrasState() { return gExtras; }
const ExtrasState& extrasView() { return gExtras; }
void extrasStateReset() { gExtras = ExtrasState{}; }

// [SECTION] Layout (1920 x 1080 layout units)

constexpr int kPageLeft[kExtrasPages] = {667, 922, 1177};
constexpr int kPageWidth = 75;
constexpr int kPageTop = 952;
constexpr int kPageBottom = 1027;
// The exit's hit area reaches past its picture to the right and down to the window's edge.
constexpr int kExitLeft = 852, kExitTop = 1043, kExitRight = 1919, kExitBottom = 2123;
constexpr int kExitDrawRight = 1067, kExitDrawBottom = 1080;

// The cast drops the fraction: with ScaleX 0.5, layout 667 becomes pixel 333.
int extrasPx(int layoutX) { return static_cast<int>(layoutX * display().ScaleX); }
int extrasPy(int layoutY) { return static_cast<int>(layoutY * display().ScaleY); }

// Takes x and y in window pixels but the edges in layout units; both edges count as inside.
bool extrasInside(int x, int y, int left, int top, int right, int bottom) {
  return x >= extrasPx(left) && x <= extrasPx(right) && y >= extrasPy(top) && y <= extrasPy(bottom);
}

// [SECTION] Database rows

bool extrasRowFileName(const DbRow& row, int col, char* dest, int destSize) {
  const std::string text = dbRowText(row, col);
  // The NUL needs a byte too, so destSize - 1 bytes is the longest name accepted. A longer one
  // gives "" and false, since a cut name would point to another file.
  if (text.size() >= static_cast<size_t>(destSize)) {
    debugPrint("ファイル名が長すぎて読み込めないよ(%d バイトまで): %s\n", destSize - 1,
               text.c_str());
    dest[0] = '\0';
    return false;
  }
  dbRowTextTo(row, col, dest, destSize);
  return true;
}

// [SECTION] Page and exit buttons

void extrasNavLoad() {
  ExtrasNav& n = extrasState().nav;
  // Releases the previous set first, so loading twice does not overwrite handles still in use.
  extrasNavRelease();
  for (int i = 0; i < kExtrasPages; ++i) {
    loadButtonImages(n.Pages[i], ("./04/p" + std::to_string(i + 1)).c_str());
  }
  loadButtonImages(n.Exit, "./05/GiftExit");
  n.SystemCursorShown = false;
}

void extrasNavRelease() {
  ExtrasNav& n = extrasState().nav;
  for (int i = 0; i < kExtrasPages; ++i) {
    releaseButtonImages(n.Pages[i]);
    n.PageCurrent[i] = -1;
  }
  releaseButtonImages(n.Exit);
  n.ExitCurrent = -1;
}

// A page outside 0..2 matches no button and leaves all three off.
void extrasNavRest(int page) {
  ExtrasNav& n = extrasState().nav;
  for (int i = 0; i < kExtrasPages; ++i) {
    n.PageCurrent[i] = i == page ? n.Pages[i].on : n.Pages[i].off;
  }
  n.ExitCurrent = n.Exit.off;
}

void extrasNavDraw() {
  const ExtrasNav& n = extrasView().nav;
  for (int i = 0; i < kExtrasPages; ++i) {
    gfxDrawImageStretched(extrasPx(kPageLeft[i]), extrasPy(kPageTop),
                          extrasPx(kPageLeft[i] + kPageWidth), extrasPy(kPageBottom),
                          n.PageCurrent[i], 1);
  }
  gfxDrawImageStretched(extrasPx(kExitLeft), extrasPy(kExitTop), extrasPx(kExitDrawRight),
                        extrasPy(kExitDrawBottom), n.ExitCurrent, 1);
}

int extrasPageButtonAt(int x, int y) {
  for (int i = 0; i < kExtrasPages; ++i) {
    if (extrasInside(x, y, kPageLeft[i], kPageTop, kPageLeft[i] + kPageWidth, kPageBottom)) {
      return i;
    }
  }
  return -1;
}

bool extrasExitAt(int x, int y) {
  return extrasInside(x, y, kExitLeft, kExitTop, kExitRight, kExitBottom);
}

void extrasNavFocusRects(FocusRects& rects) {
  for (int i = 0; i < kExtrasPages; ++i) {
    rects.push_back(
        focusLayoutRect(kPageLeft[i], kPageTop, kPageLeft[i] + kPageWidth, kPageBottom));
  }
  // Pushed last, so the exit is index 3 after pages 0..2; it uses the drawn size, not the larger
  // hit area.
  rects.push_back(focusLayoutRect(kExitLeft, kExitTop, kExitDrawRight, kExitDrawBottom));
}

// [SECTION] Frames and cursors

constexpr int kExtrasFrameSleepMs = 40;

ModalScreen extrasModalScreen() {
  ModalScreen screen;
  screen.escape = EscapeRule::kDown;  // Escape returns to the opener
  screen.sleepMs = kExtrasFrameSleepMs;
  return screen;
}

void extrasFrameMouse(int& mouseX, int& mouseY) {
  inMousePos(&mouseX, &mouseY);
  ExtrasNav& n = extrasState().nav;
  // Runs before MouseY is updated, so it receives the previous frame's y.
  systemCursorUpkeep(n.MouseY, settingsRow().mouse_design, n.SystemCursorShown);
  n.MouseY = mouseY;
}

void extrasDrawCursor(int mouseX, int mouseY) {
  // Skipped while the system cursor shows, so two cursors never appear together.
  if (!settingsRow().mouse_design || extrasState().nav.SystemCursorShown) return;
  cursorDraw(mouseX, mouseY);
}
