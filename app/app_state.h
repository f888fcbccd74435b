// State of start-up and the frame loop. Set before the first frame; lives for the whole run.
#pragma once

#include <cstdint>
#include <string>

struct AppState {
  int InstanceMutex = -1;         // single-instance guard "WREN"; -1 none
  bool InitOnceDone = false;      // the once-per-process loads of start-up have run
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

// The app's record (app/lifecycle.cpp), read-only, and its reset (a new game).
const AppState& appView();
void appStateReset();
