// Placeholder handlers until the staging commands land: each prints the script-error line.
#include "stage/stage_commands.h"

#include "script/commands.h"

// Answers a set of script commands for characters, the background, screen effects, sound effects
// and music. Each handler hands the cursor it was given straight to scriptErrorLine and returns
// that call's int unchanged, so the caller gets the same result whichever command ran. The
// handlers read no arguments of their own and keep no state between calls. None of them touches
// the stage or sound records itself, so their order in a script makes no difference here.
int cmdChara(ScriptCursor& c) { return scriptErrorLine(c); }
int cmdCharaload(ScriptCursor& c) { return scriptErrorLine(c); }
int cmdChangeface(ScriptCursor& c) { return scriptErrorLine(c); }
int cmdHide(ScriptCursor& c) { return scriptErrorLine(c); }
int cmdDelchara(ScriptCursor& c) { return scriptErrorLine(c); }
int cmdAlldel(ScriptCursor& c) { return scriptErrorLine(c); }
int cmdMove(ScriptCursor& c) { return scriptErrorLine(c); }
int cmdFall(ScriptCursor& c) { return scriptErrorLine(c); }
int cmdBack(ScriptCursor& c) { return scriptErrorLine(c); }
int cmdQuake(ScriptCursor& c) { return scriptErrorLine(c); }
int cmdPintout(ScriptCursor& c) { return scriptErrorLine(c); }
int cmdZoom(ScriptCursor& c) { return scriptErrorLine(c); }
int cmdBlink(ScriptCursor& c) { return scriptErrorLine(c); }
int cmdFilter(ScriptCursor& c) { return scriptErrorLine(c); }
int cmdAttack(ScriptCursor& c) { return scriptErrorLine(c); }
int cmdBlood(ScriptCursor& c) { return scriptErrorLine(c); }
int cmdShoot(ScriptCursor& c) { return scriptErrorLine(c); }
int cmdTimePassed(ScriptCursor& c) { return scriptErrorLine(c); }
int cmdRun(ScriptCursor& c) { return scriptErrorLine(c); }
int cmdSeload(ScriptCursor& c) { return scriptErrorLine(c); }
int cmdSeplay(ScriptCursor& c) { return scriptErrorLine(c); }
int cmdSestop(ScriptCursor& c) { return scriptErrorLine(c); }
int cmdBgm(ScriptCursor& c) { return scriptErrorLine(c); }
int cmdChView(ScriptCursor& c) { return scriptErrorLine(c); }
