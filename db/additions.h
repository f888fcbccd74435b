// What the game keeps in "Description" beside the shipped tables and rows: the quick slot's rows.
// A file made before them gains them at the game's start, every row it holds left as it is.
#pragma once

// Adds to the "Description" at sjisPath what it lacks of the game's own tables and rows (the
// quick slot's rows, as an empty slot), in one transaction; a file that lacks nothing is only
// read. 0 ok; -1 when the file cannot be opened or written (named on the warning channel; the
// file is unchanged).
int dbAddGameRows(const char* sjisPath);
