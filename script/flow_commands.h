// Handlers of the flow commands (labels, jumps, choices, continuation, movies, route end) and of
// @@cg. Rows for them live in the interpreter's command table.
#pragma once

struct ScriptCursor;

int cmdLabel(ScriptCursor& c);
int cmdGoto(ScriptCursor& c);
int cmdSelect(ScriptCursor& c);
int cmdNescript(ScriptCursor& c);
int cmdChaim(ScriptCursor& c);
int cmdOp(ScriptCursor& c);
int cmdEnding(ScriptCursor& c);
int cmdEnd(ScriptCursor& c);
int cmdCg(ScriptCursor& c);
