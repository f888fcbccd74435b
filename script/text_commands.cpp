// Placeholder
#include "script/text_commands.h"
#include "script/commands.h"
int cmdMessage(ScriptCursor& c) { return scriptErrorLine(c); }
int cmdName(ScriptCursor& c) { return scriptErrorLine(c); }
int cmdRuby(ScriptCursor& c) { return scriptErrorLine(c); }
int cmdMescat(ScriptCursor& c) { return scriptErrorLine(c); }
