// The backlog ring of the last twenty messages and its view. Reset: backlogClear.
#pragma once

#include <cstdint>

#include "platform/platform.h"

struct BacklogState {
  int32_t reserved_ = 0;  // placeholder until the subsystem's fields land
};
