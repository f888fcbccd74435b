// Placeholder until start-up and the frame loop are wired to the subsystems.
#include "app/app.h"

int lanternfallMain() { return 0; }
