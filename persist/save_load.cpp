// Placeholder bodies until save and load land: the screens go back to the scene that opened
// them (the title or the running script) without choosing a slot.
#include "persist/save_load.h"

#include "app/game_state.h"

void saveScreen() { changeScene(game().shared.PrevSceneId); }
Scene loadScreen() { return game().shared.PrevSceneId; }
int loadChosenSlot() { return kNoSlotChosen; }
int restoreSave(int) { return -1; }
void releaseSlotPageImages() {}
