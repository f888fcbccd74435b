// The stage: the image registry (graph nodes, ids 1..20) and the twenty stage slots (graph views,
// slots 1..20; slot 1 is the background), each running its animation once per frame.
#pragma once

// Stage positions (layout pixels) lie within a few screen widths around the stage: a position
// beyond kStagePositionLimit either way is taken as the limit, so that no draw or animation
// computed from it can overflow.
constexpr int kStagePositionLimit = 4 * 1920;
int stagePinPosition(int v);

// Registers the picture at path under imageId (1..20): the entry's previous image is released,
// the picture loaded and the path kept. 0 ok; -1 when the id is out of range, the path does not
// fit graphName or the picture cannot be loaded (the entry is then free).
int stageRegisterImage(int imageId, const char* path);
// Releases the registry entry whose nodeId is imageId and frees it; prints a line when none is.
void stageUnregisterImage(int imageId);
// The title's entry: every registered picture loaded again from its file, undecoded (its next
// draw decodes it), the entry kept. The way back to the title frees the stage's slots but not the
// registry, whose pictures would otherwise hold their decoded pixels (8 MB a full-screen picture)
// until a route registers its own.
void stageRegistryLoadAgain();
// Shows registered image imageId in slot (1..20) at x, y (pinned by stagePinPosition) with fadeType
// 1 fade in, 2 quick fade in, 3 out of focus, any other value keeping the slot's mode; bright
// starts at 0. 0 ok; -1 when the image is not registered or the slot is out of range (the slot is
// then left as it was).
int stageShowImage(int imageId, int slot, int x, int y, int fadeType);
// Puts slot (1..20) into a mode (ViewMode) when it shows something; a free slot stays as it is.
// A quake the new mode replaces puts the picture back at its home x. Returns true when the slot
// took the mode.
bool stageSetSlotMode(int slot, int mode);
// True when slot (1..20) shows something.
bool stageSlotOccupied(int slot);
// StageCharaCount moves by delta (characters placed minus removed by the commands).
void stageCountCharacters(int delta);
// Slots 3..20 are cleared, with their registry entries, on the next stage draw.
void stageRequestAllDelete();
// The background quakes: limit direction changes; this quake holds nothing.
void stageQuakeBackground(int limit);
// The background zooms to 1 + 2 / divisor (divisor > 0), or (divisor 1, off) shows at its size.
void stageZoomBackground(int divisor);
void stageZoomOff();
// The background blinks count times at speed lid rows a frame, from open lids, at full
// brightness; with holds it holds the script until it ends. Returns false (nothing blinks) when
// there is no background.
bool stageBlinkBackground(int speed, int count, bool holds);

// Frees all twenty slots (the background included) and sets StageCharaCount 0.
void stageClearAllSlots();
// A restored save: frees registry entry n (1..20), releasing the image it still holds.
void stageFreeEntry(int n);
// A restored save: shows image imageId in slot like stageShowImage with the saved mode as the
// fade type, then bright 255 when the saved brightness was not 0, and the saved home position.
// A picture saved blurred (kViewOutOfFocus) is blurred again; a background saved zoomed
// (kViewZoom) is zoomed again by zoomDivisor. 0 ok, -1 as stageShowImage.
int stageRestoreSlot(int imageId, int slot, int x, int y, int mode, int bright, int orgx, int orgy,
                     int zoomDivisor);
// The mode a save stores for slot: its ViewMode, or kViewOutOfFocus while it shows a picture that
// was blurred in place (@@pintout) and is at rest or fading in.
int stageSavedMode(int slot);
// A restored save: the number of characters placed.
void stageSetCharaCount(int count);
// The stage back to its start for the title: stageClearAllSlots, and no quake or blink holds the
// script any more.
void stageReset();
// The path registered under imageId ("" for a free entry or an id out of range).
const char* stageImagePath(int imageId);

// One step of every slot's animation (fades, quake, slide, blur, fall, blink, zoom, all-delete);
// a held animation's end releases StageHold. Records how the frame draws the slots.
void stageStepViews();
// Draws slots 1..20 as the last stageStepViews left them; changes nothing.
void stageDrawViews();
// Clears the table of character slots and StageCharaCount (start-up, once).
void stageClearCharacterTable();
