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

  // Colours, created by the first messageWindowInit
  uint32_t ColourText = 0;  // white, unread text
  uint32_t ColourEdge = 0;  // black, text edge
  uint32_t ColourLog = 0;   // grey (155, 155, 155), backlog text
  uint32_t ColourRead = 0;  // light cyan (136, 255, 255), read text

  // Pictures
  bool PicturesLoaded = false;                               // the first messageWindowInit ran
  ImageHandle WindowImages[kWindowVariants] = {-1, -1, -1};  // window of views 0, 1, 2
  ImageHandle WindowCurrent = -1;                            // window drawn now
  ImageHandle ClickWaitImage = -1;                           // "./01/Click_Wait.png"
  // [set][button - 1][look]; a button without a second set holds -1 there and uses the plain set
  ImageHandle ToolbarImages[kToolbarSets][kToolbarButtons][kToolbarLooks] = {};
  ImageHandle ToolbarCurrent[kToolbarButtons] = {-1, -1, -1, -1, -1, -1, -1};  // drawn this frame
  bool ToolbarHover = false;       // the mouse was over a button this frame
  int32_t ToolbarHoverButton = 0;  // that button, 1..7 (ToolbarButton)
};
