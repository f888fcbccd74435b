// What the game keeps in "Description" beside the shipped tables and rows: the quick slot's rows
// and the read marks of every script (t_readmark). A file made before them gains them at the
// game's start, every row it holds left as it is.
#pragma once

#include <string>

// The read marks of a script: which of its lines have been shown, and the text of every line then
// (a hash each), so that a script rebuilt with lines moved keeps the marks of the lines it kept.
struct DbReadMarks {
  std::string marks;   // bit i (byte i / 8, bit i % 8) set: line i has been shown
  std::string hashes;  // 4 bytes a line, little-endian: the hash of each line's text
};

// Adds to the "Description" at sjisPath what it lacks of the game's own tables and rows (the
// quick slot's rows, as an empty slot), in one transaction; a file that lacks nothing is only
// read. 0 ok; -1 when the file cannot be opened or written (named on the warning channel; the
// file is unchanged).
int dbAddGameRows(const char* sjisPath);

// The read marks of the script path (Shift-JIS, the path as loaded). 1 when the script has a
// row, 0 when it has none (marks empty), -1 when they cannot be read.
int dbReadReadMarks(const char* sjisPath, DbReadMarks* marks);
// Stores the read marks of the script path in place of its row, on its own connection and
// transaction. 0 ok, -1 when they could not be written (named on the warning channel).
int dbStoreReadMarks(const char* sjisPath, const DbReadMarks& marks);
