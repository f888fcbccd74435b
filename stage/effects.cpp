// Placeholder bodies until the screen effects land.
#include "stage/effects.h"

void effectsInitOnce() {}
bool attackActive() { return false; }
void attackDraw() {}
bool effectsActive() { return false; }
void effectsDraw() {}
bool cgLayerOn() { return false; }
void cgDraw() {}
void cgClear() {}
