// Placeholder body until the settings loader lands.
#include "menus/settings.h"

void settingsLoad() {}
