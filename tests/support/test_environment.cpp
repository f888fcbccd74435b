// The environment every test program runs in: headless video and audio, the drawing backend
// when the program is built for one, the leaks of system libraries (Mesa, fontconfig, X11,
// ALSA) kept out of LeakSanitizer's report, and the sanitizer runtime's options.
#include <cstdlib>

#include "platform/leak_suppressions.h"
#ifdef LANTERNFALL_TEST_BACKEND
#include "platform/test_hooks_gfx.h"
#endif

namespace {

struct HeadlessEnvironment {
  HeadlessEnvironment() {
    // A variable already set wins, so a test that needs a real display can ask for one.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // CTest runs many test programs at once: Mesa's software renderer on two threads each keeps
    // the machine from drowning in rasteriser threads (the pictures are the same).
    setenv("LP_NUM_THREADS", "2", 0);
#ifdef LANTERNFALL_TEST_BACKEND
    testForceRenderDriver(LANTERNFALL_TEST_BACKEND);
#endif
  }
};

const HeadlessEnvironment gHeadless;

}  // namespace

// Read by LeakSanitizer at start-up when the tests are built with the sanitizers.
extern "C" const char* __lsan_default_suppressions() { return leakSuppressionsOfSystemLibraries(); }
// Read by AddressSanitizer at start-up (platform/leak_suppressions.h says why).
extern "C" const char* __asan_default_options() { return sanitizerRuntimeOptions(); }
