// The armoured-suit overlay.
#pragma once

// Every overlay counter and flag back to its start (UsaFlashAlpha 255, UsaAlertStep 5),
// UsaImagesPending set, the overlay pictures and surfaces released, UsaActive and StageHold
// cleared.
void usaReset();
// True while the overlay is on.
bool usaActive();
// Draws the overlay (called by effectsDraw while it is on and the window is in variant 3).
void usaDraw();
