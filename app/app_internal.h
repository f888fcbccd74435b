// What app/'s modules share: write access to the app's records (their types, read-only views and
// resets are in app/app_state.h and app/input_state.h). Only app/ and its tests include it.
#pragma once

#include "app/app_state.h"
#include "app/input_state.h"

AppState& appState();      // app/lifecycle.cpp
InputState& inputState();  // app/input_gate.cpp
