// The save and load screens, writing and restoring a save.
#pragma once

#include "app/scene.h"

// What loadChosenSlot returns when the load screen closed without choosing a slot.
constexpr int kNoSlotChosen = 200;

// Runs the save screen until it returns.
void saveScreen();
// Runs the load screen; returns the next scene. loadChosenSlot() is kNoSlotChosen when no slot
// was chosen.
Scene loadScreen();
int loadChosenSlot();
// Restores the save of slot number slot (1..100).
int restoreSave(int slot);
// Releases the images of the save and load screens.
void releaseSlotPageImages();
