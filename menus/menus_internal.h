// What the title menu and the route selection share: the menu volumes and the drawn and system
// cursors.
#pragma once

#include <cstdint>

#include "menus/config_state.h"
#include "menus/menus_state.h"

// Write access to the folder's records (their types, read-only views and resets are in
// menus/menus_state.h and menus/config_state.h).
MenusState& menusState();    // menus/menus_internal.cpp
ConfigState& configState();  // menus/config.cpp

// int(main level x 0.1 x volume) for music and for sound effects.
int menusBgmVolume();
int menusSeVolume();
// The mouse_design setting: the game draws its own cursor.
bool menusMouseDesign();
// Draws the game cursor, 57 x 57 layout units, at the mouse position.
void menusDrawCursor(int mouseX, int mouseY);
