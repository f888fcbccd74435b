// The slot page the save and load screens share: ten slots in two columns of five, ten page
// buttons in a shallow arc, an exit button. Reading a page from "Description", drawing it, the
// hit test with its hover and click rules, and the release of its pictures.
#pragma once

#include "platform/platform.h"
#include "stage/focus.h"

enum class SlotPageVariant { Save, Load };

// Loads the pictures of the screen of the current SceneId (4 save, 5 load; any other scene only
// the empty-slot picture and the exit button), page 1 shown, every item Off but page 1's On.
void loadSlotPageImages();
// Fills the page's records, flags and thumbnails for page index 0..9 (page index + 1) from
// "Description". The ten slots are emptied first (their thumbnails released), so a slot whose
// row is missing shows as empty. Returns 0, or -1 when the read failed (the slots stay empty).
int readSlotPage(int pageIndex);
// Draws the screen: background, the ten slots, the page buttons, the id texts, the exit button.
void drawSlotPage();
// What lies under a back-buffer pixel at the given scale: 1..10 slot k, 11..20 page button
// (item - 10), 21 exit, 22 the quick-slot button, 0 nothing. Slots first, then the exit, the
// quick-slot button, then the page buttons.
int slotPageItemAt(int x, int y, double scaleX, double scaleY);
// The hit test of this frame at the mouse position: hover, slot click (save: writeSave; load:
// the slot chosen), page change, exit. Called once per frame while InputLock is clear.
void slotPageHandleMouse(SlotPageVariant variant);
// The buttons the pad's focus moves between: the ten slots, the ten page buttons, the quick-slot
// button where it shows, the exit.
FocusRects slotPageFocusRects();
// After the present while HoverPending: the hovered item back to Off.
void endHoverFrame();
// Releases every picture of the screen and the ten thumbnails; page 1; every look Off.
void releaseSlotPageImages();
// Shows slot k (1..10) of the page as the given save (the page is the one it belongs to):
// the record, its flag and its thumbnail: the picture given (the slot takes it over), or when
// there is none the file record.Screen names.
struct SlotRecord;
void slotPageShowSaved(int k, const SlotRecord& record, ImageHandle thumbnail = -1);
// The game's own cursor on a screen of its own (when mouse_design and the system cursor is
// hidden).
void slotPageDrawCursor(int mouseX, int mouseY);
