// The settings record (t_parameter) and the values derived from it. Reset: settingsLoad.
#pragma once

#include <cstdint>

#include "platform/platform.h"

struct SettingsState {
  int32_t reserved_ = 0;  // placeholder until the subsystem's fields land
};
