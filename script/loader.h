// Loading a scenario script: read byte by byte, unscrambled, split into lines, read progress.
#pragma once

// The read progress the message colours and the skip follow (ReadProgress, the last line read).
void setReadProgress(int line);

struct ScriptCursor;

// Loads the script at path (Shift-JIS, relative to the working directory) into the script buffer.
// 0 on success (lineIndex 0), -1 when the file cannot be opened (the title scene then follows).
int loadScript(const char* path, ScriptCursor& cursor);
