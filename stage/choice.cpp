// Choice buttons: the two image variants and the choice panel (rows of answer texts over the
// stage). Positions are layout values (1920 x 1080) scaled to the back buffer like the rest of
// the picture.
#include "stage/choice.h"

#include <cstring>

#include "core/display.h"
#include "core/handles.h"
#include "core/input.h"
#include "core/widgets.h"
#include "stage/choice_state.h"
#include "stage/stage_internal.h"
#include "text/sjis.h"

// Runs a panel of up to three answers held in one shared record. choiceInit loads the images and
// must come before choiceShowPanel, which copies the texts and picks the button look; choiceDraw
// then paints the rows until choiceHandleClick accepts a press, empties the panel and returns the
// row. Drawing, hit testing and focus rectangles all derive from the same row constants, so a
// layout change reaches them together.
static ChoiceState gChoice;

ChoiceState& choiceState() { return gChoice; }
const ChoiceState& choiceView() { return gChoice; }
void choiceStateReset() { gChoice = ChoiceState{}; }

static const char* const kChoiceFiles[2][3] = {
    {"./01/Choice_Off.png", "./01/Choice_On.png", "./01/Choice_Over.png"},
    {"./01/Choice_Off2.png", "./01/Choice_On2.png", "./01/Choice_Over2.png"},
};

// Layout of the panel rows.
constexpr int kRowLeft = 310;
constexpr int kRowRight = 1610;
constexpr int kRowHeight = 100;
constexpr int kTextLeft = 360;
constexpr int kTextDown = 30;

// Rows count from 1, so row 1 starts at 200 and row 3 at 400. At 100 high they touch, and
// neighbours share an edge.
static int rowTop(int row) { return 100 + 100 * row; }

// Can be called again: the held images are released before the new ones load. The row handles are
// copies of the old ones, so they must be dropped as well.
void choiceInit() {
  ChoiceState& c = choiceState();
  for (int v = 0; v < 2; ++v) {
    ButtonImages& b = c.ChoiceImages[v];
    releaseImage(b.off);
    releaseImage(b.on);
    releaseImage(b.over);
    b.off = gfxLoadImage(kChoiceFiles[v][0], 0);
    b.on = gfxLoadImage(kChoiceFiles[v][1], 0);
    b.over = gfxLoadImage(kChoiceFiles[v][2], 0);
  }
  c.ChoiceTextColour = colorOf(255, 255, 255);
  std::memset(c.ChoiceTexts, 0, sizeof c.ChoiceTexts);
  for (ImageHandle& h : c.ChoiceRowImages) h = -1;  // views of ChoiceImages, never owned
  c.ChoiceRowCount = 0;
  c.ChoicePanelActive = false;
}

int choiceVariantForView(int viewIndex) { return viewIndex == 1 ? 1 : 0; }

const ButtonImages& choiceImagesForView(int viewIndex) {
  return choiceState().ChoiceImages[choiceVariantForView(viewIndex)];
}

void choiceShowPanel(const char* const texts[], int count, int viewIndex) {
  ChoiceState& c = choiceState();
  // The count is held to 0..3 before texts is read, so 5 reads three pointers; 0 leaves the panel
  // lowered.
  if (count < 0) count = 0;
  if (count > kChoiceRows) count = kChoiceRows;
  std::memset(c.ChoiceTexts, 0, sizeof c.ChoiceTexts);
  const ButtonImages& images = choiceImagesForView(viewIndex);
  for (int r = 0; r < kChoiceRows; ++r) {
    if (r < count && texts[r] != nullptr) {
      sjisCopyBounded(c.ChoiceTexts[r], sizeof c.ChoiceTexts[r], texts[r]);
    }
    c.ChoiceRowImages[r] = r < count ? images.off : -1;
  }
  c.ChoiceRowCount = count;
  c.ChoicePanelActive = count > 0;
}

// Tests all three rows however many are raised, so the caller must compare the result with
// ChoiceRowCount. At scale 0.5 row 1 covers y 100 to 150 and row 2 covers 150 to 200; y = 150
// returns 1.
int choiceRowAt(int x, int y, double scaleX, double scaleY) {
  if (x < static_cast<int>(kRowLeft * scaleX) || x > static_cast<int>(kRowRight * scaleX)) return 0;
  for (int r = 1; r <= kChoiceRows; ++r) {
    int top = static_cast<int>(rowTop(r) * scaleY);
    int bottom = static_cast<int>((rowTop(r) + kRowHeight) * scaleY);
    if (y >= top && y <= bottom) return r;
  }
  return 0;
}

FocusRects choiceFocusRects() {
  const ChoiceState& c = choiceView();
  FocusRects rects;
  if (!c.ChoicePanelActive) return rects;
  for (int r = 1; r <= c.ChoiceRowCount; ++r) {
    rects.push_back(focusLayoutRect(kRowLeft, rowTop(r), kRowRight, rowTop(r) + kRowHeight));
  }
  return rects;
}

void choiceDraw() {
  const ChoiceState& c = choiceView();
  if (!c.ChoicePanelActive) return;
  const double sx = display().ScaleX;
  const double sy = display().ScaleY;
  int mx = 0, my = 0;
  inMousePos(&mx, &my);
  // Each row tests the pointer against its own bounds, inclusive: on the edge two rows share,
  // both show opaque.
  const bool inColumn =
      mx >= static_cast<int>(kRowLeft * sx) && mx <= static_cast<int>(kRowRight * sx);
  for (int r = 1; r <= c.ChoiceRowCount; ++r) {
    const bool hovered = inColumn && my >= static_cast<int>(rowTop(r) * sy) &&
                         my <= static_cast<int>((rowTop(r) + kRowHeight) * sy);
    gfxSetBlend(kBlendAlpha, hovered ? 255 : 128);
    gfxDrawImageStretched(static_cast<int>(kRowLeft * sx), static_cast<int>(rowTop(r) * sy),
                          static_cast<int>(kRowRight * sx),
                          static_cast<int>((rowTop(r) + kRowHeight) * sy), c.ChoiceRowImages[r - 1],
                          1);
  }
  // The texts come in a second pass with the blend off, so they stay solid on rows drawn at 128.
  gfxSetBlend(kBlendNone, 0);
  for (int r = 1; r <= c.ChoiceRowCount; ++r) {
    fontDrawText(static_cast<int>(kTextLeft * sx), static_cast<int>((rowTop(r) + kTextDown) * sy),
                 c.ChoiceTexts[r - 1], c.ChoiceTextColour, 0);
  }
}

int choiceHandleClick() {
  ChoiceState& c = choiceState();
  if (!c.ChoicePanelActive || (inMouseButtons() & kMouseLeft) == 0) return 0;
  // A press still held from the click that brought the panel up chooses nothing.
  if (latchState().InputLock) return 0;
  int mx = 0, my = 0;
  inMousePos(&mx, &my);
  const int row = choiceRowAt(mx, my, display().ScaleX, display().ScaleY);
  // With two rows raised, a press where row 3 would be ends here: the panel stays up and the latch
  // is not taken.
  if (row < 1 || row > c.ChoiceRowCount) return 0;
  std::memset(c.ChoiceTexts, 0, sizeof c.ChoiceTexts);
  for (ImageHandle& h : c.ChoiceRowImages) h = -1;
  c.ChoiceRowCount = 0;
  c.ChoicePanelActive = false;
  // The button is probed as held, not as newly pressed, so without the latch the same press could
  // answer a panel raised right after this one.
  takeInputLock();
  return row;
}
