// The armoured-suit overlay.
#pragma once

// The overlay starts off; StageHold is cleared.
void usaReset();
