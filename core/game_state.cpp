// The process-wide GameState and the input latch.
#include "core/game_state.h"

#include "platform/platform.h"

// Created on first use (at the start of the entry point, before the platform starts) and never
// freed. The record is a few megabytes (the interpreter's work buffers), so it lives on the heap.
static GameState* gState = nullptr;

GameState& game() {
  if (gState == nullptr) gState = new GameState();
  return *gState;
}

void takeInputLock() { takeInputLock(sysNowMs()); }

void takeInputLock(int32_t since) {
  SharedState& sh = game().shared;
  sh.InputLock = true;
  sh.InputLockTime = since;
}

void takeInputLockFor(int32_t ms) {
  SharedState& sh = game().shared;
  takeInputLock();
  sh.InputLockKept = true;
  sh.InputLockKeptUntil = sh.InputLockTime + ms;
}

void holdInputLock() { game().shared.InputLock = true; }

void releaseInputLock() {
  SharedState& sh = game().shared;
  sh.InputLock = false;
  sh.InputLockKept = false;
}

void setInputLockTime(int32_t ms) { game().shared.InputLockTime = ms; }
