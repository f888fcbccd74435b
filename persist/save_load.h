// The save and load screens, writing and restoring a save.
#pragma once

// Runs the save screen until it returns.
void saveScreen();
// Runs the load screen; returns the next SceneId. chosenSlot() is 200 when no slot was chosen.
int loadScreen();
int loadChosenSlot();
// Restores the save of slot number slot (1..100).
int restoreSave(int slot);
// Releases the images of the save and load screens.
void releaseSlotPageImages();
