// Music and the ring of ten sound effects. Reset: title entry.
#pragma once

#include <cstdint>

#include "platform/platform.h"

struct SoundState {
  int32_t reserved_ = 0;  // placeholder until the subsystem's fields land
};
