// The environment every test program runs in: headless video and audio, and the leaks of
// system libraries (Mesa, fontconfig, X11, ALSA) kept out of LeakSanitizer's report.
#include <cstdlib>

namespace {

struct HeadlessEnvironment {
  HeadlessEnvironment() {
    // A variable already set wins, so a test that needs a real display can ask for one.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
};

const HeadlessEnvironment gHeadless;

}  // namespace

// Read by LeakSanitizer at start-up when the tests are built with the sanitizers. Only system
// libraries whose own allocations outlive their use are listed.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libGLX_mesa\n"
         "leak:libGL.so\n"
         "leak:libgallium\n"
         "leak:swrast_dri\n"
         "leak:libLLVM\n"
         "leak:libfontconfig\n"
         "leak:libX11\n"
         "leak:libxcb\n"
         "leak:libdbus\n"
         "leak:libEGL\n"
         "leak:libasound\n";
}
