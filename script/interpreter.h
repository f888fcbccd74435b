// The interpreter: splits one script line into fields and dispatches it through the command table.
#pragma once

struct ScriptCursor;

// Runs one script line with the loaded script's cursor (scriptView().cursor). Returns 0, 1 or -1
// (not used by the caller).
int executeLine(const char* lineText);
// The cursor stands on line (the restore of a save resumes there).
void goToLine(int line);
// The cursor goes on to the line after the one that ran (a jump left it on its label's line, a
// new script at -1, so the next line runs there).
void nextLine();
// The text of line index of the loaded script ("" outside the buffer).
const char* scriptLineText(int index);
// The line of the script file that stored line index comes from (1-based, blank lines counted,
// as an editor numbers it); 0 outside the script.
int scriptFileLine(int index);
// How many lines the loaded script runs: its counted lines and an unterminated last line kept
// behind them. The frame loop stops the script at this index.
int scriptLinesToRun(const ScriptCursor& cursor);
