// State of the input gate, the keyboard shortcuts and the game-drawn cursor. The backlog
// scene's view state lives in BacklogState. Reset: new game.
#pragma once

#include <cstdint>

struct InputState {
  int32_t Wheel = 0;              // notches read this frame: > 0 away from the player
  int32_t LastPathPrintMs = 0;    // ms tick of the last script-path print (key M)
  int32_t LastVolumeKeyMs = 0;    // ms tick of the last volume key
  bool QuickSavePending = false;  // F6: the quick save is written after this frame's present
  // Cursor
  int32_t MouseX = 0;  // mouse position sampled by cursorUpkeep, back-buffer pixels
  int32_t MouseY = 0;
  int32_t CursorLastX = -100000;  // position remembered by the last cursorUpkeep
  int32_t CursorLastY = -100000;
  bool GameCursorShown = false;    // the game draws its cursor
  bool SystemCursorShown = false;  // the system cursor shows (mouse above the client area)
  int32_t MouseIdleSince = 0;      // ms tick of the last mouse movement
};

// The input gate's record (app/input_gate.cpp), read-only, and its reset (a new game).
const InputState& inputView();
void inputStateReset();
