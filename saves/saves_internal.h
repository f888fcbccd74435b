// What saves/'s modules share: write access to the screens' record (its type, read-only view and
// reset are in saves/save_state.h). Only saves/ and its tests include it.
#pragma once

#include "saves/save_state.h"

SaveState& saveState();  // saves/slot_page.cpp
