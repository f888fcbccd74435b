// What the script engine's files share: write access to the record, and splitting text into the
// interpreter's work buffers. Only script/ and its tests include it.
#pragma once

#include <string>

#include "script/script_state.h"

// Splits text at sep into buffers (maxCount buffers of kScriptFieldBytes): runs of separators
// count as one, separators at the start or end are ignored, at most maxCount pieces are taken and
// the buffers after the last piece are emptied. A piece is cut on a Shift-JIS character boundary
// when it does not fit its buffer. Returns the number of pieces written.
int scriptSplit(const char* text, char sep, char (*buffers)[kScriptFieldBytes], int maxCount);

// Write access to the script engine's record (script/interpreter.cpp; its type, read-only view
// and reset are in script/script_state.h).
ScriptState& scriptState();

// Splits field text at "$" into the parts buffers (at most 10). Returns the number of parts.
int scriptSplitParts(const char* text);
// Splits field text at "$" into the second parts buffers (at most maxCount <= 100).
int scriptSplitSecondParts(const char* text, int maxCount);
// Part i of the last scriptSplitParts (0..9) and of the last scriptSplitSecondParts (0..99); ""
// beyond the parts written.
const char* scriptPart(int i);
const char* scriptSecondPart(int i);
// Part i (0..99) of the last splitChoice: 0 the text, 1 the label; "" beyond the parts.
const char* choicePart(int i);
// The flow's work buffers (the choice parts, the label search's fields) emptied (a new game).
void flowBuffersReset();

// "FILE:LINE" of stored line index of the cursor's script, as warnings name it
// ("./script/usa.rvk5:17"); "" when the cursor has no script or the line is outside it.
std::string scriptLineName(const ScriptCursor& cursor, int index);

// A number field pinned to lo..hi: a value outside prints the out-of-range line (standard output
// and the warning channel) with the value used instead.
int pinnedField(ScriptCursor& c, int i, int lo, int hi);
// A stage position or size in layout pixels, pinned to a few screen widths around the stage
// (kStagePositionLimit), so that sums and scalings of two of them cannot overflow.
int positionField(ScriptCursor& c, int i);
