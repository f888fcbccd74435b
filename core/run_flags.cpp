// The run flags, file-private, and the one setter of each.
#include "core/run_flags.h"

// Holds the run flags and, apart from them, a counter that can end the run after a set number of
// frames; runFlagsReset replaces the flags alone, so the limit and its count outlast it.
static RunFlags gFlags;

const RunFlags& runFlags() { return gFlags; }

void setAwaitClick(int32_t await) { gFlags.AwaitClick = await; }
void setStageHold(bool hold) { gFlags.StageHold = hold; }
void setChoicePending(bool pending) { gFlags.ChoicePending = pending; }
void setSkipMode(bool skip) { gFlags.SkipMode = skip; }
void setAutoMode(bool autoAdvance) { gFlags.AutoMode = autoAdvance; }
void setScriptStopped(bool stopped) { gFlags.ScriptStopped = stopped; }
void setFrameDelayMs(int32_t ms) { gFlags.FrameDelayMs = ms; }

void runFlagsReset() { gFlags = RunFlags{}; }

static int64_t gFrameLimit = 0;  // 0: none
static int64_t gFramesBegun = 0;

void setFrameLimit(int64_t frames) {
  gFrameLimit = frames > 0 ? frames : 0;
  gFramesBegun = 0;
}

bool frameLimitSet() { return gFrameLimit > 0; }

bool frameLimitReached() {
  if (gFrameLimit == 0) return false;
  // Tested before counting: with a limit of 2, the first two calls return false and the third
  // returns true.
  if (gFramesBegun >= gFrameLimit) return true;
  ++gFramesBegun;
  return false;
}
