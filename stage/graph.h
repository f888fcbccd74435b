// The stage: the image registry (graph nodes) and the twenty stage slots (graph views).
#pragma once

// Draws slots 1..20 and advances their animations one step.
void stageDrawViews();
// Puts the whole stage back to its start: slots, registry, effects, CG layer, overlay, holds.
void stageResetAll();
// Clears the table of character slots and StageCharaCount (start-up, once).
void stageClearCharacterTable();
