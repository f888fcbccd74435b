// The one loop of the screens that run their own frames.
#include "stage/modal_loop.h"

#include "core/input.h"
#include "core/run_flags.h"
#include "platform/platform.h"
#include "stage/focus.h"
#include "stage/help.h"
#include "stage/notice.h"

ModalEnd runModalLoop(const ModalScreen& screen) {
  bool escaping = false;    // Escape went down and has not been let go
  bool helpKeyDown = true;  // F1 was down the frame before (a press from before the loop counts
                            // once it is let go)
  while (screen.goesOn()) {
    if (sysProcessMessages() != 0) return ModalEnd::kClosed;
    const uint8_t* keys = screen.keys != nullptr ? screen.keys : frameKeys();
    if (screen.escape == EscapeRule::kDown) {
      if (inKeyDown(kKeyEscape)) return ModalEnd::kEscaped;
    } else if (keys[kKeyEscape] != 0) {
      escaping = true;  // the keys of the frame before
    }
    gfxClearScreen();
    if (screen.keys != nullptr) {
      inAllKeys(screen.keys);
    } else {
      fillFrameKeys();
    }
    ModalFrame frame;
    if (escaping && keys[kKeyEscape] == 0) {
      // Let go: a key still down would also end the frame loop behind the screen.
      if (screen.escape == EscapeRule::kReleaseAtOnce) return ModalEnd::kEscaped;
      frame.escapeReleased = true;
      escaping = false;
    }
    frame.escaping = escaping;
    const bool helpPressed = keys[kKeyF1] != 0 && !helpKeyDown;
    helpKeyDown = keys[kKeyF1] != 0;
    if (helpShown()) {
      helpStep(keys);  // the screen takes no input while the help shows
    } else if (helpPressed) {
      helpOpen();
    } else {
      if (screen.focus) focusStep(screen.focus(), keys);
      screen.step(frame);
    }
    screen.draw();
    if (screen.focus) focusDraw();
    helpDraw();
    noticeDraw();
    sysWait(screen.sleepMs == kModalFrameDelay ? runFlags().FrameDelayMs : screen.sleepMs);
    gfxPresent();
    if (screen.afterPresent) screen.afterPresent();
  }
  return ModalEnd::kLeft;
}
