// GameState: the one record that holds the whole game's state, one sub-record per subsystem.
// A subsystem writes its own sub-record, and another's only through that subsystem's functions
// (the message window's through stage/message_window.h, the stage's through stage/graph.h and
// stage/effects.h, and so on); any subsystem may read any of them. `shared` holds the flags
// several subsystems set by design: the scene through changeScene and openScene (app/scene.h),
// the input latch through takeInputLock, holdInputLock, releaseInputLock and setInputLockTime
// (below). Two writes stay outside the rule: the sound's level setters (stage/sound.h) keep the
// settings record's volumes in force (BgmVolume, SeVolume), and the developer build's volume
// keys step the settings record's levels.
#pragma once

#include "app/app_state.h"
#include "app/input_state.h"
#include "app/shared_state.h"
#include "extras/extras_state.h"
#include "menus/config_state.h"
#include "menus/menus_state.h"
#include "menus/settings_state.h"
#include "persist/save_state.h"
#include "script/script_state.h"
#include "stage/backlog_state.h"
#include "stage/choice_state.h"
#include "stage/message_state.h"
#include "stage/sound_state.h"
#include "stage/stage_state.h"
#include "usa/usa_state.h"

struct GameState {
  SharedState shared;      // flags set by several subsystems, display mode
  AppState app;            // start-up, frame loop
  InputState input;        // input gate, shortcuts, cursor, backlog input
  SettingsState settings;  // settings record and derived values
  ScriptState script;      // loaded script, cursor, interpreter buffers, choices
  MessageState msg;        // message window, typewriter, toolbar
  BacklogState backlog;    // backlog ring and view
  StageState stage;        // registry, slots, effects, CG layer
  SoundState sound;        // music and sound effects
  UsaState usa;            // armoured-suit overlay
  ChoiceState choice;      // choice buttons and panel
  MenusState menus;        // title menu and route selection
  ConfigState config;      // configuration screen
  SaveState save;          // save and load screens
  ExtrasState extras;      // CG gallery and music room
};

// The process-wide state, created at process start with its start values and never freed.
GameState& game();

// The input latch (shared.InputLock and InputLockTime, the tick its release rule measures from)
// is written only through these. The release rule of the script scene is the input gate's
// (inputLockRelease, app/input_gate.h); the menus release the latch their own way once the
// buttons are up.
// Takes the latch: InputLock set, InputLockTime now (or since).
void takeInputLock();
void takeInputLock(int32_t since);
// Takes the latch now and keeps it for at least ms: the script scene's release rule waits that
// long, then until the buttons and Enter have been up for its usual time.
void takeInputLockFor(int32_t ms);
// Sets the latch and keeps InputLockTime.
void holdInputLock();
// Clears the latch and keeps InputLockTime.
void releaseInputLock();
// Moves the tick the release rule measures from, the latch as it is.
void setInputLockTime(int32_t ms);

// Puts the whole state back to its start values (the once-only flags and the values set before
// the platform starts included). Tests call it after ending the platform.
void gameReset();
