// Placeholder body until the music room lands: it returns to the title.
#include "extras/music_room.h"

int musicRoom() { return 0; }
