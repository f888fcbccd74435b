// Paths that come from the database's rows (a gallery picture, a music track, a save's script or
// picture): each names a file of one folder of the game folder and opens nowhere else.
#pragma once

// Whether path (Shift-JIS, as the game opens it) names a file inside folder (such as "./08"): it
// starts with the folder and "/", and the rest, read as the platform opens it (a backslash is a
// separator there too), has no empty, "." or ".." component. Component-based, not resolved: a
// folder that links to another place (an installed game's read-only folders) passes.
bool pathInsideFolder(const char* sjisPath, const char* folder);
