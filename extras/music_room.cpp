// Placeholder body until the music room lands: it returns to the title.
#include "extras/music_room.h"

Scene musicRoom() { return Scene::Title; }
