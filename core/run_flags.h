// The run flags: what stops the interpreter between lines and the frame's pace. Several
// subsystems set them by design (the script's commands, the message window, the effects, the
// overlay, the input gate, the menus); each is set only through its function below and read
// through runFlags(). Reset: a new game (runFlagsReset).
#pragma once

#include <cstdint>

struct RunFlags {
  // Waiting
  int32_t AwaitClick = 0;      // 1 while the script waits for the player
  bool StageHold = false;      // an effect holds the script until its animation ends
  bool ChoicePending = false;  // a choice is shown and not chosen yet
  bool SkipMode = false;       // skipping: text shown whole, lines run without waiting
  bool AutoMode = false;       // auto-advance 2000 ms after the text is complete
  bool ScriptStopped = false;  // the interpreter runs no line
  // Timing
  int32_t FrameDelayMs = 30;  // sleep before each present, ms
};

// The flags as they stand.
const RunFlags& runFlags();

void setAwaitClick(int32_t await);
void setStageHold(bool hold);
void setChoicePending(bool pending);
void setSkipMode(bool skip);
void setAutoMode(bool autoAdvance);
void setScriptStopped(bool stopped);
void setFrameDelayMs(int32_t ms);

// Every flag back to its start value.
void runFlagsReset();

// The developer build's run-until (--frames N): the program ends itself with its normal exit, as
// when its window is closed, once N frames have run. Not a run flag: a new game keeps it.
// frames < 1: no limit (the start value).
void setFrameLimit(int64_t frames);
bool frameLimitSet();
// Called at the head of every frame (the frame loop's and every screen's own): counts it, and
// true once the frames before it reached the limit (and for every frame after).
bool frameLimitReached();
