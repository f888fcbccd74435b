// executeLine on arbitrary lines against a running stage: after its first byte the input is up
// to eight script lines (split at line ends), run one after another on the booted game; the
// first byte's low two bits give how many frames of the real frame loop follow them (the stage's
// animations, the effects, the message window, the present).
#include <string>

#include "core/scene.h"
#include "fuzz/fuzz_game.h"
#include "script/interpreter.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzEnterGameCopy(true);
  fuzzBootGame();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 8 * 2000) return 0;
  fuzzResetStage();
  const int frames = data[0] & 3;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  size_t at = 0;
  for (int n = 0; n < 8 && at <= text.size(); ++n) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (line.size() > 1999) line.resize(1999);  // the loader's limit for one line
    goToLine(1);
    executeLine(line.c_str());
    at = end + 1;
    // A movie scene runs no lines until its movie ends, as the frame loop holds them.
    if (isMovieScene(currentScene())) break;
  }
  fuzzFrames(frames);
  return 0;
}
