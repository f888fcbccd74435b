// The armoured-suit overlay ("USA"): a timed boot sequence (load graph, centre message,
// white-circle cut-in, monitor panel), then the message monitor, mode lamps, radar and two
// batteries opening one after another; afterwards the script switches the lamps, a
// communication window, a zoom window and a danger alert.
#pragma once

#include "usa/usa_state.h"

// Every overlay counter and flag back to its start (UsaFlashAlpha 255, UsaAlertStep 5),
// UsaImagesPending set, the overlay pictures and surfaces released (each handle -1 afterwards),
// UsaActive and StageHold cleared.
void usaReset();
// True while the overlay is on.
bool usaActive();
// True while the overlay is drawn (and its animations run): on, with the message window in its
// overlay variant (3).
bool usaShown();
// Loads the overlay pictures and the cut-in surface when UsaImagesPending is set (then clears
// it). The lamps show their off pictures.
void usaLoadImages();

// The overlay on (boot sequence): UsaActive and StageHold set, the white circle back to 0, the
// message window's lines emptied, the pictures loaded when pending, the boot as the effect mode,
// no speaker name; UsaBootDone cleared, so the end of the boot releases the hold also when the
// overlay was booted already. Off: UsaActive and StageHold cleared, the circle back to 0.
void usaStart(bool on);
// The armour off: the overlay hidden (not active, window variant 0, no hold, the circle back to
// 0, UsaBootDone cleared); its other counters, switches and pictures stay, so the armour on
// again shows it booted.
void usaArmourOff();
// The overlay shown fully booted at once (a restored save): every panel up, the cut-in gone.
void usaSetBooted();
// One step of the overlay's animations when the frame draws it (the effects are drawn, the overlay
// on and the message window in variant 3): the boot, then the panels and windows opening. The end
// of the boot releases StageHold, switches the standby lamp on and sets no effect mode; a fully
// open zoom window releases its hold.
void usaStep();
// Draws the overlay over the effects as the last usaStep left it; changes nothing.
void usaDraw();

// A lamp's off or on picture (and, for standby and radar, the switch a save stores).
void usaSetLamp(UsaLamp lamp, bool on);
// The mode switches with their lamps and lines: ECM (the ECM and radar lamps), suppression,
// high-fration.
void usaSetEcm(bool on);
void usaSetSuppression(bool on);
void usaSetHighFration(bool on);
// The danger alert pulses (its line printed), or stops.
void usaSetAlert(bool on);

// The communication window with the partner's picture at path (Shift-JIS): opened from the
// middle when it was closed; a picture that does not load is replaced by "./back/NoData.jpg".
// A path that does not fit UsaComFace is refused (its line printed, nothing changes): -1; else 0.
int comWindowOpen(const char* path);
// The communication window closed (its line printed).
void comWindowClose();
// The zoom window on the stage rectangle x, y, w, h (layout): the stage slots drawn into one
// screen-sized surface clipped to it (advancing their animations one step), that part becomes
// the zoom picture. Opened when it was closed (the opening width stays what it was); StageHold
// is set until the window is fully open, which only the overlay's drawing brings about: callers
// open it only while usaShown().
void zoomWindowOpen(int x, int y, int w, int h);
// The zoom window on a picture file (Shift-JIS path): it opens from the middle, also when it was
// open already (its line printed only when it was closed); no hold. A path that does not fit
// UsaZoomTag is refused (its line printed, nothing changes): -1; else 0.
int zoomWindowFromPicture(const char* path);
// The zoom window closed (its line printed).
void zoomWindowClose();
