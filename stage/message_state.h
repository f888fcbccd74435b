// State of the message window: the shown message, the typewriter, the display modes, the window
// and toolbar pictures. The pictures are loaded once per process (messageWindowInit); the text
// is emptied by every messageWindowInit. Reset: new game.
#pragma once

#include <cstdint>

#include "platform/platform.h"

constexpr int kMessageLineCount = 3;   // lines of one message
constexpr int kMessageLineBytes = 53;  // a message line: at most 52 bytes and its NUL
constexpr int kMessageLineMax = 52;    // 26 full-width characters
constexpr int kSpeakerNameBytes = 21;  // a speaker name: at most 20 bytes and its NUL
constexpr int kRubyLineBytes = 209;    // a ruby line: at most 208 bytes and its NUL
constexpr int kWindowVariants = 3;     // window pictures of views 0, 1 and 2 (view 3 draws none)
constexpr int kToolbarButtons = 7;     // Save, Load, Auto, Skip, Config, Log, Return
constexpr int kToolbarSets = 2;        // the plain set (views 0, 2, 3) and the second set (view 1)
constexpr int kToolbarLooks = 4;       // Off, On, Over, Out
constexpr int kMessageTextX = 206;     // layout x where every message line starts (1920 wide)
constexpr int kToolbarLeftX = 1460;    // layout x of the toolbar's left column (SAVE, LOAD, AUTO)
constexpr int kMessageFontSize = 28;   // size of the message fonts, laid out at 1280 x 720

// Toolbar button numbers (ToolbarHoverButton; index = number - 1).
enum ToolbarButton {
  kToolbarNone = 0,
  kToolbarSave = 1,
  kToolbarLoad = 2,
  kToolbarAuto = 3,
  kToolbarSkip = 4,
  kToolbarConfig = 5,
  kToolbarLog = 6,
  kToolbarReturn = 7,
};
// What the message window draws in a frame (WindowShows).
enum WindowFrame : int32_t { kShowsNothing = 0, kShowsBacklog = 1, kShowsWindow = 2 };

// Looks of a toolbar button (last index of ToolbarImages).
enum ToolbarLook { kLookOff = 0, kLookOn = 1, kLookOver = 2, kLookOut = 3 };

struct MessageState {
  // The shown message (Shift-JIS)
  char MessageLines[kMessageLineCount][kMessageLineBytes] = {};  // the three lines, NUL-terminated
  char SpeakerName[kSpeakerNameBytes] = "mess";                  // name line; "mess" = no speaker
  int32_t LastLine = 0;     // index 0..2 of the last line of the message
  int32_t LastLineLen = 0;  // byte length of that line

  // Reading aids (ruby)
  char RubyLines[3][kRubyLineBytes] = {};  // ruby for the next message (@@ruby)
  bool RubyPending = false;                // @@ruby set, not yet taken by @@message
  bool HasRuby = false;                    // the shown message has ruby

  // Typewriter
  int32_t RevealLine = 0;        // lines before it are shown whole
  int32_t RevealChar = 0;        // bytes of line RevealLine shown
  bool TextComplete = false;     // every character of the message is shown
  int32_t TextCompleteTime = 0;  // ms tick when TextComplete was first set

  // Display modes
  bool KeySkip = false;       // skip started by holding Ctrl; ignores read progress
  bool WindowHidden = false;  // the player hid the window: nothing of it is drawn
  bool CenterText = false;    // the message alone in the middle of a plain background
  bool BlackText = false;     // text drawn black without an edge (centred text on white)
  bool OutlineText = false;   // text and name drawn with a black edge (key E)
  int32_t ViewIndex = 0;      // window and toolbar variant 0..3 (3: armoured-suit mode)
  uint32_t TextColour = 0;    // colour of the current message: ColourRead or ColourText
  int32_t WindowAlpha = 122;  // window opacity 0..255 (from window_pct; 255 for 10, 0 for 0)

  // The message fonts, made by the settings loader and the configuration screen
  FontHandle FontPlain = -1;  // 28 px (laid out at 1280 x 720), anti-aliased
  FontHandle FontEdged = -1;  // the same with an edge

  // Colours, created by the first messageWindowInit
  uint32_t ColourText = 0;  // white, unread text
  uint32_t ColourEdge = 0;  // black, text edge
  uint32_t ColourLog = 0;   // grey (155, 155, 155), backlog text
  uint32_t ColourRead = 0;  // light cyan (136, 255, 255), read text

  // The window as this frame draws it, set by messageWindowStep
  int32_t WindowShows = kShowsNothing;  // WindowFrame: nothing, the backlog view, the window
  bool WindowTextDrawn = false;         // the window and its text are drawn (a first line,
                                        // or the overlay on)
  ImageHandle ToolbarDrawn[kToolbarButtons] = {-1, -1, -1, -1, -1, -1, -1};  // the looks drawn
  bool TypewriterRan = false;   // the reveal took its step this frame
  bool ClickWaitDrawn = false;  // the click-wait icon (the message is complete)

  // Pictures
  bool PicturesLoaded = false;                               // the first messageWindowInit ran
  ImageHandle WindowImages[kWindowVariants] = {-1, -1, -1};  // window of views 0, 1, 2
  ImageHandle WindowCurrent = -1;                            // window drawn now
  ImageHandle ClickWaitImage = -1;                           // "./01/Click_Wait.png"
  // [set][button - 1][look]; a button without a second set holds -1 there and uses the plain set
  ImageHandle ToolbarImages[kToolbarSets][kToolbarButtons][kToolbarLooks] = {};
  ImageHandle ToolbarCurrent[kToolbarButtons] = {-1, -1, -1, -1, -1, -1, -1};  // look shown now
  bool ToolbarHover = false;       // the mouse was over a button this frame
  int32_t ToolbarHoverButton = 0;  // that button, 1..7 (ToolbarButton)
};

// The message window's record (stage/message_window.cpp), read-only, and its reset (a new game).
const MessageState& messageView();
void messageStateReset();
