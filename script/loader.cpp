// Placeholder body until the script loader lands.
#include "script/loader.h"

int loadScript(const char*, ScriptCursor&) { return -1; }
