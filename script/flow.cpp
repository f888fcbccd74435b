// Flow of a script: the label search, the choice table with its panel and resolution, and the
// chime hold that the next advance ends.
#include "script/flow.h"

#include <cstring>
#include <string>

#include "core/run_flags.h"
#include "platform/platform.h"
#include "script/interpreter.h"
#include "script/script_internal.h"
#include "stage/choice.h"
#include "stage/choice_state.h"
#include "stage/message_state.h"
#include "text/sjis.h"

namespace {

// The flow's work buffers, each 2000 bytes.
struct FlowBuffers {
  char ChoiceParts[kScriptFieldMax][kScriptFieldBytes] = {};  // "@" parts of a choice
  char LabelFields[kScriptFieldMax][kScriptFieldBytes] = {};  // space fields during the label
                                                              // search
};

FlowBuffers gFlow;

}  // namespace

void flowBuffersReset() { gFlow = FlowBuffers{}; }

const char* choicePart(int i) { return i >= 0 && i < kScriptFieldMax ? gFlow.ChoiceParts[i] : ""; }

int findLabel(const char* name, const ScriptCursor& cursor) {
  FlowBuffers& s = gFlow;
  if (name == nullptr) name = "";
  int count = cursor.lineCount;
  if (count > kScriptMaxLines) count = kScriptMaxLines;
  for (int i = 0; i < count; ++i) {
    scriptSplit(scriptLineText(i), ' ', s.LabelFields, kScriptFieldMax);
    // The search stops at a line of spaces: a label behind it is never reached, and a jump that
    // went on at the top of the script would restart the story without a word.
    if (s.LabelFields[0][0] == '\0') return -1;
    if (std::strcmp(s.LabelFields[0], "@@label") == 0 && std::strcmp(s.LabelFields[1], name) == 0) {
      return i;
    }
  }
  return -1;
}

// Calls part(start, length) for each "@"-separated part of field (at most maxCount), as the
// game splits a choice. Returns the number of parts.
template <typename Part>
static int forEachChoicePart(const char* field, int maxCount, Part part) {
  if (field == nullptr) field = "";
  int count = 0;
  const char* p = field;
  while (*p != '\0' && count < maxCount) {
    while (*p == '@') ++p;  // a run of separators, or leading ones, counts as one
    if (*p == '\0') break;
    const char* start = p;
    while (*p != '\0' && *p != '@') {
      // A lead byte takes its trail byte along, whatever the trail byte is ("@" included).
      p += (sjisIsLead(static_cast<unsigned char>(*p)) && p[1] != '\0') ? 2 : 1;
    }
    const size_t len = static_cast<size_t>(p - start);
    part(count, start, sjisBoundedLength(start, len, kScriptFieldBytes - 1));
    ++count;
  }
  return count;
}

int splitChoice(const char* field) {
  const int count =
      forEachChoicePart(field, kScriptFieldMax, [](int i, const char* start, size_t keep) {
        std::memcpy(gFlow.ChoiceParts[i], start, keep);
        gFlow.ChoiceParts[i][keep] = '\0';
      });
  for (int i = count; i < kScriptFieldMax; ++i) gFlow.ChoiceParts[i][0] = '\0';
  return count;
}

int choiceTextAndLabel(const char* field, std::string& text, std::string& label) {
  text.clear();
  label.clear();
  return forEachChoicePart(field, kScriptFieldMax, [&](int i, const char* start, size_t keep) {
    if (i == 0) text.assign(start, keep);
    if (i == 1) label.assign(start, keep);
  });
}

void showChoicePanel() {
  ScriptState& s = scriptState();
  const char* texts[kChoiceRows] = {nullptr, nullptr, nullptr};
  int count = s.ChoiceCount < kChoiceRows ? s.ChoiceCount : kChoiceRows;
  if (count < 0) count = 0;
  for (int r = 0; r < count; ++r) texts[r] = s.ChoiceTable[r].text;
  choiceShowPanel(texts, count, messageView().ViewIndex);
}

void resolveChoice() {
  ScriptState& s = scriptState();
  const int row = choiceHandleClick();
  if (row < 1 || row > s.ChoiceCount || row > kChoiceEntryMax) return;
  const char* label = s.ChoiceTable[row - 1].label;
  const int line = findLabel(label, s.cursor);
  if (line == -1) {
    // Named at the line of the choice (the one before the cursor while it waits).
    warnSetContext(scriptLineName(s.cursor, s.cursor.lineIndex - 1).c_str());
    warnPrint("the choice \"%s\" jumps to the label %s, which the script does not have",
              sjisToUtf8(s.ChoiceTable[row - 1].text).c_str(), sjisToUtf8(label).c_str());
    warnSetContext(nullptr);
    debugPrint("スクリプトエラー；条件分岐のラベルが間違っているよ(%d 行目 %s )\n", -1, label);
    clearPendingChoice();  // the script goes on with the line after the choice
    return;
  }
  s.cursor.lineIndex = line;
  setChoicePending(false);
}

void clearPendingChoice() {
  setChoicePending(false);
  scriptState().ChoiceCount = 0;
  for (ChoiceEntry& e : scriptState().ChoiceTable) e = ChoiceEntry{};
  choiceShowPanel(nullptr, 0, 0);  // no rows: the panel is lowered and its texts emptied
}

void movieRelease() {
  ScriptState& s = scriptState();
  if (s.CurrentMovie > 0) gfxDeleteImage(s.CurrentMovie);
  s.CurrentMovie = -1;
}

void chimeHoldFrame() {
  ScriptState& s = scriptState();
  if (!s.ChimeHold) return;
  if (!runFlags().StageHold) {  // released by something else (an effect, the way to the title)
    s.ChimeHold = false;
    return;
  }
  const bool complete = messageView().TextComplete;
  // An advance clears TextComplete of the shown message; skipping passes the chime as it passes
  // every click wait.
  if ((s.ChimeTextComplete && !complete) || runFlags().SkipMode) {
    setStageHold(false);
    setAwaitClick(0);
    s.ChimeHold = false;
    s.ChimeTextComplete = false;
    return;
  }
  if (complete) s.ChimeTextComplete = true;
}
