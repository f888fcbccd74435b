// Flow command handlers. @@label marks a jump target and does nothing when run; the other flow
// commands print the script-error line until their behaviour is built.
#include "script/flow_commands.h"

#include "script/commands.h"

int cmdLabel(ScriptCursor&) { return 0; }
int cmdGoto(ScriptCursor& c) { return scriptErrorLine(c); }
int cmdSelect(ScriptCursor& c) { return scriptErrorLine(c); }
int cmdNescript(ScriptCursor& c) { return scriptErrorLine(c); }
int cmdChaim(ScriptCursor& c) { return scriptErrorLine(c); }
int cmdOp(ScriptCursor& c) { return scriptErrorLine(c); }
int cmdEnding(ScriptCursor& c) { return scriptErrorLine(c); }
int cmdEnd(ScriptCursor& c) { return scriptErrorLine(c); }
int cmdCg(ScriptCursor& c) { return scriptErrorLine(c); }
