// Placeholder bodies until the choice buttons land.
#include "stage/choice.h"

void choiceInit() {}
void choiceDraw() {}
int choiceHandleClick() { return -1; }
