// The program's entry point.
#include "app/app.h"

#ifdef LANTERNFALL_SANITIZE
#include "platform/leak_suppressions.h"

// Read by LeakSanitizer at start-up in a sanitizer build.
extern "C" const char* __lsan_default_suppressions() { return leakSuppressionsOfSystemLibraries(); }
#endif

int main() { return lanternfallMain(); }
