// What usa/'s modules share: write access to the overlay's record (its type, read-only view and
// reset are in usa/usa_state.h). Only usa/ and its tests include it.
#pragma once

#include "usa/usa_state.h"

UsaState& usaState();  // usa/usa.cpp
