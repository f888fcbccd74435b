// What the game keeps in "Description" beside the shipped tables and rows: the quick slot's rows,
// the read marks of every script (t_readmark) and the voice setting (t_voice, one row). A file
// made before them gains them at the game's start, every row it holds left as it is.
#pragma once

#include <string>

struct DbConnection;

// The read marks of a script: which of its lines have been shown, and the text of every line then
// (a hash each), so that a script rebuilt with lines moved keeps the marks of the lines it kept.
struct DbReadMarks {
  std::string marks;   // bit i (byte i / 8, bit i % 8) set: line i has been shown
  std::string hashes;  // 4 bytes a line, little-endian: the hash of each line's text
};

// Adds to the "Description" at sjisPath what it lacks of the game's own tables and rows (the
// quick slot's rows, as an empty slot; t_readmark; t_voice with its row, the voice off), in one
// transaction; a file that lacks nothing is only read. 0 ok; -1 when the file cannot be opened or
// written (named on the warning channel; the file is unchanged).
int dbAddGameRows(const char* sjisPath);

// The read marks of the script path (Shift-JIS, the path as loaded). 1 when the script has a
// row, 0 when it has none (marks empty), -1 when they cannot be read.
int dbReadReadMarks(const char* sjisPath, DbReadMarks* marks);
// Stores the read marks of the script path in place of its row, on its own connection and
// transaction. 0 ok, -1 when they could not be written (named on the warning channel).
int dbStoreReadMarks(const char* sjisPath, const DbReadMarks& marks);

// The voice setting (t_voice.speak, one row): whether the text is read aloud. On db: 1 on, 0 off,
// -1 when the row cannot be read.
int dbReadVoice(DbConnection* db);
// Writes it on db (the caller holds the transaction): kDbDone when the row was written,
// kDbNotFound when there is none, else the error code.
int dbWriteVoice(DbConnection* db, bool on);
// The same on its own connection and transaction (the V key). 0 ok, -1 when it could not be
// written (named on the warning channel).
int dbStoreVoice(bool on);
