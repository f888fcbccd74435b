// The interpreter's one command table: each row names a command, its handler, and which of its
// fields are asset paths or labels (for the scenario writer's lint).
#pragma once

#include <cstdint>

struct ScriptCursor;

// A handler runs one command whose fields are in the interpreter's field buffers
// (scriptField(i), field 0 is the command). Returns 0, 1 or -1 (not used by the caller).
using CommandHandler = int (*)(ScriptCursor& cursor);

struct CommandRow {
  const char* name;  // "@@message", ... (Shift-JIS, exact, case-sensitive)
  CommandHandler handler;
  // How lint checks fields: for field i (1..15) an asset pattern such as "./bgm/%s.mp3" or
  // "%s" for a path used as given, nullptr for none.
  // In a pattern, "%s" stands for the field's own text and "{n}" for the text of field n read as
  // a decimal integer (@@cg builds "./08/%s{2}.png").
  const char* assetPattern[16];
  uint16_t labelFields;   // bit i: field i names a label
  uint16_t choiceFields;  // bit i: field i is a choice written text@@label (split at "@")
  // Words an asset field of this row may hold instead of a path ("null", "bstop", ...),
  // nullptr-terminated; nullptr for none. Empty fields and fields that read as a decimal number
  // (the x of @@zoomWin's rectangle form) are not paths either.
  const char* const* keywords;
};

// The table and its length.
const CommandRow* commandTable();
int commandCount();
// The row of a command name, nullptr when unknown.
const CommandRow* findCommand(const char* name);

// Field i of the line being executed ("" beyond the given fields; i in 0..99).
const char* scriptField(int i);
// Number of non-empty fields of the line being executed.
int scriptFieldCount();
// Prints the unknown-command line "スクリプトエラー(%d行目)\n" with the current line index.
int scriptErrorLine(ScriptCursor& cursor);
