// loadScript on arbitrary bytes: the file as stored is the input (the game's own key pair
// unscrambles it), then every stored line is read back through the accessor the frame loop uses.
#include <cstring>

#include "app/lifecycle.h"
#include "fuzz/fuzz_game.h"
#include "script/interpreter.h"
#include "script/loader.h"
#include "script/script_state.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzEnterGameCopy();
  gameReset();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!fuzzWrite("script/fuzz.rvk5", data, size)) return 0;
  const ScriptCursor& cursor = scriptView().cursor;
  if (loadScript("./script/fuzz.rvk5") != 0) __builtin_trap();  // a regular file loads
  const int lines = scriptLinesToRun(cursor);
  if (lines < 0 || lines > cursor.lineCount + 1) __builtin_trap();
  size_t total = 0;
  for (int i = 0; i <= lines; ++i) {
    const size_t n = std::strlen(scriptLineText(i));
    if (n >= 2000) __builtin_trap();  // a line holds at most 1999 bytes
    total += n;
  }
  return total == static_cast<size_t>(-1);
}
