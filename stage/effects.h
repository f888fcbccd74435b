// Backgrounds, filters and screen effects (past and blue filters, speed lines, shoot flashes,
// blood, the clock wipe), the attack picture with its sliding cover and the CG picture layer.
#pragma once

// The one-time load of the effect pictures; the first call also empties graph nodes 1..20.
void effectsInitOnce();
// Every effect off for a new start (the way back to the title): the effect pictures loaded once,
// no effect mode, no past or blue filter, no speed lines, no clock wipe and its surface released,
// the attack transition off (its pictures kept), the CG layer cleared.
void effectsReset();
// Releases what the effects keep between uses (the clock wipe's surface, the shot sound, the
// fall's sound) and loads the filter pictures again undecoded, as at start-up: the title calls
// it when the stage goes back to its start.
void effectsReleaseKept();

// True while a background transition (the attack picture) runs.
bool attackActive();
// Starts the attack picture path with transition 1..5 (AttackTransition) and duration in tenths
// of a second.
// Returns 0, -1 when the path does not fit AttackName (the cover then slides off an empty picture).
int attackStart(const char* path, int transition, int duration);
// Ends the attack picture: BackTransition off, the picture released, the cover reloaded.
void attackReset();
// One frame of the attack picture while it runs: its cover slides on, its frames are counted.
void attackStep();
// Draws the attack picture and its cover as the last attackStep left them; changes nothing.
void attackDraw();

// True when effectsDraw has something to draw (an effect, a filter, the lines, a running clock
// wipe), or the overlay is on (the frame draws it right after the effects).
bool effectsActive();
// One step of the effects when effectsActive: the speed lines' picture, the shoot flashes, the
// blood and the clock wipe (their ends release StageHold). Records what the frame draws.
void effectsStep();
// Whether the last effectsStep found something to draw (the overlay is drawn after it then).
bool effectsDrawnThisFrame();
// Draws the filters, the speed lines and the running timed effect as the last effectsStep left
// them; changes nothing.
void effectsDraw();

// Starts the shoot sequence: count + 1 flashes (count 0..10), the waits in ms before the later
// flashes in times (times[count - 1] first), the shot sound (or "null"). Sets StageHold.
void shootStart(int count, const int* times, const char* soundPath);
// Starts the blood splash. Sets StageHold.
void bloodStart();
// Starts the clock wipe; nextBackground (or "null") becomes the background halfway. Sets StageHold.
void timePassedStart(const char* nextBackground);
// The filters over the stage. The past filter: on (EffectMode past); off only while the past is
// the effect mode (back to the present). The blue filter: on, taking the effect mode always
// (overEffects) or only when no effect runs; off (EffectMode none) when it was on.
void pastFilterOn();
void pastFilterOffWhileShown();
void blueFilterOn(bool overEffects);
void blueFilterOff();
// No effect mode and no past filter (the blue filter stays).
void filtersToNormal();
// No effect mode (the standing filters and the speed lines' flag stay).
void effectModeOff();
// The armoured-suit overlay's boot is the effect mode (its end sets no effect mode again).
void effectModeOverlayBoot();
// The standing effects of a restored save: EffectMode starts from the saved mode; the speed
// lines set mode 6, the past filter mode 1, the blue filter mode 8, in that order, each flag
// from its own column; with none of them and the overlay off the mode is 0.
void effectsRestore(int effectMode, bool dash, bool past, bool blue, bool overlayOn);
// Speed lines on (EffectMode 6) and off (EffectMode 0).
void dashLinesOn();
void dashLinesOff();

// The armoured-suit overlay as the stage sees it, handed down by the overlay (usa/) whenever it
// changes: on, and its main monitor up. The frame draws the overlay after the effects; the
// message window draws over it, its toolbar only once the main monitor is up.
void stageSetOverlay(bool on, bool mainMonitorUp);
bool stageOverlayOn();
bool stageOverlayMainMonitorUp();

// The CG layer is drawn from this frame on (its layers draw what they hold), or not.
void cgSetLayerOn(bool on);
// The CG picture layer: "stop" fades the current picture out, "del" clears it at once, any other
// text is a picture path that cross-fades in. The caller switches the layer on (CgLayerOn).
void cgShow(const char* arg);
bool cgLayerOn();
// One step of the CG layer's cross-fade while it is on: a layer that has faded out is released,
// and with both idle and clear the layer goes off. Records whether the frame draws it.
void cgStep();
// Draws the layer over the stage as the last cgStep left it; brightness and blend are back to
// normal afterwards; changes nothing.
void cgDraw();
// Both layers lose their images and file names, positions 0, layer off.
void cgClear();
