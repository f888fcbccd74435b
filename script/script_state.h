// State of the script engine: the loaded script, its cursor, the text commands' pending state,
// the choice table, the movie and the chime. The interpreter's work buffers are its own
// (script/interpreter.cpp, script/flow.cpp). Reset: the cursor and buffer are cleared as a whole
// by every script load; the rest at new game.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

constexpr int kScriptMaxLines = 30000;
constexpr int kScriptLineBytes = 2000;  // a line holds at most 1999 bytes and its NUL
// The most of a script file the loader reads: 30000 lines of 1999 bytes with CR LF ends. A
// longer file (or one that never ends) is read up to here.
constexpr uint64_t kScriptFileMaxBytes = static_cast<uint64_t>(kScriptMaxLines) * (1999 + 2);
constexpr int kScriptFieldMax = 100;     // comma-separated fields taken from one line
constexpr int kScriptPartMax = 10;       // "$"-separated parts taken from one field
constexpr int kScriptFieldBytes = 2000;  // each work buffer
constexpr int kNameBytes = 21;           // CurrentName: at most 20 bytes and its NUL
constexpr int kChoiceTextBytes = 53;     // choice text or label name: at most 52 bytes and its NUL
constexpr int kChoiceEntryMax = 100;

struct ScriptCursor {
  int32_t lineCount = 0;             // lines stored by the last load
  int32_t lineIndex = 0;             // line to run next
  char path[kScriptLineBytes] = {};  // script path as passed to the loader, Shift-JIS
  char name[kScriptLineBytes] = {};  // path without its first 9 characters ("./script/")
};

using ScriptFieldBuffers = char[kScriptFieldMax][kScriptFieldBytes];

// The lines of a loaded script at their real length, each NUL-terminated, one after another:
// at most kScriptMaxLines lines of at most kScriptLineBytes - 1 bytes. Line i begins at
// text[starts[i]]; an unterminated last line of the file follows the counted ones.
struct ScriptLines {
  std::vector<char> text;          // every stored line's bytes and its NUL
  std::vector<uint32_t> starts;    // where each stored line begins in text
  std::vector<int32_t> fileLines;  // each line's line of the file (1-based, blank lines counted)
};

// One row of the choice table: the text shown and the label jumped to.
struct ChoiceEntry {
  char text[kChoiceTextBytes] = {};   // choice text, Shift-JIS
  char label[kChoiceTextBytes] = {};  // label name
};

struct ScriptState {
  // The loaded script (the cursor and the lines, cleared by every load)
  ScriptCursor cursor;             // cursor of the loaded script
  ScriptLines ScriptBuffer;        // the lines (read through scriptLineText)
  int32_t ReadProgress = 0;        // currentLine of t_scenario, 0 none
  std::vector<uint8_t> ReadMarks;  // bit per line (byte i / 8, bit i % 8): the line has been shown
  bool LineWasRead = false;        // the line run last had been shown before it ran
  uint8_t ScriptKeyElem = 0;       // unscrambling value added at odd positions
  uint8_t ScriptKeyKey = 0;        // unscrambling value subtracted at even positions
  std::string SourceName;          // the loaded script's source file from the sources map
                                   // (Shift-JIS, "demo/scripts/usa.txt"); "" when the map has none
  std::string SourceFile;          // that source's full path (native), "" when not known

  // Text commands
  char CurrentName[kNameBytes] = "mess";        // speaker for the next @@message; "mess" = none
  char SavedBackground[kScriptLineBytes] = {};  // background path kept while centred text shows

  // Choices (flow commands)
  ChoiceEntry ChoiceTable[kChoiceEntryMax] = {};  // entry k: text and label of choice k + 1
  int32_t ChoiceCount = 0;                        // entries filled by the last @@select
  bool ChimeHold = false;                         // "@@chaim,wait" holds until the next advance
  bool ChimeTextComplete = false;                 // the shown message was complete during the hold
  // Movies (flow commands): the movie the movie scenes draw and wait for
  MovieHandle CurrentMovie = -1;  // opened by @@op, @@ending, @@end; -1 none (movieRelease)
  // The chime (@@chaim) is requested when the record is made, before the platform starts, so it
  // holds -1 for the whole run; the frame loop's hold check relies on that.
  SoundHandle ChimeSe = sndLoad("./se/Rabit.mp3", 3, -1);
};

// The script engine's record (script/interpreter.cpp), read-only, and its reset (a new game: the
// record and the interpreter's work buffers back to their start).
const ScriptState& scriptView();
void scriptStateReset();
