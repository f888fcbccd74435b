// Placeholder bodies until the message window lands.
#include "stage/message_window.h"

void messageWindowInit() {}
void messageWindowDraw() {}
int toolbarHandleMouse() { return 0; }
void toolbarEndFrame() {}
void toolbarLoadImages() {}
void messageSetText(const char*, const char*, const char*, const char*) {}
void messageAppendLines(const char* const[3], const char* const[3], bool) {}
