// Unlocks the script records in "Description": the CG flags of a finished route (with the common
// pictures) and every music track.
#pragma once

// Sets every flag of the route's t_cg rows and of the common rows 1 and 2 to 1, keeping flags
// that hold 2, in one transaction. Routes: "usa" 3..15, "wav" 16..19, "maf" 20..23, "bst" 24..26;
// another name prints its line and changes nothing. Returns 0.
int unlockRouteCgs(const char* route);
// Opens every track of t_music and prints the execution result.
void openAllMusic();
// The cg_id range of a route name; false for a name outside the route table.
bool routeCgRange(const char* route, int* first, int* last);
