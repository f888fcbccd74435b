// Placeholder body until the overlay lands.
#include "usa/usa.h"

#include "app/game_state.h"

void usaReset() { game().shared.StageHold = false; }
