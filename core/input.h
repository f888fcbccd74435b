// The input latch and the frame's keys. The latch (InputLock) is taken by every accepted input
// and released only by the rule of the scene that reads the input (the script scene's is the
// input gate's, inputLockRelease in app/input_gate.h; the menus release it their own way once
// the buttons are up); it is written only through the functions below. The frame's keys are the
// key states read once per frame (readFrameKeys), with the frame before's kept for key edges.
// Reset: a new game (inputLatchReset).
#pragma once

#include <cstdint>

struct InputLatch {
  bool InputLock = false;          // an input was accepted and has not been released yet
  int32_t InputLockTime = 0;       // ms tick of the last accepted input or latch event
  bool InputLockKept = false;      // the latch stays at least until InputLockKeptUntil
  int32_t InputLockKeptUntil = 0;  // ms tick before which the script scene does not release it
};

// The latch as it stands.
const InputLatch& latchState();
// Takes the latch: InputLock set, InputLockTime now (or since).
void takeInputLock();
void takeInputLock(int32_t since);
// Takes the latch now and keeps it for at least ms: the script scene's release rule waits that
// long, then until the buttons and Enter have been up for its usual time.
void takeInputLockFor(int32_t ms);
// Sets the latch and keeps InputLockTime.
void holdInputLock();
// Clears the latch and keeps InputLockTime.
void releaseInputLock();
// Moves the tick the release rule measures from, the latch as it is.
void setInputLockTime(int32_t ms);
// Ends the wait of takeInputLockFor (InputLockKept cleared), the latch as it is.
void endInputLockKeep();

// The key states of the frame (256 entries, 1 = down), filled by readFrameKeys or fillFrameKeys.
const uint8_t* frameKeys();
// frameKeys as they were before the last readFrameKeys (key edges).
const uint8_t* prevFrameKeys();
// The frame's keys read: the ones before kept in prevFrameKeys, then every key sampled.
void readFrameKeys();
// Every key sampled into frameKeys; prevFrameKeys stays (the modal screens' frames).
void fillFrameKeys();

// The latch and the keys back to their start values.
void inputLatchReset();
