// The music room (scene 9): the tracks of t_music page by page, with Play, Stop and a loop switch.
#pragma once

#include "core/scene.h"

// Runs the music room in its own frame loop until its exit is pressed, the window closes or
// Escape is down. Returns the scene to go to: the PrevSceneId found on entry.
Scene musicRoomRun();

// The controls of the music room.
enum MusicControl { kMusicPlay = 0, kMusicStop = 1, kMusicReplay = 2 };
// Layout rectangle (1920 x 1080 units) of track slot 0..19.
void musicSlotRect(int slot, int* left, int* top, int* right, int* bottom);
// The track slot (0..19) under the pixel (x, y), or -1.
int musicSlotAt(int x, int y);
// The control (MusicControl) under the pixel (x, y), or -1.
int musicControlAt(int x, int y);
