// The armoured-suit overlay's part of a save: what writeSave stores in t_usa and what
// restoreSave rebuilds from it. Everything the overlay contributes to a save lives here.
#pragma once

struct DbSlotUsa;

// The overlay columns from the overlay state: the ten switches (all 0 while the overlay is
// off), the enemy markers, tags, communication face, zoom tag and zoom rectangle.
void overlayToSave(DbSlotUsa& usa);
// Restores the overlay from its columns, before the stage is rebuilt: reset and the pictures
// loaded, then (armed) the overlay on and shown booted at once with its lamps, a zoom window on a
// picture, the communication window, enemy markers, tags and alert; (not armed) the overlay off.
void overlayFromSave(const DbSlotUsa& usa);
// After the stage slots are rebuilt: a zoom window on a part of the stage captures it (from the
// restored stage, not an empty one). It leaves no hold: the restored game waits for a click.
void overlayZoomFromSave(const DbSlotUsa& usa);
