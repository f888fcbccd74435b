// Placeholder bodies until the stage lands.
#include "stage/graph.h"

void stageDrawViews() {}
void stageResetAll() {}
void stageClearCharacterTable() {}
