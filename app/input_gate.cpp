// Placeholder bodies until the input gate lands.
#include "app/input_gate.h"

void cursorUpkeep() {}
void inputGate() {}
void keyboardShortcuts() {}
void autoAdvance() {}
void backlogInput() {}
void openBacklog() {}
void applySpeed(int) {}
