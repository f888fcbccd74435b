// The process-wide GameState and its reset.
#include "app/game_state.h"

#include <new>

#include "platform/platform.h"
#include "stage/notice.h"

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

void gameReset() {
  GameState& g = game();
  g.~GameState();
  new (&g) GameState();
  noticeReset();
}
