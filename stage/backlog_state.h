// The backlog: a ring of the last twenty messages, the lines of its view, its slider and
// pictures. The ring lives until backlogClear; the view exists only in the backlog scene. Reset:
// new game.
#pragma once

#include <cstdint>

#include "core/widgets.h"
#include "platform/platform.h"
#include "stage/message_state.h"

constexpr int kBacklogEntries = 20;  // messages kept
constexpr int kLogViewLines = 12;    // lines of the view
constexpr int kLogViewNames = 4;     // name slots of the view
constexpr int kBacklogNone = -1;     // link to no entry

// One message of the ring. Links are entry indices, kBacklogNone for none.
struct BacklogEntry {
  int32_t older = kBacklogNone;       // the next older entry; none for the oldest
  int32_t newer = kBacklogNone;       // the next newer entry; none for the newest
  char name[kSpeakerNameBytes] = {};  // speaker name
  char lines[kMessageLineCount][kMessageLineBytes] = {};  // the message's lines
  int32_t lastLineLen = 0;                                // length of its last line
  int32_t lineCount = 0;                                  // number of lines of the message
};

struct BacklogState {
  // The ring
  BacklogEntry entries[kBacklogEntries];  // twenty records used as a ring
  int32_t BacklogNewest = kBacklogNone;   // newest entry, none when empty
  int32_t BacklogNext = 0;                // ring position written next, 0..20

  // The view (the backlog scene)
  char LogView[kLogViewLines][kMessageLineBytes] = {};   // lines on screen, top first
  char LogNames[kLogViewNames][kSpeakerNameBytes] = {};  // name slots, "mess" when filled
  int32_t BacklogScroll = 0;                             // lines scrolled back, 0 = newest
  bool BacklogAtEnd = false;                             // the view shows the oldest entry
  bool InBacklog = false;                                // the backlog is open
  bool BackFromBacklog = false;  // the player has just come back: show the message whole
  bool SavedCenterText = false;  // CenterText when the backlog was opened
  bool SavedBlackText = false;   // BlackText when the backlog was opened
  ListSlider BacklogSlider;      // x 1369, width 38, top 89, bottom 989

  // Pictures, loaded by the first messageWindowInit
  ImageHandle LogBackImage = -1;  // "./01/Log_Back.png", view background
  ImageHandle SliderOff = -1;     // "./01/Slider_Off.png", the thumb
  ImageHandle SliderOn = -1;      // "./01/Slider_On.png", loaded, not shown
  ImageHandle BottomOff = -1;     // "./01/Bottom_Off.png"
  ImageHandle BottomOn = -1;      // "./01/Bottom_On.png", loaded, not shown
  ImageHandle UpperOff = -1;      // "./01/Upper_Off.png", loaded, not shown
  ImageHandle UpperOn = -1;       // "./01/Upper_On.png", loaded, not shown
  ImageHandle CloseOff = -1;      // "./01/Close_Off.png"
  ImageHandle CloseOn = -1;       // "./01/Close_On.png"
  ImageHandle CloseCurrent = -1;  // close button image drawn now
};

// The backlog's record (stage/backlog.cpp), read-only, and its reset (a new game).
const BacklogState& backlogView();
void backlogStateReset();
