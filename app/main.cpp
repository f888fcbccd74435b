// The program's entry point: main is lanternfallMain (app/lifecycle.cpp), which owns the
// program's life.
#include "app/lifecycle.h"

#ifdef LANTERNFALL_SANITIZE
#include "platform/leak_suppressions.h"

// Read by LeakSanitizer at start-up in a sanitizer build.
extern "C" const char* __lsan_default_suppressions() { return leakSuppressionsOfSystemLibraries(); }
// Read by AddressSanitizer at start-up.
extern "C" const char* __asan_default_options() { return sanitizerRuntimeOptions(); }
#endif

#ifdef LANTERNFALL_DEV_BUILD
// The developer build reads its command line (--warp FILE:LINE); the shipped game reads none.
int main(int argc, char** argv) { return lanternfallMainWithArguments(argc, argv); }
#else
int main() { return lanternfallMain(); }
#endif
