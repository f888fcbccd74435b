// The interpreter core: splits one line into the field buffers and runs its command through the
// command table.
#include "script/interpreter.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "app/game_state.h"
#include "platform/platform.h"
#include "script/commands.h"
#include "script/script_internal.h"
#include "text/sjis.h"

int scriptSplit(const char* text, char sep, char (*buffers)[kScriptFieldBytes], int maxCount) {
  int count = 0;
  const char* p = text;
  while (*p != '\0' && count < maxCount) {
    while (*p == sep) ++p;  // a run of separators, or leading ones, counts as one
    if (*p == '\0') break;  // trailing separators end the text
    const char* start = p;
    while (*p != '\0' && *p != sep) ++p;
    size_t len = static_cast<size_t>(p - start);
    size_t keep = sjisBoundedLength(start, len, kScriptFieldBytes - 1);
    std::memcpy(buffers[count], start, keep);
    buffers[count][keep] = '\0';
    ++count;
  }
  for (int i = count; i < maxCount; ++i) buffers[i][0] = '\0';
  return count;
}

int scriptSplitParts(const char* text) {
  return scriptSplit(text, '$', game().script.Parts, kScriptPartMax);
}

int scriptSplitSecondParts(const char* text, int maxCount) {
  if (maxCount > kScriptFieldMax) maxCount = kScriptFieldMax;
  return scriptSplit(text, '$', game().script.SecondParts, maxCount);
}

const char* scriptField(int i) {
  GameState& g = game();
  if (i < 0 || i >= kScriptFieldMax) return "";
  return g.script.ScriptFields[i];
}

int scriptFieldCount() { return game().script.ScriptFieldUsed; }

int scriptFieldInt(int i) {
  long v = std::strtol(scriptField(i), nullptr, 10);
  if (v > 2147483647L) v = 2147483647L;
  if (v < -2147483647L - 1) v = -2147483647L - 1;
  return static_cast<int>(v);
}

int scriptErrorLine(ScriptCursor& cursor) {
  debugPrint("スクリプトエラー(%d行目)\n", cursor.lineIndex);
  return -1;
}

// A label line as jumps find it: "@@label" and its name separated by spaces (one comma field).
static bool isLabelLine(const char* field) {
  while (*field == ' ') ++field;
  static const char kLabel[] = "@@label";
  return std::strncmp(field, kLabel, sizeof kLabel - 1) == 0 &&
         (field[sizeof kLabel - 1] == ' ' || field[sizeof kLabel - 1] == '\0');
}

namespace {

// While a line runs, every warning names its script file and line ("./script/usa.rvk5:17"), also
// when the line ends by an exception.
class LineContext {
 public:
  explicit LineContext(const ScriptCursor& cursor) {
    warnSetContext(scriptLineName(cursor, cursor.lineIndex).c_str());
  }
  ~LineContext() { warnSetContext(nullptr); }
  LineContext(const LineContext&) = delete;
  LineContext& operator=(const LineContext&) = delete;
};

}  // namespace

int executeLine(const char* lineText, ScriptCursor& cursor) {
  GameState& g = game();
  if (lineText == nullptr) lineText = "";
  g.script.ScriptFieldUsed = scriptSplit(lineText, ',', g.script.ScriptFields, kScriptFieldMax);
  if (g.script.ScriptFields[0][0] == '\0') return 0;  // empty line or commas only
  const LineContext context(cursor);
  const CommandRow* row = findCommand(g.script.ScriptFields[0]);
  // The label line a jump lands on, or the script reaches, runs as the label command: nothing.
  if (row == nullptr && isLabelLine(g.script.ScriptFields[0])) row = findCommand("@@label");
  if (row == nullptr) {
    warnPrint("unknown command %s", sjisToUtf8(g.script.ScriptFields[0]).c_str());
    return scriptErrorLine(cursor);
  }
  if (row->handler == nullptr) return scriptErrorLine(cursor);
  return row->handler(cursor);
}

std::string scriptLineName(const ScriptCursor& cursor, int index) {
  const int fileLine = scriptFileLine(index);
  if (cursor.path[0] == '\0' || fileLine < 1) return "";
  // The source file the writer edits, where the sources map names it; the line is the same.
  const std::string& source = game().script.SourceName;
  return (source.empty() ? std::string(cursor.path) : source) + ":" + std::to_string(fileLine);
}

int scriptFileLine(int index) {
  const ScriptLines& lines = game().script.ScriptBuffer;
  if (index < 0 || static_cast<size_t>(index) >= lines.fileLines.size()) return 0;
  return lines.fileLines[static_cast<size_t>(index)];
}

void goToLine(ScriptCursor& cursor, int line) { cursor.lineIndex = line; }

void nextLine(ScriptCursor& cursor) { cursor.lineIndex += 1; }

const char* scriptLineText(int index) {
  const ScriptLines& lines = game().script.ScriptBuffer;
  if (index < 0 || index >= kScriptMaxLines || static_cast<size_t>(index) >= lines.starts.size())
    return "";
  return lines.text.data() + lines.starts[static_cast<size_t>(index)];
}

int scriptLinesToRun(const ScriptCursor& cursor) {
  int count = cursor.lineCount;
  if (count < 0) count = 0;
  if (count >= kScriptMaxLines) return kScriptMaxLines;
  // An unterminated last line is kept behind the counted ones and runs like them.
  return scriptLineText(count)[0] != '\0' ? count + 1 : count;
}
