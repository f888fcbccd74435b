// The display mode: how the program started (the window question's answer), the window or full
// screen in use, the back buffer's size with the scales
// that lay out 1920 x 1080 on it, and the desktop's size. Start-up, the settings loader and the
// configuration screen set it, through the functions below; every subsystem reads it through
// display(). Reset: a new game (displayReset).
#pragma once

#include <cstdint>

// Values of window_size (as the settings row stores them).
enum WindowSize : int32_t {
  kWindow1280x720 = 1,       // a window of 1280 x 720
  kWindow960x540 = 2,        // a window of 960 x 540, for a small desktop
  kFullScreen1920x1080 = 3,  // full screen at 1920 x 1080
};

// How the program started (StartMode).
enum StartModeValue : int32_t {
  kStartWindow = 0,          // the player answered No: a window
  kStartFullScreen = 1,      // the player answered Yes: full screen
  kStartDebugConsole = 8,    // no question, the debug console open (LANTERNFALL_DEBUG_START)
  kStartAskWindowSize = 20,  // the window question is still to be asked
};

struct DisplayMode {
  StartModeValue StartMode = kStartAskWindowSize;  // how the program started
  WindowSize window_size = kWindow1280x720;        // the window or full screen in use
  int32_t ScreenWidth = 1280;                      // back-buffer size, pixels
  int32_t ScreenHeight = 720;
  bool FullScreen = false;
  double ScaleX = 1280 / 1920.0;   // ScreenWidth / 1920
  double ScaleY = 720 / 1080.0;    // ScreenHeight / 1080
  int32_t VirtualScreenWidth = 0;  // whole desktop, pixels, read once at start
  int32_t VirtualScreenHeight = 0;
};

// The mode as it stands.
const DisplayMode& display();

void setStartMode(StartModeValue mode);
void setWindowSize(WindowSize size);
void setFullScreen(bool full);
// The back buffer's size; the scales follow it (ScaleX = width / 1920, ScaleY = height / 1080).
void setScreenSize(int32_t width, int32_t height);
void setDesktopSize(int32_t width, int32_t height);

// The mode back to its start values.
void displayReset();
