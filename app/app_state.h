// State of start-up and the frame loop. Set before the first frame; lives for the whole run.
#pragma once

#include <cstdint>

#include "platform/platform.h"

struct AppState {
  int32_t StartMode = 20;          // 20 ask the window question, 1 full screen, 0 window, 8 console
  int32_t VirtualScreenWidth = 0;  // whole desktop, pixels, read once at start
  int32_t VirtualScreenHeight = 0;
  int InstanceMutex = -1;          // single-instance guard "WREN"; -1 none
  bool InitOnceDone = false;       // the once-per-process loads of start-up have run
  ImageHandle CursorImage = -1;    // "./01/Mouse_cursor.png", the game-drawn cursor
  SoundHandle SuppressionSe = -1;  // "./se/サプレッション.mp3"
  // The chime is requested during static initialisation, before the platform starts, so it
  // holds -1 for the whole run; the frame loop's hold check relies on that.
  SoundHandle ChimeSe = sndLoad("./se/Rabit.mp3", 3, -1);
  MovieHandle CurrentMovie = -1;   // movie of scenes 11-13
  bool ScreenshotPending = false;  // take a screenshot after this frame's present
  uint8_t Keys[256] = {};          // key states of the frame, filled by inAllKeys
  bool PlatformEnded = false;      // the platform was ended inside the loop (title exit,
                                   // a failed script line): the loop leaves at once
};
