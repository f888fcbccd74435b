// What stage/'s modules share: write access to the folder's records (their types, read-only
// views and resets are in the *_state.h headers). Only stage/ and its tests include it.
#pragma once

#include "stage/backlog_state.h"
#include "stage/choice_state.h"
#include "stage/message_state.h"
#include "stage/sound_state.h"
#include "stage/stage_state.h"

MessageState& messageState();  // stage/message_window.cpp
BacklogState& backlogState();  // stage/backlog.cpp
StageState& stageState();      // stage/graph.cpp
SoundState& soundState();      // stage/sound.cpp
ChoiceState& choiceState();    // stage/choice.cpp
