// The message window: window picture and its variants, speaker name, the typewriter reveal, the
// click-wait icon, the display modes (centred, black, outlined text) and the seven-button toolbar.
#include "stage/message_window.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/display.h"
#include "core/input.h"
#include "core/run_flags.h"
#include "core/scene.h"
#include "db/settings.h"
#include "platform/platform.h"
#include "stage/backlog.h"
#include "stage/effects.h"
#include "stage/message_state.h"
#include "stage/stage_internal.h"
#include "text/sjis.h"

// Holds one message and turns it into what each frame shows. The set-up functions fill the lines
// and the reveal position. messageWindowStep then moves that position and records what to draw,
// and messageWindowDraw reads those records without changing them. messageWindowInit comes first
// because it loads the pictures, and messageSetLastLine comes before messageSetText because the
// reveal runs towards the end stored there. The toolbar shares this state: mouse handling swaps
// the current image of a button, the step copies these images for drawing, and toolbarEndFrame
// puts the hovered button back.
static MessageState gMessage;

MessageState& messageState() { return gMessage; }
const MessageState& messageView() { return gMessage; }
void messageStateReset() { gMessage = MessageState{}; }

// ---------------------------------------------------------------------------------------------
// The armoured-suit overlay as the window sees it
// ---------------------------------------------------------------------------------------------

// The overlay is on (the window then draws even with an empty first line).
static bool overlayActive() { return stageOverlayOn(); }
// The overlay's main monitor is up (the toolbar shows again over the overlay).
static bool overlayMainMonitorUp() { return stageOverlayMainMonitorUp(); }
// The overlay's boot sequence runs (no name line and no click-wait icon meanwhile).
static bool overlayBooting() { return overlayActive() && !overlayMainMonitorUp(); }

// ---------------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------------

// The toolbar's layout rectangles, by button number - 1.
struct LayoutRect {
  // Top-left and bottom-right corners in layout units; scaledX and scaledY turn them into pixels
  // when drawing.
  int x1, y1, x2, y2;
};
// Only the drawing reads this table. toolbarButtonAt keeps its own copies of the edges, so moving
// a button means changing both places.
static constexpr LayoutRect kToolbarRects[kToolbarButtons] = {
    {kToolbarLeftX, 844, 1646, 884},  // Save
    {kToolbarLeftX, 900, 1646, 940},  // Load
    {kToolbarLeftX, 956, 1646, 996},  // Auto
    {1691, 844, 1877, 884},           // Skip
    {1691, 900, 1877, 940},           // Config
    {1691, 956, 1778, 996},           // Log
    {1790, 956, 1877, 996},           // Return
};
static const char* const kToolbarBase[kToolbarButtons] = {"Save",   "Load", "Auto",  "Skip",
                                                          "Config", "Log",  "Return"};
// Config, Log and Return have pictures in set 0 only. The loader leaves their set 1 slots at -1,
// and toolbarImage takes set 0 for them in every view.
static const bool kToolbarHasSecondSet[kToolbarButtons] = {true,  true,  true, true,
                                                           false, false, false};
// The loader stores each picture under its index here, so the order must agree with the look
// constants that toolbarShow receives.
static const char* const kToolbarLookName[kToolbarLooks] = {"Off", "On", "Over", "Out"};

// The cast drops the fraction: at a scale of 0.5, layout x 1877 gives 938.5 and so pixel 938.
// Drawing and most of the hit test round the same way, which keeps their edges together.
static int scaledX(double x) { return static_cast<int>(x * display().ScaleX); }
static int scaledY(double y) { return static_cast<int>(y * display().ScaleY); }

static void drawLayoutImage(int x1, int y1, int x2, int y2, ImageHandle image) {
  gfxDrawImageStretched(scaledX(x1), scaledY(y1), scaledX(x2), scaledY(y2), image, 1);
}

// The image of a toolbar button in a look, for the current view.
static ImageHandle toolbarImage(int button, int look) {
  const MessageState& m = messageState();
  // Only view 1 uses the second set; every other view index falls back to set 0.
  int set = (m.ViewIndex == 1 && kToolbarHasSecondSet[button - 1]) ? 1 : 0;
  return m.ToolbarImages[set][button - 1][look];
}

static void toolbarShow(int button, int look) {
  // Stores the handle, not the look. After a change of view or a reload the button must therefore
  // be shown again, or it keeps the earlier image.
  messageState().ToolbarCurrent[button - 1] = toolbarImage(button, look);
}

void toolbarShowLook(int button, int look) {
  // Only the button number is checked; look is used as an array index, so it must lie in 0 to
  // kToolbarLooks - 1.
  if (button >= 1 && button <= kToolbarButtons) toolbarShow(button, look);
}

// Releases AwaitClick after a reveal: only outside the top-left zone and without a stage hold.
static void releaseAwaitClick() {
  // Skipping calls this after each full reveal, so while the pointer rests in the zone the text
  // shows whole but AwaitClick stays as it is.
  if (mouseOutsideTopLeftZone() && !runFlags().StageHold) setAwaitClick(0);
}

static void revealAll(MessageState& m) {
  // LastLine and LastLineLen must already belong to the current message, since the reveal jumps to
  // exactly that point.
  m.RevealChar = m.LastLineLen;
  m.RevealLine = m.LastLine;
}

int messageWindowAlpha() { return messageState().WindowAlpha; }

void messageSetWindowAlpha(int alpha) { messageState().WindowAlpha = alpha; }

FontHandle messageFontPlain() { return messageState().FontPlain; }

std::string textFittingWidth(FontHandle font, const char* text, int maxWidth) {
  if (text == nullptr) return "";
  const std::string all = text;
  // Without a font nothing can be measured, so the text comes back uncut.
  if (font < 1 || fontTextWidth(font, all.c_str()) <= maxWidth) return all;
  // The character boundaries, then the longest start that fits (widths grow with the length).
  std::vector<size_t> ends;
  // Collects the byte offset after each character: one single-byte, one double-byte and one
  // single-byte character give 1, 3, 4. A lead byte at the very end has no partner and counts as
  // one byte.
  for (size_t i = 0; i < all.size();) {
    i += sjisIsLead(static_cast<unsigned char>(all[i])) && i + 1 < all.size() ? 2 : 1;
    ends.push_back(i);
  }
  // Binary search, which keeps the number of width measurements low for long text. With ends 1, 3,
  // 4 and room for 3 bytes: mid 1 fits, so lo is 2; mid 2 does not, so hi is 2; the result is the
  // first ends[1] = 3 bytes.
  size_t lo = 0, hi = ends.size();  // ends[0 .. lo) fit; ends[hi ..) do not
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    if (fontTextWidth(font, all.substr(0, ends[mid]).c_str()) <= maxWidth) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  // lo counts the characters that fit. At 0 even the first is too wide, and ends[lo - 1] would
  // index before the start.
  return lo == 0 ? "" : all.substr(0, ends[lo - 1]);
}

FontHandle messageFontEdged() { return messageState().FontEdged; }

void messageCreateFonts(const char* face, int size, int thickness) {
  MessageState& m = messageState();
  // The old pair is released first so repeated calls do not pile up fonts. Handles obtained
  // earlier from messageFontPlain or messageFontEdged are dead afterwards, so users must ask for
  // them again.
  if (m.FontPlain > 0) fontDelete(m.FontPlain);
  if (m.FontEdged > 0) fontDelete(m.FontEdged);
  m.FontPlain = fontCreate(face, size, thickness, kFontAntialias, -1, -1, 0, -1);
  m.FontEdged = fontCreate(face, size, thickness, kFontAntialiasEdge, -1, -1, 0, -1);
}

void messageSetCentered(bool centered) { messageState().CenterText = centered; }

void messageSetBlackText(bool black) { messageState().BlackText = black; }

void messageToggleOutline() {
  MessageState& m = messageState();
  m.OutlineText = !m.OutlineText;
}

void messageSetHidden(bool hidden) { messageState().WindowHidden = hidden; }

void messageSetSpeaker(const char* name) {
  MessageState& m = messageState();
  sjisCopyBounded(m.SpeakerName, sizeof m.SpeakerName, name);
}

void messageSetKeySkip(bool on) { messageState().KeySkip = on; }

void messageSetLastLine(int lastLine, int lastLineLen) {
  MessageState& m = messageState();
  m.LastLine = lastLine;
  m.LastLineLen = lastLineLen;
}

void messageRevealAll() { revealAll(messageState()); }

void messageRevealPastTheEnd() {
  MessageState& m = messageState();
  // A RevealLine equal to the line count lies above every line index, so drawText copies all lines
  // in full and typewriterStep reports completion.
  m.RevealChar = kMessageLineMax;
  m.RevealLine = kMessageLineCount;
}

void messageClearComplete() { messageState().TextComplete = false; }

void messageSetRuby(const char* const lines[3]) {
  MessageState& m = messageState();
  for (int i = 0; i < 3; ++i) {
    sjisCopyBounded(m.RubyLines[i], sizeof m.RubyLines[i], lines[i] != nullptr ? lines[i] : "");
  }
  // The lines are stored at once and only the flag waits: messageSetText copies it into HasRuby.
  m.RubyPending = true;
}

void messageDropRuby() { messageState().RubyPending = false; }

bool inTopLeftZone(int x, int y) {
  // The cast turns a negative coordinate into a huge number, -1 becoming 4294967295, so one
  // comparison per axis checks both bounds. The edges 1280 and 72 belong to the zone.
  return static_cast<unsigned>(x) <= 1280u && static_cast<unsigned>(y) <= 72u;
}

bool mouseOutsideTopLeftZone() {
  int x = 0, y = 0;
  inMousePos(&x, &y);
  return !inTopLeftZone(x, y);
}

// ---------------------------------------------------------------------------------------------
// Pictures and views
// ---------------------------------------------------------------------------------------------

void toolbarLoadImages() {
  MessageState& m = messageState();
  char path[64];
  for (int set = 0; set < kToolbarSets; ++set) {
    for (int b = 0; b < kToolbarButtons; ++b) {
      for (int look = 0; look < kToolbarLooks; ++look) {
        ImageHandle& h = m.ToolbarImages[set][b][look];
        if (h > 0) gfxDeleteImage(h);
        // Cleared before the skip below, so slots without a second-set picture hold -1 and a later
        // reload does not try to delete them.
        h = -1;
        if (set == 1 && !kToolbarHasSecondSet[b]) continue;
        // For example, set 0 gives ./01/Save_Off.png and set 1 gives ./01/Save_Off2.png.
        snprintf(path, sizeof path, "./01/%s_%s%s.png", kToolbarBase[b], kToolbarLookName[look],
                 set == 1 ? "2" : "");
        h = gfxLoadImage(path, 0);
      }
    }
  }
  // ToolbarCurrent still holds handles deleted in the loop above, so every button needs a fresh
  // one before the next draw.
  toolbarShow(kToolbarSkip, kLookOff);
  toolbarShow(kToolbarAuto, runFlags().AutoMode ? kLookOn : kLookOff);
  toolbarShow(kToolbarSave, kLookOff);
  toolbarShow(kToolbarLoad, kLookOff);
  toolbarShow(kToolbarConfig, kLookOff);
  // The handles these two showed were released above.
  toolbarShow(kToolbarLog, kLookOff);
  toolbarShow(kToolbarReturn, kLookOff);
}

void toolbarResetSaveButton() { toolbarShow(kToolbarSave, kLookOff); }
void toolbarResetLoadButton() { toolbarShow(kToolbarLoad, kLookOff); }

void toolbarShowOutImages() {
  for (int b = 1; b <= kToolbarButtons; ++b) toolbarShow(b, kLookOut);
}

void messageSetView(int viewIndex) {
  MessageState& m = messageState();
  // Must be set before the toolbarShow calls, because toolbarImage picks the picture set from it.
  m.ViewIndex = viewIndex;
  debugPrint("今の視点は%dだね\n", viewIndex);
  toolbarShow(kToolbarSkip, runFlags().SkipMode ? kLookOn : kLookOff);
  toolbarShow(kToolbarAuto, runFlags().AutoMode ? kLookOn : kLookOff);
  toolbarShow(kToolbarSave, kLookOff);
  toolbarShow(kToolbarLoad, kLookOff);
  toolbarShow(kToolbarConfig, kLookOff);
  // Log and Return are not shown again above, as they use the same pictures in every view. An
  // index outside the range leaves the window picture as it was.
  if (viewIndex >= 0 && viewIndex < kWindowVariants) m.WindowCurrent = m.WindowImages[viewIndex];
}

void messageWindowInit() {
  MessageState& m = messageState();
  // Pictures and colours are set up once; later calls only empty the text and the ruby flags.
  if (!m.PicturesLoaded) {
    m.PicturesLoaded = true;
    m.ColourText = colorOf(255, 255, 255);
    m.ColourEdge = colorOf(0, 0, 0);
    m.ColourLog = colorOf(155, 155, 155);
    m.ColourRead = colorOf(136, 255, 255);
    m.TextColour = m.ColourText;
    m.WindowImages[0] = gfxLoadImage("./01/Window_Message.png", 0);
    m.WindowImages[1] = gfxLoadImage("./01/Window_Message2.png", 0);
    m.WindowImages[2] = gfxLoadImage("06/messageWindow3.png", 0);
    m.ClickWaitImage = gfxLoadImage("./01/Click_Wait.png", 0);
    toolbarLoadImages();
    backlogLoadPictures();
    m.ViewIndex = 0;
    m.WindowCurrent = m.WindowImages[0];
  }
  for (auto& line : m.MessageLines) line[0] = '\0';
  messageState().RubyPending = false;
  messageState().HasRuby = false;
}

void messageWindowReset() {
  MessageState& m = messageState();
  messageWindowInit();
  m.WindowHidden = false;
  m.CenterText = false;
  m.BlackText = false;
}

// ---------------------------------------------------------------------------------------------
// Text
// ---------------------------------------------------------------------------------------------

void messageSetText(const char* name, const char* line1, const char* line2, const char* line3) {
  MessageState& m = messageState();
  m.RevealChar = 0;
  m.RevealLine = 0;
  const char* lines[3] = {line1, line2, line3};
  for (int i = 0; i < kMessageLineCount; ++i) {
    sjisCopyBounded(m.MessageLines[i], sizeof m.MessageLines[i],
                    lines[i] != nullptr ? lines[i] : "");
  }
  // The name "mess" marks narration, and drawText tests for it to leave out the name line.
  sjisCopyBounded(m.SpeakerName, sizeof m.SpeakerName, name != nullptr ? name : "mess");
  // RubyPending stays set here; messageDropRuby, messageWindowInit or messageShowRestored clears
  // it.
  messageState().HasRuby = messageState().RubyPending;
  // LastLine is not worked out from the lines here, unlike in messageShowRestored, so this jump
  // goes wherever messageSetLastLine put the end.
  if (settingsRow().speed == 1) revealAll(m);
}

void messageShowRestored(const char* name, const char* const lines[3], const char* const ruby[3],
                         bool hasRuby, bool center, bool black) {
  MessageState& m = messageState();
  m.LastLine = 0;
  for (int i = 0; i < kMessageLineCount; ++i) {
    sjisCopyBounded(m.MessageLines[i], sizeof m.MessageLines[i],
                    lines[i] != nullptr ? lines[i] : "");
    // Keeps the highest non-empty index, so a blank line in the middle does not shorten the
    // message: text, blank, text gives 2.
    if (m.MessageLines[i][0] != '\0') m.LastLine = i;
    // Emptied first so that ruby of the previous message cannot remain when this one has none.
    messageState().RubyLines[i][0] = '\0';
    if (hasRuby && ruby[i] != nullptr) {
      sjisCopyBounded(messageState().RubyLines[i], sizeof messageState().RubyLines[i], ruby[i]);
    }
  }
  sjisCopyBounded(m.SpeakerName, sizeof m.SpeakerName, name != nullptr ? name : "mess");
  messageState().HasRuby = hasRuby;
  messageState().RubyPending = false;
  // Measured on the stored copy, so the length also fits a line that was cut.
  m.LastLineLen = static_cast<int32_t>(strlen(m.MessageLines[m.LastLine]));
  m.RevealLine = m.LastLine;
  m.RevealChar = m.LastLineLen;
  m.TextComplete = false;  // a new message: the next advance waits until it has been drawn
  m.CenterText = center;
  m.BlackText = center && black;
}

int messageAppendLines(const char* const lines[3], const char* const ruby[3], bool hasRuby) {
  MessageState& m = messageState();
  // Clamped because it indexes the line arrays below.
  int last = m.LastLine < 0 ? 0 : (m.LastLine > 2 ? 2 : m.LastLine);
  m.LastLine = last;
  for (int i = 0; i < kMessageLineCount && last + i < kMessageLineCount; ++i) {
    const char* src = lines != nullptr ? lines[i] : nullptr;
    // The word "emp" marks an unused line and ends the list, as null does.
    if (src == nullptr || strcmp(src, "emp") == 0) break;
    char* dst = m.MessageLines[last + i];
    size_t len = strlen(dst);
    // Bytes left in the line; 0 when it is full, which also keeps the unsigned subtraction from
    // wrapping.
    size_t room = len < static_cast<size_t>(kMessageLineMax) ? kMessageLineMax - len : 0;
    size_t take = sjisBoundedLength(src, static_cast<size_t>(-1), room);
    // The copied part carries no terminator, so the next line writes one. The buffer therefore
    // needs at least kMessageLineMax + 1 bytes.
    memcpy(dst + len, src, take);
    dst[len + take] = '\0';
    m.LastLine = last + i;
    if (hasRuby && ruby != nullptr && ruby[i] != nullptr) {
      char* rdst = messageState().RubyLines[last + i];
      size_t rlen = strlen(rdst);
      size_t rroom = rlen < static_cast<size_t>(kRubyLineBytes - 1) ? kRubyLineBytes - 1 - rlen : 0;
      size_t rtake = sjisBoundedLength(ruby[i], static_cast<size_t>(-1), rroom);
      memcpy(rdst + rlen, ruby[i], rtake);
      rdst[rlen + rtake] = '\0';
    }
  }
  m.LastLineLen = static_cast<int32_t>(strlen(m.MessageLines[m.LastLine]));
  const char* current[3] = {m.MessageLines[0], m.MessageLines[1], m.MessageLines[2]};
  // The backlog takes a line count, one more than the last index; messageWindowStep subtracts it
  // again when it reads an entry.
  backlogUpdateNewest(current, m.LastLineLen, m.LastLine + 1);
  // The reveal position is not reset, so the text already typed stays and the typewriter goes on
  // into the appended part.
  m.TextComplete = false;
  setAwaitClick(1);
  if (settingsRow().speed == 1) revealAll(m);
  return 1;
}

bool typewriterStep(MessageState& m) {
  if (m.RevealChar >= m.LastLineLen && m.RevealLine >= m.LastLine) return true;
  if (m.RevealLine < 0) m.RevealLine = 0;
  if (m.RevealLine >= kMessageLineCount) return true;
  if (m.RevealChar < 0) m.RevealChar = 0;
  const char* line = m.MessageLines[m.RevealLine];
  // A position at or past the maximum counts as the end of the line, so no byte beyond it is read.
  unsigned char b =
      m.RevealChar < kMessageLineMax ? static_cast<unsigned char>(line[m.RevealChar]) : 0;
  // Moving to the next line takes a step of its own and reveals nothing. For lines AB and C, two
  // steps reveal AB, the third changes line, the fourth reveals C and the fifth returns true.
  if (b == 0) {
    if (m.RevealLine < m.LastLine) {
      m.RevealLine += 1;
      m.RevealChar = 0;
      return false;
    }
    // The last line's terminator completes the message even when LastLineLen is larger than the
    // text, so a wrong length cannot stall the reveal.
    return true;
  }
  // A lead byte takes its trail byte with it, unless it stands last in the line.
  bool pair = sjisIsLead(b) && m.RevealChar + 1 < kMessageLineMax && line[m.RevealChar + 1] != '\0';
  m.RevealChar += pair ? 2 : 1;
  return false;
}

// Draws the revealed part of the message, the first line at layout y textTop.
static void drawText(double textTop) {
  const MessageState& m = messageView();
  // Glyphs scale against 1280 x 720, while positions go through the layout scale. A screen 1920
  // pixels wide gives fx 1.5.
  double fx = display().ScreenWidth / 1280.0;
  double fy = display().ScreenHeight / 720.0;

  if (strcmp(m.SpeakerName, "mess") != 0 && !m.CenterText && !overlayBooting()) {
    FontHandle font = m.OutlineText ? messageFontEdged() : messageFontPlain();
    fontDrawTextScaled(scaledX(116), scaledY(800), fx, fy, m.SpeakerName, m.TextColour, font,
                       m.ColourEdge, 0);
  }
  for (int i = 0; i < kMessageLineCount; ++i) {
    char visible[kMessageLineBytes];
    if (i < m.RevealLine) {
      sjisCopyBounded(visible, sizeof visible, m.MessageLines[i]);
    } else if (i == m.RevealLine) {
      // RevealChar may be out of range, so it is clamped before it limits the copy.
      int cut =
          m.RevealChar < 0 ? 0 : (m.RevealChar > kMessageLineMax ? kMessageLineMax : m.RevealChar);
      size_t n = sjisBoundedLength(m.MessageLines[i], kMessageLineBytes, static_cast<size_t>(cut));
      memcpy(visible, m.MessageLines[i], n);
      visible[n] = '\0';
    } else {
      break;
    }
    // Skips the drawing but not the row: y comes from i, so a blank middle line leaves its gap.
    if (visible[0] == '\0') continue;
    uint32_t colour = m.TextColour;
    FontHandle font = messageFontPlain();
    // Black text comes first and keeps the plain font, even when the outline is switched on.
    if (m.BlackText) {
      colour = colorOf(0, 0, 0);
    } else if (m.OutlineText || m.CenterText || m.ViewIndex == 1) {
      font = messageFontEdged();
    }
    // With textTop 870 the three rows start at layout y 870, 937.5 and 1005.
    fontDrawTextScaled(scaledX(kMessageTextX), scaledY(i * 67.5 + textTop), fx, fy, visible, colour,
                       font, m.ColourEdge, 0);
  }
}

void messageWindowStep(bool lineBeyondRead) {
  MessageState& m = messageState();
  const BacklogState& b = backlogState();
  // Cleared first because the early returns below leave these values for messageWindowDraw.
  m.WindowShows = kShowsNothing;
  m.TypewriterRan = false;
  m.ClickWaitDrawn = false;
  // Returns before the typewriter, so an unfinished reveal waits while the backlog is open.
  if (currentScene() == Scene::Backlog && b.InBacklog) {
    m.WindowShows = kShowsBacklog;
    return;
  }
  m.TextColour = (settingsRow().skip && !lineBeyondRead) ? m.ColourRead : m.ColourText;
  // A hidden window also stops the reveal: nothing advances and TextComplete is not set until it
  // shows again.
  if (m.WindowHidden) return;
  m.WindowShows = kShowsWindow;
  // A message whose first line is empty is not drawn, but its reveal still runs so that it
  // completes and the script can go on.
  m.WindowTextDrawn = m.MessageLines[0][0] != '\0' || overlayActive();
  // The toolbar shows this frame as it stood before the step (the skip's end shows next frame).
  for (int i = 0; i < kToolbarButtons; ++i) m.ToolbarDrawn[i] = m.ToolbarCurrent[i];

  if (runFlags().SkipMode && m.KeySkip) {
    revealAll(m);
    releaseAwaitClick();
  } else if (runFlags().SkipMode) {
    // Skipping ends at the first unread line. This frame reveals nothing more; the typewriter
    // takes over in the next step.
    if (settingsRow().skip && lineBeyondRead) {
      setSkipMode(false);
      toolbarShow(kToolbarSkip, kLookOff);
    } else {
      revealAll(m);
      releaseAwaitClick();
    }
  } else if (backlogTakeReturn()) {
    if (b.BacklogNewest != kBacklogNone) {
      // Brings the reveal to the end stored with the newest entry; a lineCount of 2 means line
      // index 1.
      const BacklogEntry& e = b.entries[b.BacklogNewest];
      m.RevealChar = e.lastLineLen;
      m.RevealLine = e.lineCount - 1;
    } else {
      revealAll(m);
    }
  } else {
    m.TypewriterRan = true;
    if (typewriterStep(m)) {
      // The time is taken only when completion is first noticed, so later frames do not push it
      // forward. The skip branches do not set TextComplete; a later typewriter step does.
      if (!m.TextComplete) m.TextCompleteTime = sysNowMs();
      m.TextComplete = true;
      m.ClickWaitDrawn = m.WindowTextDrawn && !m.CenterText && !overlayBooting();
    }
  }
}

void messageWindowDraw() {
  const MessageState& m = messageView();
  if (m.WindowShows == kShowsBacklog) {
    backlogDraw();
    return;
  }
  if (m.WindowShows != kShowsWindow) return;
  const bool drawn = m.WindowTextDrawn;
  if (drawn && !m.CenterText) {
    // View 3 has no window picture, but its toolbar and text are still drawn.
    if (m.ViewIndex != 3) {
      gfxSetBlend(kBlendAlpha, messageWindowAlpha());
      gfxDrawImageStretched(0, scaledY(770), scaledX(1920), scaledY(1090), m.WindowCurrent, 1);
    }
    if (!overlayActive() || overlayMainMonitorUp()) {
      // Ends the window's alpha blend, so its opacity does not apply to the buttons.
      gfxSetBlend(kBlendNone, 0);
      for (int i = 0; i < kToolbarButtons; ++i) {
        const LayoutRect& r = kToolbarRects[i];
        drawLayoutImage(r.x1, r.y1, r.x2, r.y2, m.ToolbarDrawn[i]);
      }
    }
  }
  if (m.TypewriterRan) {
    gfxSetBlend(kBlendNone, 0);
    if (m.ClickWaitDrawn) drawLayoutImage(1340, 1000, 1396, 1054, m.ClickWaitImage);
  }
  if (!drawn) return;
  double textTop = m.CenterText ? display().ScreenHeight / 2 : 870;
  drawText(textTop);
}

// ---------------------------------------------------------------------------------------------
// Toolbar
// ---------------------------------------------------------------------------------------------

// The button under (mx, my) in pixels, 0 for none.
static int toolbarButtonAt(int mx, int my) {
  if (my < scaledY(844) || my > scaledY(996)) return kToolbarNone;
  bool col1 = scaledX(1460) <= mx && mx <= scaledX(1646);
  bool col2 = scaledX(1691) <= mx && mx <= scaledX(1877);
  // Row 0 stands for the gaps between rows: at scale 1, y 890 lies between 884 and 900 and hits
  // nothing. Row 3 needs no lower bound, as the first test already rejected anything below it.
  int row = 0;
  if (my <= scaledY(884)) {
    row = 1;
  } else if (scaledY(900) <= my && my <= scaledY(940)) {
    row = 2;
  } else if (my >= scaledY(956)) {
    row = 3;
  }
  if (row == 0) return kToolbarNone;
  if (col1) return row == 1 ? kToolbarSave : (row == 2 ? kToolbarLoad : kToolbarAuto);
  if (!col2) return kToolbarNone;
  if (row == 1) return kToolbarSkip;
  if (row == 2) return kToolbarConfig;
  double sx = display().ScaleX;
  // Log and Return share the third row of the right column. At scale 1, x 1784 falls in the gap
  // between 1778 and 1790 and gives no button.
  if (mx <= 1778 * sx) return kToolbarLog;
  if (mx >= 1790 * sx) return kToolbarReturn;
  return kToolbarNone;
}

// The Log button: opens the backlog unless it is empty.
static void toolbarOpenLog() {
  toolbarShow(kToolbarLog, kLookOn);
  if (backlogEmpty()) {
    debugPrint("logが空みたいだ\n");
    return;
  }
  setPreviousScene(currentScene());  // the backlog view returns to it
  backlogOpen(messageState().CenterText, messageState().BlackText);
  backlogEnterView();
}

static void toolbarAction(int button, bool lineBeyondRead) {
  switch (button) {
    case kToolbarSave:
      openScene(Scene::Save);
      break;
    case kToolbarLoad:
      openScene(Scene::Load);
      break;
    case kToolbarAuto:
      setAutoMode(!runFlags().AutoMode);
      // When switched off the button takes the Over look, not Off, because the pointer is still on
      // it.
      toolbarShow(kToolbarAuto, runFlags().AutoMode ? kLookOn : kLookOver);
      break;
    case kToolbarSkip:
      // The refused press has already put up the On look; toolbarEndFrame sets it back to Off.
      if (settingsRow().skip && lineBeyondRead) break;
      setSkipMode(!runFlags().SkipMode);
      toolbarShow(kToolbarSkip, runFlags().SkipMode ? kLookOn : kLookOver);
      break;
    case kToolbarConfig:
      openScene(Scene::Config);
      break;
    case kToolbarLog:
      toolbarOpenLog();
      break;
    case kToolbarReturn:
      toolbarShow(kToolbarReturn, kLookOn);
      askForTitle(TitleSounds::Released);
      break;
    default:
      break;
  }
}

int toolbarHandleMouse(int mouseX, int mouseY, bool lineBeyondRead) {
  MessageState& m = messageState();
  int button = toolbarButtonAt(mouseX, mouseY);
  if (button == kToolbarNone) return 0;
  // Recorded before the press is tested, so toolbarEndFrame resets the button after a click as
  // well as after a plain hover.
  m.ToolbarHover = true;
  m.ToolbarHoverButton = button;
  // The lock keeps one press from firing again in each frame the button is held.
  if ((inMouseButtons() & kMouseLeft) != 0 && !latchState().InputLock) {
    takeInputLock();
    // Shown before the action runs, because Auto and Skip then replace this look according to
    // their new state.
    toolbarShow(button, kLookOn);
    toolbarAction(button, lineBeyondRead);
    // Also 1 when the action had no effect, such as a refused skip or an empty log; the press
    // still counts as used.
    return 1;
  }
  // A running Skip or Auto keeps its On image under the pointer, which would otherwise hide that
  // it is active.
  bool keepsOn = (button == kToolbarSkip && runFlags().SkipMode) ||
                 (button == kToolbarAuto && runFlags().AutoMode);
  if (!keepsOn) toolbarShow(button, kLookOver);
  return 0;
}

void toolbarEndFrame() {
  MessageState& m = messageState();
  if (m.ToolbarHover) {
    int b = m.ToolbarHoverButton;
    bool active = (b == kToolbarSave && currentScene() == Scene::Save) ||
                  (b == kToolbarLoad && currentScene() == Scene::Load) ||
                  (b == kToolbarAuto && runFlags().AutoMode) ||
                  (b == kToolbarSkip && runFlags().SkipMode);
    if (b >= 1 && b <= kToolbarButtons && !active) toolbarShow(b, kLookOff);
  }
  // Hover lasts one frame: toolbarHandleMouse must report the button again, or it stays Off from
  // now on.
  m.ToolbarHover = false;
  m.ToolbarHoverButton = kToolbarNone;
}
