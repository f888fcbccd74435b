// Placeholder bodies until the configuration screen lands: it goes back to the scene that
// opened it (the title or the running script).
#include "menus/config.h"

#include "app/game_state.h"

Scene configScreen() { return game().shared.PrevSceneId; }
void configReleaseImages() {}
