// Backgrounds, filters and screen effects, the attack picture and the CG picture layer.
#pragma once

// The one-time load of the effect pictures (start-up, once).
void effectsInitOnce();
// True while a background transition (the attack picture) runs.
bool attackActive();
void attackDraw();
// True when effectsDraw has something to draw (an effect or the overlay).
bool effectsActive();
void effectsDraw();
// The CG picture layer.
bool cgLayerOn();
void cgDraw();
// Both layers lose their images and file names, positions 0, layer off.
void cgClear();
