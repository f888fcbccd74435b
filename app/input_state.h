// State of the input gate, keyboard shortcuts, cursor upkeep and the backlog scene's input. Reset: new game.
#pragma once

#include <cstdint>

#include "platform/platform.h"

struct InputState {
  int32_t reserved_ = 0;  // placeholder until the subsystem's fields land
};
