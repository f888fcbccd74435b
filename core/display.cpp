// The display mode, file-private, and its setters.
#include "core/display.h"

// Keeps one process-wide display record, read through a const reference and changed only by the
// functions here, with size and scales written together.
static DisplayMode gDisplay;

const DisplayMode& display() { return gDisplay; }

void setStartMode(StartModeValue mode) { gDisplay.StartMode = mode; }

void setWindowSize(WindowSize size) { gDisplay.window_size = size; }

void setFullScreen(bool full) { gDisplay.FullScreen = full; }

void setScreenSize(int32_t width, int32_t height) {
  gDisplay.ScreenWidth = width;
  gDisplay.ScreenHeight = height;
  // The double divisor avoids integer division: a width of 1280 gives about 0.667, not 0.
  gDisplay.ScaleX = width / 1920.0;
  gDisplay.ScaleY = height / 1080.0;
}

void setDesktopSize(int32_t width, int32_t height) {
  gDisplay.VirtualScreenWidth = width;
  gDisplay.VirtualScreenHeight = height;
}

void displayReset() { gDisplay = DisplayMode{}; }
