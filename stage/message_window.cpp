// The message window: window picture and its variants, speaker name, the typewriter reveal, the
// click-wait icon, the display modes (centred, black, outlined text) and the seven-button toolbar.
#include "stage/message_window.h"

#include <cstdio>
#include <cstring>

#include "app/game_state.h"
#include "platform/platform.h"
#include "stage/backlog.h"
#include "text/sjis.h"

// ---------------------------------------------------------------------------------------------
// The armoured-suit overlay as the window sees it
// ---------------------------------------------------------------------------------------------

// The overlay is on (the window then draws even with an empty first line).
static bool overlayActive() { return game().usa.UsaActive; }
// The overlay's main monitor is up (the toolbar shows again over the overlay).
static bool overlayMainMonitorUp() { return game().usa.UsaMainMonitor; }
// The overlay's boot sequence runs (no name line and no click-wait icon meanwhile).
static bool overlayBooting() { return overlayActive() && !overlayMainMonitorUp(); }

// ---------------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------------

// The toolbar's layout rectangles, by button number - 1.
struct LayoutRect {
  int x1, y1, x2, y2;
};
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
static const bool kToolbarHasSecondSet[kToolbarButtons] = {true,  true,  true, true,
                                                           false, false, false};
static const char* const kToolbarLookName[kToolbarLooks] = {"Off", "On", "Over", "Out"};

static int scaledX(double x) { return static_cast<int>(x * game().shared.ScaleX); }
static int scaledY(double y) { return static_cast<int>(y * game().shared.ScaleY); }

static void drawLayoutImage(int x1, int y1, int x2, int y2, ImageHandle image) {
  gfxDrawImageStretched(scaledX(x1), scaledY(y1), scaledX(x2), scaledY(y2), image, 1);
}

// The image of a toolbar button in a look, for the current view.
static ImageHandle toolbarImage(int button, int look) {
  const MessageState& m = game().msg;
  int set = (m.ViewIndex == 1 && kToolbarHasSecondSet[button - 1]) ? 1 : 0;
  return m.ToolbarImages[set][button - 1][look];
}

static void toolbarShow(int button, int look) {
  game().msg.ToolbarCurrent[button - 1] = toolbarImage(button, look);
}

void toolbarShowLook(int button, int look) {
  if (button >= 1 && button <= kToolbarButtons) toolbarShow(button, look);
}

// The current script line lies beyond the read progress of the script.
static bool lineBeyondRead() {
  const ScriptState& s = game().script;
  return s.cursor.lineIndex > s.ReadProgress;
}

// Releases AwaitClick after a reveal: only outside the top-left zone and without a stage hold.
static void releaseAwaitClick() {
  GameState& g = game();
  if (mouseOutsideTopLeftZone() && !g.shared.StageHold) g.shared.AwaitClick = 0;
}

static void revealAll(MessageState& m) {
  m.RevealChar = m.LastLineLen;
  m.RevealLine = m.LastLine;
}

void messageSetCentered(bool centered) { game().msg.CenterText = centered; }

void messageSetBlackText(bool black) { game().msg.BlackText = black; }

void messageToggleOutline() {
  MessageState& m = game().msg;
  m.OutlineText = !m.OutlineText;
}

void messageSetHidden(bool hidden) { game().msg.WindowHidden = hidden; }

void messageSetSpeaker(const char* name) {
  MessageState& m = game().msg;
  sjisCopyBounded(m.SpeakerName, sizeof m.SpeakerName, name);
}

void messageSetKeySkip(bool on) { game().msg.KeySkip = on; }

void messageSetLastLine(int lastLine, int lastLineLen) {
  MessageState& m = game().msg;
  m.LastLine = lastLine;
  m.LastLineLen = lastLineLen;
}

void messageRevealAll() { revealAll(game().msg); }

void messageRevealPastTheEnd() {
  MessageState& m = game().msg;
  m.RevealChar = kMessageLineMax;
  m.RevealLine = kMessageLineCount;
}

void messageClearComplete() { game().msg.TextComplete = false; }

void messageSetRuby(const char* const lines[3]) {
  MessageState& m = game().msg;
  for (int i = 0; i < 3; ++i) {
    sjisCopyBounded(m.RubyLines[i], sizeof m.RubyLines[i], lines[i] != nullptr ? lines[i] : "");
  }
  m.RubyPending = true;
}

void messageDropRuby() { game().msg.RubyPending = false; }

bool inTopLeftZone(int x, int y) {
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
  GameState& g = game();
  MessageState& m = g.msg;
  char path[64];
  for (int set = 0; set < kToolbarSets; ++set) {
    for (int b = 0; b < kToolbarButtons; ++b) {
      for (int look = 0; look < kToolbarLooks; ++look) {
        ImageHandle& h = m.ToolbarImages[set][b][look];
        if (h > 0) gfxDeleteImage(h);
        h = -1;
        if (set == 1 && !kToolbarHasSecondSet[b]) continue;
        snprintf(path, sizeof path, "./01/%s_%s%s.png", kToolbarBase[b], kToolbarLookName[look],
                 set == 1 ? "2" : "");
        h = gfxLoadImage(path, 0);
      }
    }
  }
  toolbarShow(kToolbarSkip, kLookOff);
  toolbarShow(kToolbarAuto, g.shared.AutoMode ? kLookOn : kLookOff);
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
  GameState& g = game();
  MessageState& m = g.msg;
  m.ViewIndex = viewIndex;
  debugPrint("今の視点は%dだね\n", viewIndex);
  toolbarShow(kToolbarSkip, g.shared.SkipMode ? kLookOn : kLookOff);
  toolbarShow(kToolbarAuto, g.shared.AutoMode ? kLookOn : kLookOff);
  toolbarShow(kToolbarSave, kLookOff);
  toolbarShow(kToolbarLoad, kLookOff);
  toolbarShow(kToolbarConfig, kLookOff);
  if (viewIndex >= 0 && viewIndex < kWindowVariants) m.WindowCurrent = m.WindowImages[viewIndex];
}

void messageWindowInit() {
  GameState& g = game();
  MessageState& m = g.msg;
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
  g.msg.RubyPending = false;
  g.msg.HasRuby = false;
}

void messageWindowReset() {
  MessageState& m = game().msg;
  messageWindowInit();
  m.WindowHidden = false;
  m.CenterText = false;
  m.BlackText = false;
}

// ---------------------------------------------------------------------------------------------
// Text
// ---------------------------------------------------------------------------------------------

void messageSetText(const char* name, const char* line1, const char* line2, const char* line3) {
  GameState& g = game();
  MessageState& m = g.msg;
  m.RevealChar = 0;
  m.RevealLine = 0;
  const char* lines[3] = {line1, line2, line3};
  for (int i = 0; i < kMessageLineCount; ++i) {
    sjisCopyBounded(m.MessageLines[i], sizeof m.MessageLines[i],
                    lines[i] != nullptr ? lines[i] : "");
  }
  sjisCopyBounded(m.SpeakerName, sizeof m.SpeakerName, name != nullptr ? name : "mess");
  g.msg.HasRuby = g.msg.RubyPending;
  if (g.settings.speed == 1) revealAll(m);
}

void messageShowRestored(const char* name, const char* const lines[3], const char* const ruby[3],
                         bool hasRuby, bool center, bool black) {
  GameState& g = game();
  MessageState& m = g.msg;
  m.LastLine = 0;
  for (int i = 0; i < kMessageLineCount; ++i) {
    sjisCopyBounded(m.MessageLines[i], sizeof m.MessageLines[i],
                    lines[i] != nullptr ? lines[i] : "");
    if (m.MessageLines[i][0] != '\0') m.LastLine = i;
    g.msg.RubyLines[i][0] = '\0';
    if (hasRuby && ruby[i] != nullptr) {
      sjisCopyBounded(g.msg.RubyLines[i], sizeof g.msg.RubyLines[i], ruby[i]);
    }
  }
  sjisCopyBounded(m.SpeakerName, sizeof m.SpeakerName, name != nullptr ? name : "mess");
  g.msg.HasRuby = hasRuby;
  g.msg.RubyPending = false;
  m.LastLineLen = static_cast<int32_t>(strlen(m.MessageLines[m.LastLine]));
  m.RevealLine = m.LastLine;
  m.RevealChar = m.LastLineLen;
  m.TextComplete = false;  // a new message: the next advance waits until it has been drawn
  m.CenterText = center;
  m.BlackText = center && black;
}

int messageAppendLines(const char* const lines[3], const char* const ruby[3], bool hasRuby) {
  GameState& g = game();
  MessageState& m = g.msg;
  int last = m.LastLine < 0 ? 0 : (m.LastLine > 2 ? 2 : m.LastLine);
  m.LastLine = last;
  for (int i = 0; i < kMessageLineCount && last + i < kMessageLineCount; ++i) {
    const char* src = lines != nullptr ? lines[i] : nullptr;
    if (src == nullptr || strcmp(src, "emp") == 0) break;
    char* dst = m.MessageLines[last + i];
    size_t len = strlen(dst);
    size_t room = len < static_cast<size_t>(kMessageLineMax) ? kMessageLineMax - len : 0;
    size_t take = sjisBoundedLength(src, static_cast<size_t>(-1), room);
    memcpy(dst + len, src, take);
    dst[len + take] = '\0';
    m.LastLine = last + i;
    if (hasRuby && ruby != nullptr && ruby[i] != nullptr) {
      char* rdst = g.msg.RubyLines[last + i];
      size_t rlen = strlen(rdst);
      size_t rroom = rlen < static_cast<size_t>(kRubyLineBytes - 1) ? kRubyLineBytes - 1 - rlen : 0;
      size_t rtake = sjisBoundedLength(ruby[i], static_cast<size_t>(-1), rroom);
      memcpy(rdst + rlen, ruby[i], rtake);
      rdst[rlen + rtake] = '\0';
    }
  }
  m.LastLineLen = static_cast<int32_t>(strlen(m.MessageLines[m.LastLine]));
  const char* current[3] = {m.MessageLines[0], m.MessageLines[1], m.MessageLines[2]};
  backlogUpdateNewest(current, m.LastLineLen, m.LastLine + 1);
  m.TextComplete = false;
  g.shared.AwaitClick = 1;
  if (g.settings.speed == 1) revealAll(m);
  return 1;
}

bool typewriterStep(MessageState& m) {
  if (m.RevealChar >= m.LastLineLen && m.RevealLine >= m.LastLine) return true;
  if (m.RevealLine < 0) m.RevealLine = 0;
  if (m.RevealLine >= kMessageLineCount) return true;
  if (m.RevealChar < 0) m.RevealChar = 0;
  const char* line = m.MessageLines[m.RevealLine];
  unsigned char b =
      m.RevealChar < kMessageLineMax ? static_cast<unsigned char>(line[m.RevealChar]) : 0;
  if (b == 0) {
    if (m.RevealLine < m.LastLine) {
      m.RevealLine += 1;
      m.RevealChar = 0;
      return false;
    }
    return true;
  }
  // A lead byte takes its trail byte with it, unless it stands last in the line.
  bool pair = sjisIsLead(b) && m.RevealChar + 1 < kMessageLineMax && line[m.RevealChar + 1] != '\0';
  m.RevealChar += pair ? 2 : 1;
  return false;
}

// Draws the revealed part of the message, the first line at layout y textTop.
static void drawText(double textTop) {
  GameState& g = game();
  MessageState& m = g.msg;
  const SharedState& sh = g.shared;
  const SettingsState& s = g.settings;
  double fx = sh.ScreenWidth / 1280.0;
  double fy = sh.ScreenHeight / 720.0;

  if (strcmp(m.SpeakerName, "mess") != 0 && !m.CenterText && !overlayBooting()) {
    FontHandle font = m.OutlineText ? s.FontEdged : s.FontPlain;
    fontDrawTextScaled(scaledX(116), scaledY(800), fx, fy, m.SpeakerName, m.TextColour, font,
                       m.ColourEdge, 0);
  }
  for (int i = 0; i < kMessageLineCount; ++i) {
    char visible[kMessageLineBytes];
    if (i < m.RevealLine) {
      sjisCopyBounded(visible, sizeof visible, m.MessageLines[i]);
    } else if (i == m.RevealLine) {
      int cut =
          m.RevealChar < 0 ? 0 : (m.RevealChar > kMessageLineMax ? kMessageLineMax : m.RevealChar);
      size_t n = sjisBoundedLength(m.MessageLines[i], kMessageLineBytes, static_cast<size_t>(cut));
      memcpy(visible, m.MessageLines[i], n);
      visible[n] = '\0';
    } else {
      break;
    }
    if (visible[0] == '\0') continue;
    uint32_t colour = m.TextColour;
    FontHandle font = s.FontPlain;
    if (m.BlackText) {
      colour = colorOf(0, 0, 0);
    } else if (m.OutlineText || m.CenterText || m.ViewIndex == 1) {
      font = s.FontEdged;
    }
    fontDrawTextScaled(scaledX(kMessageTextX), scaledY(i * 67.5 + textTop), fx, fy, visible, colour,
                       font, m.ColourEdge, 0);
  }
}

void messageWindowDraw() {
  GameState& g = game();
  MessageState& m = g.msg;
  const BacklogState& b = g.backlog;
  if (g.shared.SceneId == Scene::Backlog && b.InBacklog) {
    backlogDraw();
    return;
  }
  m.TextColour = (g.settings.skip && !lineBeyondRead()) ? m.ColourRead : m.ColourText;
  if (m.WindowHidden) return;
  // A message whose first line is empty is not drawn, but its reveal still runs so that it
  // completes and the script can go on.
  bool drawn = m.MessageLines[0][0] != '\0' || overlayActive();

  if (drawn && !m.CenterText) {
    if (m.ViewIndex != 3) {
      gfxSetBlend(kBlendAlpha, g.settings.WindowAlpha);
      gfxDrawImageStretched(0, scaledY(770), scaledX(1920), scaledY(1090), m.WindowCurrent, 1);
    }
    if (!overlayActive() || overlayMainMonitorUp()) {
      gfxSetBlend(kBlendNone, 0);
      for (int i = 0; i < kToolbarButtons; ++i) {
        const LayoutRect& r = kToolbarRects[i];
        drawLayoutImage(r.x1, r.y1, r.x2, r.y2, m.ToolbarCurrent[i]);
      }
    }
  }

  if (g.shared.SkipMode && m.KeySkip) {
    revealAll(m);
    releaseAwaitClick();
  } else if (g.shared.SkipMode) {
    if (g.settings.skip && lineBeyondRead()) {
      g.shared.SkipMode = false;
      toolbarShow(kToolbarSkip, kLookOff);
    } else {
      revealAll(m);
      releaseAwaitClick();
    }
  } else if (backlogTakeReturn()) {
    if (b.BacklogNewest != kBacklogNone) {
      const BacklogEntry& e = b.entries[b.BacklogNewest];
      m.RevealChar = e.lastLineLen;
      m.RevealLine = e.lineCount - 1;
    } else {
      revealAll(m);
    }
  } else {
    gfxSetBlend(kBlendNone, 0);
    if (typewriterStep(m)) {
      if (!m.TextComplete) m.TextCompleteTime = sysNowMs();
      m.TextComplete = true;
      if (drawn && !m.CenterText && !overlayBooting()) {
        drawLayoutImage(1340, 1000, 1396, 1054, m.ClickWaitImage);
      }
    }
  }

  if (!drawn) return;
  double textTop = m.CenterText ? g.shared.ScreenHeight / 2 : 870;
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
  double sx = game().shared.ScaleX;
  if (mx <= 1778 * sx) return kToolbarLog;
  if (mx >= 1790 * sx) return kToolbarReturn;
  return kToolbarNone;
}

// The Log button: opens the backlog unless it is empty.
static void toolbarOpenLog() {
  GameState& g = game();
  toolbarShow(kToolbarLog, kLookOn);
  if (backlogEmpty()) {
    debugPrint("logが空みたいだ\n");
    return;
  }
  g.shared.PrevSceneId = g.shared.SceneId;  // the backlog view returns to it
  backlogOpen(g.msg.CenterText, g.msg.BlackText);
  backlogEnterView();
}

static void toolbarAction(int button) {
  GameState& g = game();
  SharedState& sh = g.shared;
  switch (button) {
    case kToolbarSave:
      openScene(Scene::Save);
      break;
    case kToolbarLoad:
      openScene(Scene::Load);
      break;
    case kToolbarAuto:
      sh.AutoMode = !sh.AutoMode;
      toolbarShow(kToolbarAuto, sh.AutoMode ? kLookOn : kLookOver);
      break;
    case kToolbarSkip:
      if (g.settings.skip && lineBeyondRead()) break;
      sh.SkipMode = !sh.SkipMode;
      toolbarShow(kToolbarSkip, sh.SkipMode ? kLookOn : kLookOver);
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

int toolbarHandleMouse() {
  GameState& g = game();
  MessageState& m = g.msg;
  int button = toolbarButtonAt(g.input.MouseX, g.input.MouseY);
  if (button == kToolbarNone) return 0;
  m.ToolbarHover = true;
  m.ToolbarHoverButton = button;
  if ((inMouseButtons() & kMouseLeft) != 0 && !g.shared.InputLock) {
    takeInputLock();
    toolbarShow(button, kLookOn);
    toolbarAction(button);
    return 1;
  }
  bool keepsOn = (button == kToolbarSkip && g.shared.SkipMode) ||
                 (button == kToolbarAuto && g.shared.AutoMode);
  if (!keepsOn) toolbarShow(button, kLookOver);
  return 0;
}

void toolbarEndFrame() {
  GameState& g = game();
  MessageState& m = g.msg;
  if (m.ToolbarHover) {
    int b = m.ToolbarHoverButton;
    bool active = (b == kToolbarSave && g.shared.SceneId == Scene::Save) ||
                  (b == kToolbarLoad && g.shared.SceneId == Scene::Load) ||
                  (b == kToolbarAuto && g.shared.AutoMode) ||
                  (b == kToolbarSkip && g.shared.SkipMode);
    if (b >= 1 && b <= kToolbarButtons && !active) toolbarShow(b, kLookOff);
  }
  m.ToolbarHover = false;
  m.ToolbarHoverButton = kToolbarNone;
}
