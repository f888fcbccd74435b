// The image registry, the twenty stage slots, screen effects and the CG layer. Reset: stageResetAll.
#pragma once

#include <cstdint>

#include "platform/platform.h"

struct StageState {
  int32_t reserved_ = 0;  // placeholder until the subsystem's fields land
};
