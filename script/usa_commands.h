// Handlers of the armoured-suit overlay commands. Rows for them live in the interpreter's table.
#pragma once

struct ScriptCursor;

int cmdArmerOn(ScriptCursor& c);
int cmdArmerOff(ScriptCursor& c);
int cmdEcm(ScriptCursor& c);
int cmdUsaMode(ScriptCursor& c);
int cmdComWindow(ScriptCursor& c);
int cmdZoomWin(ScriptCursor& c);
int cmdUsaAlart(ScriptCursor& c);
