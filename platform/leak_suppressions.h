// LeakSanitizer suppressions for system libraries (Mesa, fontconfig, X11, D-Bus, ALSA) whose own
// allocations outlive their use. A sanitizer build of the program and of the tests returns this
// list from __lsan_default_suppressions; the game's own code is never listed.
#pragma once

inline const char* leakSuppressionsOfSystemLibraries() {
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
