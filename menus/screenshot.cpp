// Placeholder body until screenshots land.
#include "menus/screenshot.h"

int screenshotTake() { return -1; }
