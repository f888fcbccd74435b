// The process-wide GameState.
#include "core/game_state.h"

// Created on first use (at the start of the entry point, before the platform starts) and never
// freed. The record is a few megabytes (the interpreter's work buffers), so it lives on the heap.
static GameState* gState = nullptr;

GameState& game() {
  if (gState == nullptr) gState = new GameState();
  return *gState;
}
