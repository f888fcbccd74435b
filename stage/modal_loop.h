// The one loop of the screens that run their own frames (the title, the route question, the
// configuration, the save and load pages, the CG gallery, the music room). Each frame: the
// platform pumped, Escape taken by the screen's rule, the back buffer cleared, the keys read,
// the pad's focus moved over the screen's buttons and the screen's step (F1 instead opens the
// help, and while it shows it takes the input), its picture with the focus's frame, the help and
// the notice over it, the sleep, the present, then what the screen does after the present.
#pragma once

#include <cstdint>
#include <functional>

#include "stage/focus.h"

// How a screen takes Escape.
enum class EscapeRule {
  kDown,            // Escape down at a frame's head ends the loop (the title, the route question,
                    // the gallery, the music room)
  kReleaseAtOnce,   // Escape pressed: the screen takes no other input until it is let go, which
                    // ends the loop before that frame is drawn (the configuration)
  kReleaseInFrame,  // the same, but the frame of the release runs: the screen leaves in it (the
                    // save and load pages)
};

// A frame's sleep before the present: the run flags' FrameDelayMs, read each frame.
constexpr int kModalFrameDelay = -1;

// What a frame's step learns of Escape.
struct ModalFrame {
  bool escaping = false;        // Escape was pressed and is still down
  bool escapeReleased = false;  // kReleaseInFrame: Escape was let go in this frame
};

// Why the loop ended.
enum class ModalEnd {
  kLeft,     // the screen went on no more (goesOn false)
  kClosed,   // the window was closed
  kEscaped,  // Escape, by the screen's rule (kDown, kReleaseAtOnce)
};

struct ModalScreen {
  EscapeRule escape = EscapeRule::kDown;
  int sleepMs = kModalFrameDelay;  // the sleep before each present, ms
  uint8_t* keys = nullptr;         // the screen's own key states, or nullptr: the frame's keys
  std::function<bool()> goesOn;    // asked before every frame
  std::function<void(const ModalFrame&)> step;  // input and the screen's work
  std::function<void()> draw;                   // the screen's picture
  std::function<void()> afterPresent;           // what follows the present (may be empty)
  std::function<FocusRects()> focus;  // the buttons the pad's focus moves between (may be empty)
};

// Runs the screen's frames until goesOn is false, the window is closed or Escape ends it.
ModalEnd runModalLoop(const ModalScreen& screen);
