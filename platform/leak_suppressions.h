// LeakSanitizer suppressions for system libraries (Mesa, fontconfig, X11, D-Bus, ALSA, the TLS and
// SRT libraries FFmpeg loads) whose own allocations outlive their use. A sanitizer build of the
// program and of the tests returns this list from __lsan_default_suppressions; the game's own
// code is never listed. It also returns the runtime options below from __asan_default_options.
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
         "leak:libasound\n"
         "leak:libsrt\n"  // FFmpeg's network protocols, loaded with libavformat
         "leak:libgnutls\n";
}

// intercept_tls_get_addr=0: the sanitizer runtime of GCC 12 (and of LLVM before 17) guesses, on
// each first use of a block of dynamic thread-local storage (a dlopen'd library's: Mesa's), that
// a block starting 16 bytes into a page carries the header of glibc 2.19 to 2.24, and records the
// two words before it as the block's start and size. glibc 2.25 and later have no such header:
// a block that lands there by chance is recorded as garbage (seen: start 0x1170, size
// 0x1800001102), and LeakSanitizer's tracer crashes scanning it at exit, before any report.
// Without the interception those blocks are not scanned for pointers; the game keeps none there.
inline const char* sanitizerRuntimeOptions() { return "intercept_tls_get_addr=0"; }
