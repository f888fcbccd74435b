// Placeholder bodies until the backlog lands.
#include "stage/backlog.h"

void backlogAdd(const char*, const char*, const char*, const char*, int, int) {}
void backlogClear() {}
bool backlogFillView(int) { return true; }
void backlogSliderInput() {}
