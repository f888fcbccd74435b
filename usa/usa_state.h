// The armoured-suit overlay. Reset: usaReset.
#pragma once

#include <cstdint>

#include "platform/platform.h"

struct UsaState {
  int32_t reserved_ = 0;  // placeholder until the subsystem's fields land
};
