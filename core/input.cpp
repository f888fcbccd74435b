// The input latch and the frame's keys, file-private, and the functions that set them.
#include "core/input.h"

#include <cstring>

#include "platform/platform.h"

namespace {

struct FrameKeys {
  uint8_t Keys[256] = {};      // key states of the frame, filled by inAllKeys
  uint8_t PrevKeys[256] = {};  // Keys as they were before the last fill (key edges)
};

InputLatch gLatch;
FrameKeys gKeys;

}  // namespace

const InputLatch& latchState() { return gLatch; }

void takeInputLock() { takeInputLock(sysNowMs()); }

void takeInputLock(int32_t since) {
  gLatch.InputLock = true;
  gLatch.InputLockTime = since;
}

void takeInputLockFor(int32_t ms) {
  takeInputLock();
  gLatch.InputLockKept = true;
  gLatch.InputLockKeptUntil = gLatch.InputLockTime + ms;
}

void holdInputLock() { gLatch.InputLock = true; }

void releaseInputLock() {
  gLatch.InputLock = false;
  gLatch.InputLockKept = false;
}

void setInputLockTime(int32_t ms) { gLatch.InputLockTime = ms; }

void endInputLockKeep() { gLatch.InputLockKept = false; }

const uint8_t* frameKeys() { return gKeys.Keys; }

const uint8_t* prevFrameKeys() { return gKeys.PrevKeys; }

void readFrameKeys() {
  std::memcpy(gKeys.PrevKeys, gKeys.Keys, sizeof gKeys.PrevKeys);
  inAllKeys(gKeys.Keys);
}

void fillFrameKeys() { inAllKeys(gKeys.Keys); }

void inputLatchReset() {
  gLatch = InputLatch{};
  gKeys = FrameKeys{};
}
