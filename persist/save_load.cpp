// Placeholder bodies until save and load land: the screens return to where they came from.
#include "persist/save_load.h"

#include "app/game_state.h"

void saveScreen() { game().shared.SceneId = 1; }
int loadScreen() { return 0; }
int loadChosenSlot() { return 200; }
int restoreSave(int) { return -1; }
void releaseSlotPageImages() {}
