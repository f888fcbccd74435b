// GameState: the records of the subsystems that do not own theirs yet, one sub-record per
// subsystem. A subsystem writes its own sub-record, and another's only through that subsystem's
// functions. The run flags, the scene and the input latch are core's own (core/run_flags.h,
// core/scene.h, core/input.h).
#pragma once

#include "app/app_state.h"
#include "app/input_state.h"
#include "extras/extras_state.h"
#include "menus/config_state.h"
#include "menus/menus_state.h"
#include "saves/save_state.h"

struct GameState {
  AppState app;        // start-up, frame loop
  InputState input;    // input gate, shortcuts, cursor, backlog input
  MenusState menus;    // title menu and route selection
  ConfigState config;  // configuration screen
  SaveState save;      // save and load screens
  ExtrasState extras;  // CG gallery and music room
};

// The process-wide state, created at process start with its start values and never freed.
GameState& game();
