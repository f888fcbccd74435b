// The program's entry point: an installed game first moves into the player's own game folder
// (app/installed_game.cpp), then lanternfallMain (app/lifecycle.cpp) owns the program's life.
#include "app/installed_game.h"
#include "app/lifecycle.h"

#ifdef LANTERNFALL_SANITIZE
#include "platform/leak_suppressions.h"

// Read by LeakSanitizer at start-up in a sanitizer build.
extern "C" const char* __lsan_default_suppressions() { return leakSuppressionsOfSystemLibraries(); }
// Read by AddressSanitizer at start-up.
extern "C" const char* __asan_default_options() { return sanitizerRuntimeOptions(); }
#endif

// An installed game first moves into the player's own game folder; LANTERNFALL_GAME_NAME and the
// install folders come from the build (cmake/ship.cmake).
static int enterGameFolder() {
  return enterInstalledGame(
      {LANTERNFALL_GAME_NAME, LANTERNFALL_INSTALL_BINDIR, LANTERNFALL_INSTALL_DATADIR});
}

#ifdef LANTERNFALL_DEV_BUILD
// The developer build reads its command line (--warp FILE:LINE, --frames N); the shipped game
// reads none.
int main(int argc, char** argv) {
  if (enterGameFolder() != 0) return -1;
  return lanternfallMainWithArguments(argc, argv);
}
#else
int main() {
  if (enterGameFolder() != 0) return -1;
  return lanternfallMain();
}
#endif
