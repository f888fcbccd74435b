// Handlers of the staging commands (characters, backgrounds, effects, sound, window variant).
// Rows for them live in the interpreter's command table.
#pragma once

struct ScriptCursor;

int cmdChara(ScriptCursor& c);
int cmdCharaload(ScriptCursor& c);
int cmdChangeface(ScriptCursor& c);
int cmdHide(ScriptCursor& c);
int cmdDelchara(ScriptCursor& c);
int cmdAlldel(ScriptCursor& c);
int cmdMove(ScriptCursor& c);
int cmdFall(ScriptCursor& c);
int cmdBack(ScriptCursor& c);
int cmdQuake(ScriptCursor& c);
int cmdPintout(ScriptCursor& c);
int cmdZoom(ScriptCursor& c);
int cmdBlink(ScriptCursor& c);
int cmdFilter(ScriptCursor& c);
int cmdAttack(ScriptCursor& c);
int cmdBlood(ScriptCursor& c);
int cmdShoot(ScriptCursor& c);
int cmdTimePassed(ScriptCursor& c);
int cmdRun(ScriptCursor& c);
int cmdSeload(ScriptCursor& c);
int cmdSeplay(ScriptCursor& c);
int cmdSestop(ScriptCursor& c);
int cmdBgm(ScriptCursor& c);
int cmdChView(ScriptCursor& c);
