// The music room.
#pragma once

#include "app/scene.h"

// Runs the music room; returns the next scene.
Scene musicRoom();
