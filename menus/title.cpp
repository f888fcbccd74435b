// Placeholder bodies until the title menu lands: the title goes straight to the script scene.
#include "menus/title.h"

int titleMenu() { return 1; }
void titleReleaseImages() {}
