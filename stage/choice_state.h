// Choice-button images and the choice panel. Reset: choiceInit.
#pragma once

#include <cstdint>

#include "platform/platform.h"

struct ChoiceState {
  int32_t reserved_ = 0;  // placeholder until the subsystem's fields land
};
