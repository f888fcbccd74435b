// State of the message window, its text, typewriter and toolbar. Reset: new game.
#pragma once

#include <cstdint>

#include "platform/platform.h"

struct MessageState {
  int32_t reserved_ = 0;  // placeholder until the subsystem's fields land
};
