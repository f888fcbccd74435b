// The script's part of a save: the line a save stores and the script it runs. The restore is the
// loader's (installScript, goToLine); saves/ keeps the order of every owner's part.
#pragma once

struct DbSlotRow;

// The line a save stores: the line that ran last (the message on screen). While a choice is
// shown that is its @@select, and a save resumes after its line: the line before the @@select is
// stored instead, so the load runs the @@select again and shows the same choice. (A @@select on
// the script's first two lines keeps its own line, since a stored 0 reads as an empty slot; the
// load shows the choice of a saved @@select line as well.)
int scriptSavedLine();
// The slot row's line and script path.
void scriptToSave(DbSlotRow& slot);
