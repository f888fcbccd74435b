// The database layer: the two files, the game's statements (each a function named for what it
// does), and helpers the subsystems share. No other folder talks to SQLite.
#pragma once

#include <string>

extern const char* const kDescriptionFile;  // "Description"
extern const char* const kVectorFile;       // "vector"

// Start-up: stores the window size (1, 2 or 3) with the game's own statement text. 0 ok, -1 failure.
int dbStoreWindowSize(int windowSize);
// Start-up: the archive key (Shift-JIS) from m_pass; "" when there is no row or no file.
std::string dbReadArchiveKey();
