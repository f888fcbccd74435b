// Placeholder bodies until the configuration screen lands: it returns to the title.
#include "menus/config.h"

int configScreen() { return 0; }
void configReleaseImages() {}
