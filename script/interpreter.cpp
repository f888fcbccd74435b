// Placeholder bodies until the interpreter lands.
#include "script/interpreter.h"

#include "app/game_state.h"

int executeLine(const char*, ScriptCursor&) { return 0; }

const char* scriptLineText(int index) {
  GameState& g = game();
  if (index < 0 || index >= kScriptMaxLines) return "";
  return g.script.ScriptBuffer[index];
}
