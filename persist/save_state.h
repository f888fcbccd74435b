// State of the save and load screens and their slot pages. Reset: scene entry.
#pragma once

#include <cstdint>

#include "platform/platform.h"

struct SaveState {
  int32_t reserved_ = 0;  // placeholder until the subsystem's fields land
};
