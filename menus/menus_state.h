// State of the title menu and the route selection. Reset: scene entry.
#pragma once

#include <cstdint>

#include "platform/platform.h"

struct MenusState {
  int32_t reserved_ = 0;  // placeholder until the subsystem's fields land
};
