// The game's own tables and rows in "Description", added to a file that lacks them.
#include "db/additions.h"

#include <string>

#include "db/database.h"
#include "platform/platform.h"

namespace {

// Brings a database file up to what the game needs, then reads and writes the tables added to it.
// dbAddGameRows looks for the quick slot, the read marks' table and the voice row, and adds what
// is missing in one transaction, so the additions are committed together or rolled back. The
// read-mark functions and dbStoreVoice open and close their own connection to kDescriptionFile,
// whereas dbReadVoice and dbWriteVoice use the caller's connection and leave any transaction to
// it.
constexpr int kNodesPerSlot = 20;

// The rows of an empty slot id, as the shipped file holds slots 1..100: line 0, "null" where the
// readers test for it. INSERT OR IGNORE: a row that is there keeps what it holds.
const char* const kEmptySlotRows[] = {
    "INSERT OR IGNORE INTO t_save VALUES (?1, '', '', 0, 0, 0, '', '', 'null')",
    "INSERT OR IGNORE INTO t_save_detail VALUES (?1, '', '', '', 'null', 'null', 'null', 0, '', "
    "0, '', 1, 0, 0, 0, 0, 'null')",
    "INSERT OR IGNORE INTO t_usa VALUES (?1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', "
    "'', 0, 0, 0, 0, 0)",
    "INSERT OR IGNORE INTO t_effect VALUES (?1, 0, 0, 0)",
};
const char* const kCreateReadMarks =
    "CREATE TABLE IF NOT EXISTS t_readmark (scriptName TEXT PRIMARY KEY, marks BLOB, hashes BLOB)";
const char* const kSelectReadMarks = "SELECT marks, hashes FROM t_readmark WHERE scriptName = ?";
// scriptName is the primary key, so storing a script again replaces its whole row; old and new
// marks are not merged.
const char* const kStoreReadMarks =
    "INSERT OR REPLACE INTO t_readmark (scriptName, marks, hashes) VALUES (?, ?, ?)";

// The voice setting: one row, the voice off until the player turns it on.
const char* const kCreateVoice =
    "CREATE TABLE IF NOT EXISTS t_voice (id INTEGER PRIMARY KEY, speak INTEGER NOT NULL)";
// The read and the update both address id 1, so this row must exist before a setting can be
// stored; OR IGNORE keeps a choice already made.
const char* const kAddVoiceRow = "INSERT OR IGNORE INTO t_voice (id, speak) VALUES (1, 0)";
const char* const kSelectVoice = "SELECT speak FROM t_voice WHERE id = 1";
const char* const kUpdateVoice = "UPDATE t_voice SET speak = ? WHERE id = 1";

bool hasTable(DbConnection* db, const char* name) {
  DbStatement* st = dbPrepare(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
  dbBindText(st, 1, name);
  const bool has = dbStep(st) == kDbRow;
  dbFinalize(st);
  return has;
}

// The order matters: the row is queried only once the table is known to exist, and a result of -1
// counts as missing.
bool hasVoiceRow(DbConnection* db) { return hasTable(db, "t_voice") && dbReadVoice(db) >= 0; }

const char* const kEmptyNodeRow = "INSERT OR IGNORE INTO t_gnode VALUES (?1, ?2, 0, '')";
const char* const kEmptyViewRow =
    "INSERT OR IGNORE INTO t_gvnode VALUES (?1, ?2, 0, 0, 0, 0, 0, 0, 0, 0)";

// Runs sql with the integers bound from parameter 1. True when it ran.
bool runWith(DbConnection* db, const char* sql, int a, int b = 0, bool second = false) {
  DbStatement* st = dbPrepare(db, sql);
  dbBindInt(st, 1, a);
  // Parameter 2 is bound only on request, because the statements in kEmptySlotRows have ?1 alone.
  if (second) dbBindInt(st, 2, b);
  const int rc = dbStep(st);
  dbFinalize(st);
  // An INSERT OR IGNORE that skips an existing row also ends as done, so a row already there
  // counts as success.
  return rc == kDbDone;
}

// A slot is complete only with its save, all 20 nodes and views and its effect row; a single gap
// sends it to addEmptySlot, which leaves the existing rows alone.
bool slotComplete(DbConnection* db, int id) {
  DbSave save;
  if (dbReadSave(db, id, &save) != kDbRow) return false;
  for (int n = 0; n < kNodesPerSlot; ++n) {
    if (!save.nodes[n].present || !save.views[n].present) return false;
  }
  DbStatement* st = dbPrepare(db, "SELECT 1 FROM t_effect WHERE svId = ?");
  dbBindInt(st, 1, id);
  const bool effect = dbStep(st) == kDbRow;
  dbFinalize(st);
  return effect;
}

bool addEmptySlot(DbConnection* db, int id) {
  for (const char* sql : kEmptySlotRows) {
    if (!runWith(db, sql, id)) return false;
  }
  for (int n = 1; n <= kNodesPerSlot; ++n) {
    // Each slot owns 20 consecutive row numbers: slot 1 has 1 to 20, slot 3 has 41 to 60.
    const int row = kNodesPerSlot * (id - 1) + n;
    if (!runWith(db, kEmptyNodeRow, row, id, true) || !runWith(db, kEmptyViewRow, row, id, true))
      return false;
  }
  return true;
}

}  // namespace

int dbAddGameRows(const char* sjisPath) {
  DbConnection* db = dbOpen(sjisPath);
  if (db == nullptr) {
    warnPrint("\"%s\" cannot be opened: the quick slot is not available", sjisPath);
    return -1;
  }
  dbSetBusyTimeout(db, 1000);
  const bool quick = slotComplete(db, kDbQuickSlot);
  const bool marks = hasTable(db, "t_readmark");
  const bool voice = hasVoiceRow(db);
  if (quick && marks && voice) {
    dbClose(db);
    return 0;
  }
  // The chain skips parts already present and stops at the first failure; the voice table has to
  // be created before its row is inserted.
  bool ok = dbBegin(db) == kDbOk && (quick || addEmptySlot(db, kDbQuickSlot)) &&
            (marks || dbExec(db, kCreateReadMarks) == kDbOk) &&
            (voice || (dbExec(db, kCreateVoice) == kDbOk && dbExec(db, kAddVoiceRow) == kDbOk));
  // A failed commit also clears ok, so it takes the same rollback and warning as a failed insert.
  ok = ok && dbCommit(db) == kDbOk;
  if (!ok) {
    dbRollback(db);
    warnPrint(
        "\"%s\": the quick slot's rows, the read marks' table and the voice setting could not "
        "be added; it stays as it was",
        sjisPath);
  }
  dbClose(db);
  return ok ? 0 : -1;
}

// Returns 1 with both blobs filled, 0 when the script has no row and -1 on failure; marks is
// emptied first, so an earlier script's data cannot remain in it.
int dbReadReadMarks(const char* sjisPath, DbReadMarks* marks) {
  *marks = DbReadMarks{};
  DbConnection* db = dbOpen(kDescriptionFile);
  if (db == nullptr) return -1;
  dbSetBusyTimeout(db, 1000);
  int rc = kDbOk;
  DbStatement* st = dbPrepare(db, kSelectReadMarks, &rc);
  if (st != nullptr) {
    dbBindText(st, 1, sjisPath);
    rc = dbStep(st);
    // The columns are read before dbFinalize, since SQLite's column data does not outlive the
    // statement.
    if (rc == kDbRow) {
      marks->marks = dbColumnBlob(st, 0);
      marks->hashes = dbColumnBlob(st, 1);
    }
  }
  dbFinalize(st);
  dbClose(db);
  return rc == kDbRow ? 1 : (rc == kDbDone ? 0 : -1);
}

int dbStoreReadMarks(const char* sjisPath, const DbReadMarks& marks) {
  DbConnection* db = dbOpen(kDescriptionFile);
  dbSetBusyTimeout(db, 1000);
  bool ok = db != nullptr && dbBegin(db) == kDbOk;
  if (ok) {
    DbStatement* st = dbPrepare(db, kStoreReadMarks);
    dbBindText(st, 1, sjisPath);
    dbBindBlob(st, 2, marks.marks);
    dbBindBlob(st, 3, marks.hashes);
    ok = dbStep(st) == kDbDone;
    dbFinalize(st);
    // On a failed insert the comma expression rolls back and still yields false, so the warning
    // and the -1 follow.
    ok = ok ? dbCommit(db) == kDbOk : (dbRollback(db), false);
  }
  dbClose(db);
  if (!ok) warnPrint("the read marks of \"%s\" could not be stored", sjisToUtf8(sjisPath).c_str());
  return ok ? 0 : -1;
}

int dbReadVoice(DbConnection* db) {
  DbStatement* st = dbPrepare(db, kSelectVoice);
  // Any non-zero value reads as 1, while -1 stands for no row or a failed step, which keeps it
  // distinct from a stored 0.
  const int value = dbStep(st) == kDbRow ? (dbColumnInt(st, 0) != 0 ? 1 : 0) : -1;
  dbFinalize(st);
  return value;
}

int dbWriteVoice(DbConnection* db, bool on) {
  int rc = kDbOk;
  DbStatement* st = dbPrepare(db, kUpdateVoice, &rc);
  if (st == nullptr) return rc;
  dbBindInt(st, 1, on ? 1 : 0);
  rc = dbStepUpdateOne(st);
  dbFinalize(st);
  return rc;
}

int dbStoreVoice(bool on) {
  DbConnection* db = dbOpen(kDescriptionFile);
  dbSetBusyTimeout(db, 1000);
  bool ok = db != nullptr && dbBegin(db) == kDbOk;
  if (ok) {
    // Only kDbDone leads to the commit; any other code, including one from a failed prepare, rolls
    // back.
    ok = dbWriteVoice(db, on) == kDbDone;
    ok = ok ? dbCommit(db) == kDbOk : (dbRollback(db), false);
  }
  dbClose(db);
  if (!ok) warnPrint("the voice setting could not be stored in \"%s\"", kDescriptionFile);
  return ok ? 0 : -1;
}
