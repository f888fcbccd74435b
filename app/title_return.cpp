// The one way back to the title: each subsystem of the running game back to its start, through
// that subsystem's own reset, in the order the title relies on.
#include "app/title_return.h"

#include "core/input.h"
#include "core/run_flags.h"
#include "core/scene.h"
#include "platform/platform.h"
#include "script/flow.h"
#include "script/loader.h"
#include "stage/backlog.h"
#include "stage/effects.h"
#include "stage/graph.h"
#include "stage/message_window.h"
#include "stage/sound.h"
#include "usa/usa.h"

void returnToTitle(TitleSounds sounds) {
  storeReadProgress();  // what was read counts also when the game is left without a save
  if (latchState().InputLock) {
    releaseInputLock();
  } else {
    holdInputLock();
  }
  openScene(Scene::Title);
  effectsReset();
  stageReset();
  setSkipMode(false);
  setAutoMode(false);
  setStageHold(false);
  messageWindowReset();
  if (!backlogEmpty()) backlogClear();
  bgmStop();
  if (mouseOutsideTopLeftZone()) setAwaitClick(0);
  usaReset();
  clearPendingChoice();  // a choice left on the way to the title waits no more
  messageSetView(0);
  gfxSetBlend(kBlendNone, 0);
  gfxSetBrightness(255, 255, 255);
  if (sounds == TitleSounds::Released) seReleaseAll();
}
