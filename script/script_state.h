// State of the script engine: the loaded script, its cursor, the field buffers, choices.
// Reset: the cursor and buffer are cleared as a whole by every script load.
#pragma once

#include <cstdint>

constexpr int kScriptMaxLines = 30000;
constexpr int kScriptLineBytes = 2000;  // a line holds at most 1999 bytes and its NUL

struct ScriptCursor {
  int32_t lineCount = 0;            // lines stored by the last load
  int32_t lineIndex = 0;            // line to run next
  char path[kScriptLineBytes] = {}; // script path as passed to the loader, Shift-JIS
  char name[kScriptLineBytes] = {}; // path without its first 9 characters ("./script/")
};

struct ScriptState {
  ScriptCursor cursor;                                   // cursor of the loaded script
  char ScriptBuffer[kScriptMaxLines][kScriptLineBytes] = {};  // the lines, NUL-terminated
  int32_t ReadProgress = 0;                              // currentLine of t_scenario for this script
};
