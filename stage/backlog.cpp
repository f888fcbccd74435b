// The backlog: the ring of the last twenty messages, the view's fill and drawing, the slider.
#include "stage/backlog.h"

#include <cstring>

#include "core/display.h"
#include "core/scene.h"
#include "core/widgets.h"
#include "platform/platform.h"
#include "stage/backlog_state.h"
#include "stage/message_state.h"
#include "stage/stage_internal.h"
#include "text/sjis.h"

// Keeps messages in twenty fixed records linked by index and turns them into a twelve-line view.
// backlogAdd and backlogUpdateNewest feed the ring; backlogEnterView makes the first fill and
// sizes the slider; backlogScrollBy and backlogScrollToSlider then refill the view. backlogDraw
// paints only what the last fill left in LogView, so a change to the ring shows after the next
// fill. All of it shares the one record gBacklog, where slider position p stands for scroll p - 1.
static constexpr int kSliderX = 1369;  // backlog slider track, layout units
static constexpr int kSliderWidth = 38;
static constexpr int kSliderTop = 89;
static constexpr int kSliderBottom = 989;

static BacklogState gBacklog;

BacklogState& backlogState() { return gBacklog; }
const BacklogState& backlogView() { return gBacklog; }
void backlogStateReset() { gBacklog = BacklogState{}; }

static void clearEntry(BacklogEntry& e) { e = BacklogEntry(); }

// Writes a message into record e (every copy bounded, cut on a character boundary).
static void writeEntry(BacklogEntry& e, const char* name, const char* const lines[3],
                       int lastLineLen, int lineCount) {
  // Fills everything but the links, which backlogAdd sets itself. A null name or line becomes an
  // empty string, and lastLineLen is stored as given even when the line was cut.
  sjisCopyBounded(e.name, sizeof e.name, name != nullptr ? name : "");
  for (int i = 0; i < kMessageLineCount; ++i) {
    sjisCopyBounded(e.lines[i], sizeof e.lines[i], lines[i] != nullptr ? lines[i] : "");
  }
  e.lastLineLen = lastLineLen;
  e.lineCount = lineCount;
}

void backlogAdd(const char* name, const char* line1, const char* line2, const char* line3,
                int lastLineLen, int lineCount) {
  BacklogState& b = backlogState();
  const char* lines[3] = {line1, line2, line3};
  // BacklogNext is 20 once record 19 has been written, so the twenty-first message takes record 0
  // here and the twenty-second goes to record 1 through the general path below.
  if (b.BacklogNext >= kBacklogEntries) {
    // Record 0 is reused: record 1 is the oldest from now on.
    BacklogEntry& e = b.entries[0];
    b.entries[1].older = kBacklogNone;
    writeEntry(e, name, lines, lastLineLen, lineCount);
    e.newer = kBacklogNone;
    e.older = b.BacklogNewest;
    // The former newest, record 19 after a full lap, must point forward to record 0, or the
    // forward copy in backlogFillView would stop there.
    if (b.BacklogNewest != kBacklogNone) b.entries[b.BacklogNewest].newer = 0;
    b.BacklogNewest = 0;
    int total = 0;
    for (const BacklogEntry& x : b.entries) total += x.lineCount;
    debugPrint("Blogが一周したね 今のバックログの行数は%dだよ\n", total);
    b.BacklogNext = 1;
    return;
  }
  int r = b.BacklogNext < 0 ? 0 : b.BacklogNext;
  BacklogEntry& e = b.entries[r];
  writeEntry(e, name, lines, lastLineLen, lineCount);
  e.newer = kBacklogNone;
  if (b.BacklogNewest != kBacklogNone) {
    // In a full ring the record after r becomes the oldest, but its older link still names r, soon
    // the newest; left in place, a backward walk would run in a circle. With r = 4 that is record
    // 5; with r = 19 the modulo gives record 0. On the first lap the link is none already.
    int after = (r + 1) % kBacklogEntries;
    b.entries[after].older = kBacklogNone;  // the oldest from now on
    e.older = b.BacklogNewest;
    b.entries[b.BacklogNewest].newer = r;
  } else {
    e.older = kBacklogNone;
  }
  b.BacklogNewest = r;
  b.BacklogNext = r + 1;
}

void backlogClear() {
  BacklogState& b = backlogState();
  for (BacklogEntry& e : b.entries) clearEntry(e);
  b.BacklogNewest = kBacklogNone;
  // Writing starts again at record 0, so the ring never links to an entry that was cleared.
  b.BacklogNext = 0;
  debugPrint("ふぅ......あ、提督、バックログの掃除が終わったよ！\n");
}

bool backlogEmpty() { return backlogState().BacklogNewest == kBacklogNone; }

// The name and links stay as they are, so the order of the ring is untouched. The array must hold
// three pointers, though each may be null.
void backlogUpdateNewest(const char* const lines[3], int lastLineLen, int lineCount) {
  BacklogState& b = backlogState();
  if (b.BacklogNewest == kBacklogNone) return;
  BacklogEntry& e = b.entries[b.BacklogNewest];
  for (int i = 0; i < kMessageLineCount; ++i) {
    sjisCopyBounded(e.lines[i], sizeof e.lines[i], lines[i] != nullptr ? lines[i] : "");
  }
  e.lastLineLen = lastLineLen;
  e.lineCount = lineCount;
}

void backlogReleaseCloseImages() {
  BacklogState& b = backlogState();
  gfxDeleteImage(b.CloseOff);
  gfxDeleteImage(b.CloseOn);
  b.CloseOff = -1;
  b.CloseOn = -1;
  b.CloseCurrent = -1;
}

void backlogLoadPictures() {
  BacklogState& b = backlogState();
  b.LogBackImage = gfxLoadImage("./01/Log_Back.png", 0);
  b.SliderOff = gfxLoadImage("./01/Slider_Off.png", 0);
  b.SliderOn = gfxLoadImage("./01/Slider_On.png", 0);
  b.BottomOff = gfxLoadImage("./01/Bottom_Off.png", 0);
  b.BottomOn = gfxLoadImage("./01/Bottom_On.png", 0);
  b.UpperOff = gfxLoadImage("./01/Upper_Off.png", 0);
  b.UpperOn = gfxLoadImage("./01/Upper_On.png", 0);
  backlogLoadCloseImages();
}

void backlogShowClose(bool pressed) {
  BacklogState& b = backlogState();
  b.CloseCurrent = pressed ? b.CloseOn : b.CloseOff;
}

void backlogLoadCloseImages() {
  BacklogState& b = backlogState();
  backlogReleaseCloseImages();
  b.CloseOff = gfxLoadImage("./01/Close_Off.png", 0);
  b.CloseOn = gfxLoadImage("./01/Close_On.png", 0);
  b.CloseCurrent = b.CloseOff;
}

bool backlogFillView(int scroll) {
  BacklogState& b = backlogState();
  for (auto& line : b.LogView) line[0] = '\0';
  for (auto& name : b.LogNames) sjisCopyBounded(name, sizeof name, "mess");

  // Count backwards from the newest line until twelve lines past the scroll are found.
  bool atEnd = false;
  int n = -scroll;
  int startEntry = kBacklogNone;
  int startLine = 0;
  int entry = b.BacklogNewest;
  int oldest = kBacklogNone;
  bool found = false;
  int guard = 0;  // a ring never holds more than twenty entries
  while (entry != kBacklogNone && guard++ < kBacklogEntries && !found) {
    oldest = entry;
    const BacklogEntry& e = b.entries[entry];
    for (int line = kMessageLineCount - 1; line >= 0; --line) {
      if (e.lines[line][0] == '\0') continue;
      ++n;
      if (n >= kLogViewLines) {
        startEntry = entry;
        startLine = line;
        found = true;
        if (line == 0 && e.older == kBacklogNone) {
          atEnd = true;
          debugPrint("\n1\n");
        }
        break;
      }
    }
    if (!found) entry = e.older;
  }
  // The ring holds fewer than scroll + 12 lines, so the view starts at the oldest entry and n, now
  // the line total minus the scroll, limits the copy. Five lines at scroll 0 fill five rows and
  // leave seven blank.
  if (!found) {
    atEnd = true;
    startEntry = oldest;
    startLine = 0;
  }

  // Copy forwards from the remembered line into the view, into newer entries.
  int copied = 0;
  entry = startEntry;
  int line = startLine;
  guard = 0;
  while (n > 0 && copied < n && copied < kLogViewLines && entry != kBacklogNone &&
         guard++ <= kBacklogEntries) {
    const BacklogEntry& e = b.entries[entry];
    for (; line < kMessageLineCount && copied < n && copied < kLogViewLines; ++line) {
      if (e.lines[line][0] == '\0') continue;
      sjisCopyBounded(b.LogView[copied], sizeof b.LogView[copied], e.lines[line]);
      ++copied;
    }
    entry = e.newer;
    line = 0;
  }

  debugPrint("ホイールを回した数すら覚えられないなんて……はぁ、%d回だよ\n", b.BacklogScroll);
  // BacklogAtEnd still holds the result of the previous fill here, because the callers store the
  // new one only after the return.
  if (b.BacklogAtEnd) debugPrint("ログの最後まで見せたみたいだね\n\n");
  b.BacklogScroll = scroll;
  backlogLoadCloseImages();
  return atEnd;
}

void backlogSliderInput() {
  int mx = 0, my = 0;
  inMousePos(&mx, &my);
  bool left = (inMouseButtons() & kMouseLeft) != 0;
  sliderDrag(backlogState().BacklogSlider, mx, my, left, display().ScaleX, display().ScaleY);
}

void backlogOpen(bool centerText, bool blackText) {
  BacklogState& b = backlogState();
  b.SavedCenterText = centerText;
  b.SavedBlackText = blackText;
  b.InBacklog = true;
}

void backlogLeave(bool resetScroll) {
  BacklogState& b = backlogState();
  b.BackFromBacklog = true;
  b.InBacklog = false;
  b.BacklogSlider.moved = false;
  b.BacklogAtEnd = false;
  if (resetScroll) b.BacklogScroll = 0;
}

bool backlogTakeReturn() {
  BacklogState& b = backlogState();
  if (!b.BackFromBacklog) return false;
  b.BackFromBacklog = false;
  return true;
}

static void printSlider() {
  const ListSlider& s = backlogState().BacklogSlider;
  debugPrint("slider の位置は%d x = %d y = %d widht = %d height = %d divNum = %dだね\n", s.position,
             s.x, s.y, s.width, s.height, s.divNum);
}

void backlogScrollToSlider() {
  BacklogState& b = backlogState();
  ListSlider& s = b.BacklogSlider;
  // Positions count from 1 and scrolls from 0: position 4 shows the view three lines back.
  b.BacklogScroll = s.position - 1;
  sliderPlaceThumb(s);
  printSlider();
  b.BacklogAtEnd = backlogFillView(s.position - 1);
}

void backlogScrollBy(int delta) {
  BacklogState& b = backlogState();
  ListSlider& s = b.BacklogSlider;
  // The caller has to stop at both ends of the ring first: delta enters the scroll as it is, and
  // only the position is held at 1 or more here.
  b.BacklogScroll += delta;
  b.BacklogAtEnd = backlogFillView(b.BacklogScroll);
  s.position = s.position + delta < 1 ? 1 : s.position + delta;
  sliderPlaceThumb(s);
  printSlider();
}

void backlogEnterView() {
  BacklogState& b = backlogState();
  backlogLoadCloseImages();
  changeScene(Scene::Backlog);
  b.BacklogScroll = 0;
  b.BacklogAtEnd = backlogFillView(0);
#ifdef LANTERNFALL_DEV_BUILD
  debugPrint(messageState().BlackText ? "log Level 1\n" : "log Level MAx\n");
#endif
  int total = 0;
  for (int e = b.BacklogNewest, guard = 0; e != kBacklogNone && guard < kBacklogEntries;
       e = b.entries[e].older, ++guard) {
    total += b.entries[e].lineCount;
  }
  // One slider position for each useful scroll: fifteen lines give 4, for scrolls 0 to 3, and
  // scroll 3 puts the oldest line in the top row. Twelve lines or fewer give 1. This agrees with
  // backlogFillView only while lineCount equals the number of non-empty lines, which is what the
  // fill counts.
  int divNum = total - 11;
  if (divNum <= 0) divNum = 1;
  sliderSetup(b.BacklogSlider, kSliderX, kSliderWidth, kSliderTop, kSliderBottom, divNum, 1);
  debugPrint("logModeに移行するよ\n");
}

// Draws a layout rectangle stretched.
static void drawLayout(int x1, int y1, int x2, int y2, int image) {
  gfxDrawImageStretched(
      static_cast<int>(x1 * display().ScaleX), static_cast<int>(y1 * display().ScaleY),
      static_cast<int>(x2 * display().ScaleX), static_cast<int>(y2 * display().ScaleY), image, 1);
}

void backlogDraw() {
  const BacklogState& b = backlogView();
  // The three pictures are blended at 180 of 255. The blend must be off again before the text and
  // the slider, or they would turn translucent too.
  gfxSetBlend(kBlendAlpha, 180);
  drawLayout(0, 0, 1920, 1080, b.LogBackImage);
  drawLayout(1586, 539, 1746, 591, b.CloseCurrent);
  drawLayout(1360, 990, 1407, 1025, b.BottomOff);
  gfxSetBlend(kBlendNone, 0);
  // Text size is relative to a 1280 x 720 screen, while positions are scaled from the 1920 x 1080
  // layout: a screen 1920 wide gives fx = 1.5.
  double fx = display().ScreenWidth / 1280.0;
  double fy = display().ScreenHeight / 720.0;
  for (int i = 0; i < kLogViewLines; ++i) {
    if (b.LogView[i][0] == '\0') continue;
    int x = static_cast<int>(116 * display().ScaleX);
    int y = static_cast<int>((i * 67.5 + 110) * display().ScaleY);
    fontDrawTextScaled(x, y, fx, fy, b.LogView[i], messageState().ColourLog,
                       messageState().FontPlain, messageState().ColourEdge, 0);
  }
  sliderDraw(b.BacklogSlider, b.SliderOff);
}
