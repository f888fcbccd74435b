// State of start-up and the frame loop. Set before the first frame; lives for the whole run.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

// Values of StartMode.
enum StartModeValue : int32_t {
  kStartWindow = 0,          // the player answered No: a window
  kStartFullScreen = 1,      // the player answered Yes: full screen
  kStartDebugConsole = 8,    // no question, the debug console open (LANTERNFALL_DEBUG_START)
  kStartAskWindowSize = 20,  // the window question is still to be asked
};

struct AppState {
  StartModeValue StartMode = kStartAskWindowSize;  // how the program started
  int32_t VirtualScreenWidth = 0;                  // whole desktop, pixels, read once at start
  int32_t VirtualScreenHeight = 0;
  int InstanceMutex = -1;          // single-instance guard "WREN"; -1 none
  bool InitOnceDone = false;       // the once-per-process loads of start-up have run
  ImageHandle CursorImage = -1;    // "./01/Mouse_cursor.png", the game-drawn cursor
  SoundHandle SuppressionSe = -1;  // "./se/サプレッション.mp3"
  // The chime is requested during static initialisation, before the platform starts, so it
  // holds -1 for the whole run; the frame loop's hold check relies on that.
  SoundHandle ChimeSe = sndLoad("./se/Rabit.mp3", 3, -1);
  uint8_t Keys[256] = {};         // key states of the frame, filled by inAllKeys
  uint8_t PrevKeys[256] = {};     // Keys as they were before the last fill (key edges)
  bool PlatformEnded = false;     // the shutdown path has run: the loop leaves at once
  bool ScriptLineFailed = false;  // a script line threw; FailedLine waits for its handler
  std::string FailedLine;         // the text of that line (Shift-JIS)
  char LineNotice[512] = {};      // developer build: the last failed line's warning (Shift-JIS)
  int32_t LineNoticeUntilMs = 0;  // when that notice goes (sysNowMs)
  int32_t WarpLine = -1;          // developer build: the line index --warp starts at; -1 none
  // Developer build: the stop screen of a failed script line (app/line_notice.cpp)
  bool LineStopped = false;    // the script waits on the stop screen
  std::string LineStopWhere;   // "FILE:LINE" of the failed line (UTF-8)
  std::string LineStopReason;  // what failed (UTF-8)
  std::string LineStopFile;    // the source file's full path, "" when not known (native)
  int32_t LineStopLine = 0;    // its line in that file (1-based)
};
