// Placeholder body until route selection lands.
#include "menus/route_select.h"

#include "app/game_state.h"

void routeSelect() { game().shared.SceneId = 0; }
