// State of the CG gallery and the music room. Reset: scene entry.
#pragma once

#include <cstdint>

#include "platform/platform.h"

struct ExtrasState {
  int32_t reserved_ = 0;  // placeholder until the subsystem's fields land
};
