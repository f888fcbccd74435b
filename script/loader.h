// Loading a scenario script: read byte by byte, unscrambled, split into lines, read progress.
#pragma once

// The read progress the message colours and the skip follow (ReadProgress, the last line read).
void setReadProgress(int line);

struct ScriptCursor;

// Loads the script at path (Shift-JIS, relative to the working directory) into the script buffer.
// 0 on success (lineIndex 0), -1 when the file cannot be opened (the title scene then follows).
int loadScript(const char* path, ScriptCursor& cursor);
// Stores how far the running script was read (the line reached, at most its line count) as its
// t_scenario row's currentLine, never lowering it; a script without a row stores nothing. Called
// whenever the script is left without a save: for the next script (@@nescript), the title, the
// game's end.
void storeReadProgress();

// Reads the running script again from disk and goes on at the line on screen: the line that ran
// last runs again with its new text (a script that ran past its last line goes on with the lines
// added after it). The stage, the music and the message window stay; a choice shown is raised
// again by its line. 0 on success; -1 when the file cannot be read (the script runs on as it was).
int reloadScript(ScriptCursor& cursor);
