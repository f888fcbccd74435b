// Handlers of the text commands: @@message, @@name, @@ruby, @@mescat.
// Rows for them live in the interpreter's command table.
#pragma once

// The speaker of the next message (@@name; the backlog's way back restores the newest one's).
void setCurrentName(const char* name);

struct ScriptCursor;

int cmdMessage(ScriptCursor& c);
int cmdName(ScriptCursor& c);
int cmdRuby(ScriptCursor& c);
int cmdMescat(ScriptCursor& c);
