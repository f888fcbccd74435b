// The music room.
#pragma once

// Runs the music room; returns the next SceneId.
int musicRoom();
