// The interpreter's one command table: each row names a command, its handler, what it does, an
// example line and what each of its fields holds. The scenario writer's tool reads the same rows
// for its command reference and for lint, so both grow with the table.
#pragma once

#include <cstdint>
#include <initializer_list>

struct ScriptCursor;

// A handler runs one command whose fields are in the interpreter's field buffers
// (scriptField(i), field 0 is the command). Returns 0, 1 or -1 (not used by the caller).
using CommandHandler = int (*)(ScriptCursor& cursor);

// What a field holds.
enum class FieldKind : uint8_t {
  kText,     // free text of at most maxBytes bytes
  kLines,    // up to three lines separated by "$" ("emp" is an empty line), each of at most
             // maxBytes bytes
  kNumber,   // a decimal integer from min to max
  kNumbers,  // decimal integers separated by "$"
  kPath,     // a file of the game folder: the path the game opens is built by pattern
  kLabel,    // the name of a label (a line "@@label NAME")
  kChoice,   // a choice: its text, "@@" and the label it jumps to
  kWord,     // one of words
  kFlag,     // any text: only whether the field is given counts
};

// Whether a field must be given.
enum class FieldNeed : uint8_t {
  kRequired,      // the command needs it
  kOptional,      // it may be left out (with every field after it)
  kWithPrevious,  // needed when the field before it is given
};

struct FieldSpec {
  const char* name = nullptr;  // what the reference calls it ("x", "file")
  FieldKind kind = FieldKind::kText;
  FieldNeed need = FieldNeed::kRequired;
  const char* meaning = nullptr;  // what it is, in a few words
  // kWord: the words it takes; kPath, kLines: words that may stand instead of a path or lines
  // ("null", "black"); nullptr-terminated; nullptr for none.
  const char* const* words = nullptr;
  int min = 0;               // kNumber: the smallest value the game takes
  int max = 0;               // kNumber: the largest; kText, kLines: bytes a line keeps
  const char* pattern = "";  // kPath: "%s" for the field's text, "{n}" for field n as a number
                             // ("./08/%s{2}.png")
};

constexpr int kCommandFieldMax = 6;

// Fields from `from` on repeat in groups of `size` (the choices of @@select, the pairs of
// @@usaMode); size 0 for none.
struct FieldRepeat {
  int from = 0;
  int size = 0;
};

struct CommandRow {
  const char* name;  // "@@message", ... (Shift-JIS, exact, case-sensitive)
  CommandHandler handler;
  const char* summary;                      // what the command does, one sentence
  const char* example;                      // an example line
  FieldSpec fields[kCommandFieldMax] = {};  // fields 1, 2, ...
  int fieldCount = 0;
  FieldRepeat repeat;

  // A row names its command, handler, summary, example and fields: none can be left out.
  constexpr CommandRow(const char* name_, CommandHandler handler_, const char* summary_,
                       const char* example_, std::initializer_list<FieldSpec> fields_,
                       FieldRepeat repeat_ = {})
      : name(name_), handler(handler_), summary(summary_), example(example_), repeat(repeat_) {
    for (const FieldSpec& f : fields_) {
      if (fieldCount < kCommandFieldMax) fields[fieldCount++] = f;
    }
  }

  // What field i (1-based) holds, following the repeat; nullptr past the last field.
  constexpr const FieldSpec* field(int i) const {
    if (i < 1) return nullptr;
    if (repeat.size > 0 && i >= repeat.from + repeat.size) {
      i = repeat.from + (i - repeat.from) % repeat.size;
    }
    return i <= fieldCount ? &fields[i - 1] : nullptr;
  }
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
// Field i read as a C decimal number: leading blanks, an optional sign, digits up to the first
// other character; 0 when there are none. Values beyond int are pinned to its range.
int scriptFieldInt(int i);
// Prints the unknown-command line "スクリプトエラー(%d行目)\n" with the current line index.
int scriptErrorLine(ScriptCursor& cursor);
