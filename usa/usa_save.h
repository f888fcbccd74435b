// The armoured-suit overlay's part of a save: what writeSave stores in t_usa and what
// restoreSave rebuilds from it. Everything the overlay contributes to a save lives here.
#pragma once

struct DbSlotUsa;

// The overlay columns from the overlay state: the ten switches (all 0 while the overlay is
// off), the enemy markers, tags, communication face, zoom tag and zoom rectangle.
void overlayToSave(DbSlotUsa& usa);
// Restores the overlay from its columns, before the stage is rebuilt: reset, then (armed) the
// overlay on with its switches, lamps, communication window, enemy markers, tags and alert;
// (not armed) the overlay off.
void overlayFromSave(const DbSlotUsa& usa);
// After the stage slots are rebuilt: the zoom window, which shows a part of the stage or a
// picture.
void overlayZoomFromSave(const DbSlotUsa& usa);
