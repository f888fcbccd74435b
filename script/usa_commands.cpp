// Placeholder handlers until the overlay commands land: each prints the script-error line.
#include "script/usa_commands.h"

#include "script/commands.h"

int cmdArmerOn(ScriptCursor& c) { return scriptErrorLine(c); }
int cmdArmerOff(ScriptCursor& c) { return scriptErrorLine(c); }
int cmdEcm(ScriptCursor& c) { return scriptErrorLine(c); }
int cmdUsaMode(ScriptCursor& c) { return scriptErrorLine(c); }
int cmdComWindow(ScriptCursor& c) { return scriptErrorLine(c); }
int cmdZoomWin(ScriptCursor& c) { return scriptErrorLine(c); }
int cmdUsaAlart(ScriptCursor& c) { return scriptErrorLine(c); }
