// Placeholder body until the flow commands land.
#include "script/flow.h"

void resolveChoice() {}
